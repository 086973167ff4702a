/*
 * Sets up a small treasury for each test and reads back what the program did to it. SetUp creates
 * an installation, opens the counters' archive and fixes the globals for the year, the condominium
 * and the print; the fixture's methods then write accounts, funds and cash movements and read the
 * records again. Archives other than the counters' are opened for the length of a call. The free
 * functions below export prints and workbooks and simulate a user's actions on Qt controls.
 */
#include "tesoreria_prova.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "cassa.h"
#include "contatori.h"
#include "contesto.h"
#include "foglio_parametri.h"
#include "foglio_xlsx.h"
#include "parametri_stampa.h"
#include "stampanti.h"

// The order matters: the installation supplies the archives, h_pr is opened on them, and the last
// line already writes through h_pr. The handle stays open for the test, and both contatore methods
// rely on it.
void TesoreriaProva::SetUp() {
    inst = std::make_unique<InstallazioneProva>();
    ASSERT_TRUE(inst->valida());
    ASSERT_EQ(VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi), 0);
    inizio_gestione = "20240101";
    fine_gestione = "20241231";
    flag_euro = VALUTA_LIRE;
    // The globals outlive a single test, so the whole record is replaced before its fields are
    // filled; otherwise values from an earlier test would remain.
    rec_condo = Condominio{};
    rec_condo.descrizione = "Condominio Aurora";
    rec_condo.indirizzo = "Via Roma 1";
    rec_condo.citta = "Milano";
    font_stampa = "Courier New";
    dimensione_font = 10;
    righe_stampa = 65;
    margine_alto_mm = 10;
    margine_sinistro_mm = 10;
    imposta_parametri_stampa({});
    imposta_parametri_foglio({});
    imposta_stampante_corrente(STAMPANTE_PDF);
    contatore("conto", 50);
}

void TesoreriaProva::TearDown() {
    // The write-fault setting goes back to zero before the installation is dropped, so that a
    // value set by one test does not reach the next.
    vmx::VmxGuastoScrittura(0, 0);
    inst.reset();
}

// Stores the account directly, without movements. A nonzero saldo therefore has nothing behind it:
// with 30 given here, verifica_saldi would compare 30 with a net of 0. A carried balance does not
// have this effect.
QString TesoreriaProva::conto(const QString& nome, double saldo_precedente, double saldo) {
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc);
    const QString codice = prossimo_numero("conto", 1);
    ContoCorrente c;
    c.descrizione = nome;
    c.saldo_precedente = saldo_precedente;
    c.saldo = saldo;
    EXPECT_EQ(VmxPut(h_cc, codice, c, 1), 0);
    return codice;
}

void TesoreriaProva::fondo(const QString& nome, double saldo_precedente, double saldo) {
    ArchivioAperto fon(h_fon, apri_fon, chiudi_fon);
    // The record takes the current balance before the carried one, the reverse of this method's
    // parameters.
    EXPECT_EQ(VmxPut(h_fon, nome, Fondo{nome, saldo, saldo_precedente, 0, {}}, 1), 0);
}

void TesoreriaProva::saldo_precedente_cassa(double v) {
    ArchivioAperto cas(h_cas, apri_cas, chiudi_cas);
    // cassa() opens and closes the archive on its own while cas holds it, and the write below
    // still needs h_cas open afterwards. Starting from the stored record keeps its other fields.
    Cassa c = cassa();
    c.saldo_precedente = v;
    EXPECT_EQ(VmxPut(h_cas, "1", c, 0), 0);
}

void TesoreriaProva::contatore(const QString& nome, std::int32_t valore) {
    EXPECT_EQ(VmxPut(h_pr, nome, Progressivo{valore, {}}, 0), 0);
}

std::int32_t TesoreriaProva::contatore(const QString& nome) {
    QString ci, cp;
    Progressivo p;
    // A lookup may succeed on a record with another key, so cp is compared with the name
    // requested. Either way a missing counter gives -1.
    if (VmxGet(h_pr, 0, 1, nome, ci, cp, p) != 0 || cp != nome) return -1;
    return p.valore;
}

// Posts a cash movement through the program's own registration and, if an account is given, its
// counterpart there. The archives are opened before azione and, being declared first, close after
// it is destroyed. The numbers are drawn inside the action, which concludi must end once the
// records are written; the returned key is that of the cash movement.
QString TesoreriaProva::posta(const QString& data, const QString& descrizione, double dare, double avere,
                              const QString& conto) {
    ArchivioAperto cas(h_cas, apri_cas, chiudi_cas), mca(h_mca, apri_mca, chiudi_mca);
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc), mcc(h_mcc, apri_mcc, chiudi_mcc);
    AzioneAtomica azione;
    const QString k_mca = prossimo_numero("mca", 1);
    const QString k_mcc = conto.isEmpty() ? QString() : prossimo_numero("mcc", 1);
    EXPECT_TRUE(registra_cassa(data, descrizione, dare, avere, conto, k_mca, k_mcc));
    EXPECT_TRUE(azione.concludi());
    return k_mca;
}

namespace {
// Uses EXPECT because ASSERT cannot leave a function that returns a value. On a failed read the
// test is marked as failed and the caller goes on with whatever r holds.
template <class R> R leggi_record(vmx::Handle& h, void (*apri)(), void (*chiudi)(), const QString& chiave) {
    ArchivioAperto f(h, apri, chiudi);
    QString ci, cp;
    R r;
    EXPECT_EQ(VmxGet(h, 0, 1, chiave, ci, cp, r), 0) << chiave.toStdString();
    EXPECT_EQ(cp, chiave);
    return r;
}

template <class R> std::vector<std::pair<QString, R>> tutti(vmx::Handle& h, void (*apri)(), void (*chiudi)()) {
    ArchivioAperto f(h, apri, chiudi);
    std::vector<std::pair<QString, R>> v;
    QString ci, cp;
    R r;
    while (VmxGet(h, 0, 2, QString(), ci, cp, r) == 0)
        v.emplace_back(cp, r);
    return v;
}

QString python_con_openpyxl() {
    return QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}
} // namespace

Cassa TesoreriaProva::cassa() {
    return leggi_record<Cassa>(h_cas, apri_cas, chiudi_cas, "1");
}

ContoCorrente TesoreriaProva::leggi_cc(const QString& codice) {
    return leggi_record<ContoCorrente>(h_cc, apri_cc, chiudi_cc, codice);
}

Fondo TesoreriaProva::leggi_fondo_file(const QString& nome) {
    return leggi_record<Fondo>(h_fon, apri_fon, chiudi_fon, nome);
}

int TesoreriaProva::conta(const QString& base) {
    // A handle of its own leaves the shared ones as they are, whichever archive is counted.
    vmx::Handle h = 0;
    EXPECT_EQ(VmxOpen(nome_file_gestione(base), 0, 3, h, password_archivi), 0);
    std::int64_t n = 0;
    vmx::VmxConta(h, n);
    VmxClose(h);
    return int(n);
}

// Checks two things for cash, accounts and funds: saldo equals in minus out, and the list ends at
// carried plus saldo. With 200 carried and one payment of 50, saldo is -50 and the list must end
// at 150.
void TesoreriaProva::verifica_saldi() {
    const Cassa c = cassa();
    Valuta netto;
    for (const auto& [k, m] : tutti<MovimentoCassa>(h_mca, apri_mca, chiudi_mca))
        netto += Valuta::da_double(m.dare) - Valuta::da_double(m.avere);
    EXPECT_EQ(Valuta::da_double(c.saldo), netto) << "cash";
    const auto righe = righe_cassa({}, 0);
    const Valuta mostrato = Valuta::da_double(c.saldo_precedente) + Valuta::da_double(c.saldo);
    EXPECT_EQ(righe.empty() ? Valuta() : righe.back().saldo, mostrato) << "cash book";

    // Read once and filtered for each account in the loop, since tutti opens and scans the whole
    // archive on every call.
    const auto movimenti_conto = tutti<MovimentoConto>(h_mcc, apri_mcc, chiudi_mcc);
    for (const auto& [codice, cc] : tutti<ContoCorrente>(h_cc, apri_cc, chiudi_cc)) {
        Valuta n;
        for (const auto& [k, m] : movimenti_conto)
            if (m.conto == codice) n += Valuta::da_double(m.dare) - Valuta::da_double(m.avere);
        EXPECT_EQ(Valuta::da_double(cc.saldo), n) << codice.toStdString();
        const auto r = righe_conto(codice, {});
        ASSERT_TRUE(r);
        const Valuta atteso = Valuta::da_double(cc.saldo_precedente) + Valuta::da_double(cc.saldo);
        EXPECT_EQ(r->empty() ? Valuta() : r->back().saldo, atteso) << codice.toStdString();
    }

    const auto movimenti_fondo = tutti<MovimentoFondo>(h_mfo, apri_mfo, chiudi_mfo);
    for (const auto& [nome, f] : tutti<Fondo>(h_fon, apri_fon, chiudi_fon)) {
        Valuta n;
        for (const auto& [k, m] : movimenti_fondo)
            if (m.fondo == nome) n += Valuta::da_double(m.dare) - Valuta::da_double(m.avere);
        EXPECT_EQ(Valuta::da_double(f.saldo), n) << nome.toStdString();
        const auto r = righe_fondo(nome);
        ASSERT_TRUE(r);
        const Valuta atteso = Valuta::da_double(f.saldo_precedente) + Valuta::da_double(f.saldo);
        EXPECT_EQ(r->empty() ? Valuta() : r->back().saldo, atteso) << nome.toStdString();
    }
}

void prepara_documento(VSPrinter& stampa) {
    stampa.imposta_margine_alto(QString::number(margine_alto_mm) + "mm");
    stampa.imposta_margine_sinistro(QString::number(margine_sinistro_mm) + "mm");
    stampa.imposta_anteprima(true);
    stampa.inizia_documento();
    stampa.imposta_carattere(font_stampa);
    stampa.imposta_dimensione(dimensione_font);
}

QStringList pagine_pdf(const VSPrinter& stampa) {
    QTemporaryDir dir;
    const QString file = dir.filePath("stampa.pdf");
    EXPECT_TRUE(stampa.esporta_pdf(file));
    QProcess p;
    // The dash sends the text to standard output, and -layout keeps columns side by side as
    // printed. A tool that cannot start or exceeds 30 seconds fails the check below.
    p.start("pdftotext", {"-layout", file, "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    QStringList pagine = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
    if (!pagine.isEmpty() && pagine.back().trimmed().isEmpty()) pagine.removeLast();
    return pagine;
}

std::map<QString, CellaLetta> celle_xlsx(const F1Book& libro) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Foglio1.xlsx");
    QString errore;
    EXPECT_TRUE(scrivi_xlsx(libro, file, &errore)) << errore.toStdString();
    // With -c, argv[1] is the first argument after the script, here the workbook path. Only the
    // first sheet is read, and an empty cell is skipped unless it is bold.
    const char* script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
out = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.font.b: continue
        out[c.coordinate] = [c.value, c.number_format, bool(c.font.b), c.font.name, c.font.sz,
                             c.alignment.horizontal]
print(json.dumps(out))
)";
    QProcess p;
    p.start(python_con_openpyxl(), {"-c", script, file});
    // The interpreter's error text goes into the failure, and the empty map lets the caller
    // continue.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl: " << p.readAllStandardError().toStdString();
        return {};
    }
    std::map<QString, CellaLetta> celle;
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QJsonArray a = it.value().toArray();
        celle[it.key()] = {a[0].toVariant(), a[1].toString(), a[2].toBool(), a[3].toString(), a[4].toDouble(),
                           a[5].toString()};
    }
    return celle;
}

void scegli_voce(QComboBox* combo, int posizione) {
    ASSERT_LT(posizione, combo->count());
    combo->setCurrentIndex(posizione);
    // Sent by hand because setCurrentIndex does not emit activated.
    emit combo->activated(posizione);
}

void digita_voce(QComboBox* combo, const QString& testo) {
    combo->setCurrentIndex(-1);
    combo->setEditText(testo);
}

QStringList voci(const QComboBox* combo) {
    QStringList v;
    for (int i = 0; i < combo->count(); ++i)
        v << combo->itemText(i);
    return v;
}

void esci_da(QWidget* campo) {
    // The Tab reason lets a handler that looks at the cause see a keyboard exit.
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &e);
}
