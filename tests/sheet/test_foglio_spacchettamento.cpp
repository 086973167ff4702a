// Workbooks that would unpack to far more than they hold, or say false
// sizes, are refused before the sheet is touched, with the size they would
// unpack to; a large workbook within the bounds still reads.
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "F1Book.h"
#include "archivi_ostili.h"
#include "celle_xls.h"
#include "foglio_xlsx.h"
#include "lettori_file.h"

namespace {

constexpr qint64 MB = qint64(1) << 20;

// A workbook's parts with the sheet given, and `vuote` empty entries besides.
std::vector<VoceOstile> cartella_con(VoceOstile foglio) {
    foglio.nome = "xl/worksheets/sheet1.xml";
    return {{"xl/workbook.xml", workbook_xml_prova()},
            {"xl/_rels/workbook.xml.rels", relazioni_xml_prova()},
            std::move(foglio)};
}

// Bytes that do not repeat within deflate's reach of 32 KB when repeated
// every 16 KB: they pack about 70 times, as no real sheet does, but within the ratio.
QByteArray blocco_casuale() {
    QByteArray b(16 * 1024, '\0');
    QRandomGenerator g(68);
    for (char& c : b)
        c = char(g.bounded(256));
    return b;
}

// A legacy workbook: a compound file holding a BIFF8 workbook stream with a
// sheet per pair of (rows, columns) declared, a number in A1 of each; the
// stream in the mini stream when it is small (`mini`), in whole sectors otherwise.
const char* XLS = R"(
import struct, sys
fogli = [tuple(map(int, f.split('x'))) for f in sys.argv[2].split(',')]
mini = sys.argv[3] == '1'
def rec(t, data=b''): return struct.pack('<HH', t, len(data)) + data
def bof(dt): return rec(0x0809, struct.pack('<HHHHII', 0x0600, dt, 0x0DBB, 0x07CC, 0, 6))
glob = bof(5) + rec(0x0042, struct.pack('<H', 1200))
xf = struct.pack('<HHHBBBBIIH', 0, 0, 0xFFF5, 0x20, 0, 0, 0, 0, 0, 0x20C0)
glob += b''.join(rec(0x00E0, xf) for _ in range(16))
def boundsheet(pos, i):
    n = ('Foglio%d' % (i + 1)).encode()
    return rec(0x0085, struct.pack('<IBBBB', pos, 0, 0, len(n), 0) + n)
def foglio(r, c):
    return (bof(0x10) + rec(0x0200, struct.pack('<IIHHH', 0, r, 0, c, 0)) +
            rec(0x0203, struct.pack('<HHHd', 0, 0, 15, 1234.5)) + rec(0x000A))
inizio = len(glob) + sum(len(boundsheet(0, i)) for i in range(len(fogli))) + 4
corpi, elenco = b'', b''
for i, (r, c) in enumerate(fogli):
    elenco += boundsheet(inizio + len(corpi), i)
    corpi += foglio(r, c)
wb = glob + elenco + rec(0x000A) + corpi
FREE, END, FATS = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD
if mini:
    assert len(wb) < 4096
    contenitore = wb + b'\0' * (-len(wb) % 64)
    settori_dati = (len(contenitore) + 511) // 512
    minifat = list(range(1, len(contenitore) // 64)) + [END]
    dati = contenitore + b'\0' * (settori_dati * 512 - len(contenitore))
else:
    wb += b'\0' * (max(4096, len(wb)) - len(wb))
    wb += b'\0' * (-len(wb) % 512)
    settori_dati = len(wb) // 512
    dati = wb
# sectors: 0 the table, 1.. the data, then the mini table (when there is one), then the directory
s_minifat = 1 + settori_dati
s_indice = s_minifat + (1 if mini else 0)
fat = [FATS] + [s + 1 for s in range(1, settori_dati)] + [END]
if mini: fat += [END]
fat += [END]
fat += [FREE] * (128 - len(fat))
hdr = bytes.fromhex('D0CF11E0A1B11AE1') + b'\0' * 16 + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6) + b'\0' * 6
hdr += struct.pack('<IIIIIIIII', 0, 1, s_indice, 0, 4096, s_minifat if mini else END, 1 if mini else 0, END, 0)
hdr += struct.pack('<I', 0) + struct.pack('<I', FREE) * 108
def voce(nome, tipo, inizio, misura, figlio=FREE):
    n = (nome + '\0').encode('utf-16-le')
    e = n + b'\0' * (64 - len(n)) + struct.pack('<HBB', len(n), tipo, 1) + struct.pack('<III', FREE, FREE, figlio)
    return e + b'\0' * 36 + struct.pack('<II', inizio, misura) + b'\0' * 4
if mini:
    indice = voce('Root Entry', 5, 1, len(contenitore), 1) + voce('Workbook', 2, 0, len(wb))
else:
    indice = voce('Root Entry', 5, END, 0, 1) + voce('Workbook', 2, 1, len(wb))
indice += b'\0' * (512 - len(indice))
out = hdr + struct.pack('<128I', *fat) + dati
if mini: out += struct.pack('<128I', *(minifat + [FREE] * (128 - len(minifat))))
out += indice
open(sys.argv[1], 'wb').write(out)
)";

class FoglioSpacchettamento : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        libro.imposta_testo(3, 3, "prima");
    }
    QString zip(const QString& nome, const std::vector<VoceOstile>& voci, int vuote = 0) {
        const QString f = dir.filePath(nome);
        EXPECT_TRUE(crea_zip_ostile(f, voci, vuote));
        return f;
    }
    QString xls(const QString& nome, const QString& fogli, bool mini = false) {
        const QString f = dir.filePath(nome);
        EXPECT_TRUE(esegui_python(XLS, {f, fogli, mini ? "1" : "0"}));
        return f;
    }
    // What a refused read said, the sheet being left as it was.
    QString rifiuto(const QString& file) {
        QString errore;
        std::vector<int> passi;
        const bool letto = leggi_cartella(libro, file, &errore, [&](int p) { passi.push_back(p); });
        EXPECT_FALSE(letto) << file.toStdString();
        EXPECT_EQ(libro.testo(3, 3), "prima");
        EXPECT_EQ(libro.ultima_riga(), 3);
        return errore;
    }

    QTemporaryDir dir;
    F1Book libro;
};

} // namespace

// Every hostile shape of a workbook is refused, saying why and how much; the
// sheet the user had stays.
TEST_F(FoglioSpacchettamento, UnaCartellaCheSiEspandeOltreIlLimiteSiRifiuta) {
    const QByteArray foglio_vero = foglio_xml_prova(2000, 10);
    const struct {
        const char* caso;
        std::vector<VoceOstile> voci;
        int vuote;
        QString atteso;
    } casi[] = {
        // 300 MB of blanks in 300 KB.
        {"bomba", cartella_con({{}, " ", 300 * MB}), 0,
         "la voce xl/worksheets/sheet1.xml decompressa occuperebbe 300 MB, 1.010 volte i 304 KB che occupa "
         "nell'archivio (più di 100 volte)"},
        // Packed as a real sheet would never be, but within the ratio: past the total.
        {"troppo grande", cartella_con({{}, blocco_casuale(), 300 * MB}), 0,
         "decompresso occuperebbe 300 MB, più dei 256 MB ammessi"},
        // The bomb again, its index saying the sheet takes a kilobyte: it stops there.
        {"bugiarda", cartella_con({{}, " ", 300 * MB, 8, 1024}), 0,
         "xl/worksheets/sheet1.xml: la voce è più lunga di quanto l'archivio dichiara"},
        // A sheet that says more than it has.
        {"corta", cartella_con({{}, foglio_vero, 0, 8, foglio_vero.size() + 100}), 0,
         "xl/worksheets/sheet1.xml: la voce è più corta di quanto l'archivio dichiara"},
        {"tante voci", cartella_con({{}, foglio_vero}), 10000,
         "elenca 10.003 voci, più delle 10.000 ammesse"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(rifiuto(zip(QString(c.caso) + ".xlsx", c.voci, c.vuote)), c.atteso) << c.caso;
}

// A large workbook within the bounds reads whole, with its progress.
TEST_F(FoglioSpacchettamento, UnaCartellaGrandeMaSensataSiLegge) {
    // 40,000 rows × 10 columns: 12 MB of sheet in about 2 MB.
    const QString f = zip("grande.xlsx", cartella_con({{}, foglio_xml_prova(40000, 10)}));
    QString errore;
    std::vector<int> passi;
    ASSERT_TRUE(leggi_cartella(libro, f, &errore, [&](int p) { passi.push_back(p); }))
        << errore.toStdString();
    EXPECT_EQ(libro.ultima_riga(), 40000);
    EXPECT_EQ(libro.ultima_colonna(), 10);
    EXPECT_DOUBLE_EQ(libro.numero(40000, 10), 80130.6);
    EXPECT_EQ(libro.tipo(3, 3), Cella::Numero);
    EXPECT_GT(passi.size(), 10u);
    EXPECT_TRUE(std::is_sorted(passi.begin(), passi.end()));
    EXPECT_EQ(passi.back(), 100);
}

// A legacy workbook unpacks nothing, but its library reserves every cell its
// sheets declare: a few kilobytes declaring four full sheets are refused
// before it opens them; what one full sheet declares is within the bound.
TEST_F(FoglioSpacchettamento, UnVecchioXlsCheDichiaraTroppeCelleSiRifiuta) {
    const QString quattro = xls("quattro.xls", "65536x256,65536x256,65536x256,65536x256");
    EXPECT_LT(QFile(quattro).size(), 10000);
    EXPECT_EQ(rifiuto(quattro), "i suoi fogli dichiarano 67.108.864 celle, che aperte occuperebbero 1,0 GB, "
                                "più dei 256 MB ammessi");
    // The areas are counted over every sheet, in a stream in sectors or in the mini stream.
    const struct {
        QString fogli;
        bool mini;
        qint64 celle;
    } conti[] = {{"65536x256", false, 65536 * 256},
                 {"10x5,200x3", false, 650},
                 {"10x5,200x3", true, 650},
                 {"65536x256,1x1", true, 65536 * 256 + 1}};
    for (const auto& c : conti) {
        const QString f = xls("conto.xls", c.fogli, c.mini);
        const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(celle_dichiarate_xls(fd), c.celle) << c.fogli.toStdString() << " " << c.mini;
        ::close(fd);
    }
    // A small one in the mini stream still reads.
    QString errore;
    ASSERT_TRUE(leggi_cartella(libro, xls("piccolo.xls", "10x5,200x3", true), &errore))
        << errore.toStdString();
    EXPECT_DOUBLE_EQ(libro.numero(1, 1), 1234.5);
    EXPECT_EQ(libro.tipo(3, 3), Cella::Vuota);
}
