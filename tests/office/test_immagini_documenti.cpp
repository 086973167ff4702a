// Pictures in documents within their bounds, through the word processor's
// window: every way a picture comes in (a file opened in each format, a
// picture or an RTF file inserted, a paste) keeps each picture to its own
// bound (scaled down, shown at its own size) and the document's pictures to
// theirs (the rest kept in place as the mark of a missing picture, and said
// once, naming the file and how many), under the hourglass and with the
// progress of the read.

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>

#include "documenti.h"
#include "porta_lettura.h"
#include "prova_office.h"

namespace {

struct Mostrata {
    QSize tenuta;    // the picture the document holds
    QSizeF mostrata; // the size it shows at
};

// The pictures a document shows, in order.
std::vector<Mostrata> immagini_mostrate(const QTextDocument& d) {
    std::vector<Mostrata> v;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QTextImageFormat i = f.toImageFormat();
            for (int k = 0; k < it.fragment().length(); ++k)
                v.push_back({immagine_documento(d, i.name()).size(), QSizeF(i.width(), i.height())});
        }
    return v;
}

QImage figura(int larghezza, int altezza, int n) {
    QImage i(larghezza, altezza, QImage::Format_RGB32);
    i.fill(QColor::fromHsv(n * 40 % 360, 200, 200));
    return i;
}

QByteArray png(const QImage& i) {
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(i.save(&b, "PNG"));
    return dati;
}

// A letter with `n` pictures of 300 × 200, each of its own colour, shown at that size.
void lettera_con_foto(QTextDocument& d, int n) {
    QTextCursor c(&d);
    for (int i = 0; i < n; ++i) {
        c.insertText("Foto " + QString::number(i + 1) + ": ");
        QTextImageFormat f;
        f.setName(aggiungi_immagine(d, figura(300, 200, i)));
        f.setWidth(300);
        f.setHeight(200);
        c.insertImage(f);
        c.insertBlock();
    }
}

// Each picture kept at its size, and all shown at `mostrata` (when valid).
void mostra_come(const std::vector<Mostrata>& v, const std::vector<QSize>& tenute, QSizeF mostrata) {
    ASSERT_EQ(v.size(), tenute.size());
    for (size_t i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].tenuta, tenute[i]);
        if (!mostrata.isValid()) continue;
        EXPECT_NEAR(v[i].mostrata.width(), mostrata.width(), 0.5);
        EXPECT_NEAR(v[i].mostrata.height(), mostrata.height(), 0.5);
    }
}

// Bounds a few small pictures reach: one picture keeps 50,000 pixels (a
// 300 × 200 one is kept at 273 × 182), a document 120,000 (two of them).
class ImmaginiDocumenti : public OfficeTest {
protected:
    ImmaginiDocumenti() { limiti_immagini = {50'000, 120'000}; }
    ~ImmaginiDocumenti() override { limiti_immagini = {}; }
    const QSize ridotta{273, 182};
    const QSize segno{16, 16};
};

TEST_F(ImmaginiDocumenti, OgniFormatoApertoTieneLeImmaginiNelLimite) {
    QTextDocument d;
    lettera_con_foto(d, 4);
    // A page naming picture files of its folder, as another program writes it.
    QString pagina = "<html><body>";
    for (int i = 0; i < 4; ++i) {
        const QString f = cartella_dati + "foto" + QString::number(i) + ".png";
        ASSERT_TRUE(figura(300, 200, i).save(f, "PNG"));
        pagina += "<p>Foto: <img src=\"" + QUrl::fromLocalFile(f).toString() +
                  "\" width=\"300\" height=\"200\"></p>";
    }
    pagina += "</body></html>";
    const struct Caso {
        const char* nome;
        std::int16_t formato;
    } casi[] = {
        {"lettera.kdz", FORMATO_DOCUMENTO}, {"lettera.htm", FORMATO_HTML}, {"lettera.rtf", FORMATO_RTF}};
    QStringList file;
    for (const Caso& c : casi) {
        ASSERT_EQ(scrivi_file_documento(cartella_dati + c.nome, c.formato, d, pagina_a4()), EsitoFile::Fatto);
        file << cartella_dati + c.nome;
    }
    QFile altra(cartella_dati + "pagina.html");
    ASSERT_TRUE(altra.open(QIODevice::WriteOnly));
    altra.write(pagina.toUtf8());
    altra.close();
    file << altra.fileName();

    for (QString f : file) {
        SCOPED_TRACE(f.toStdString());
        u.messaggi.clear();
        u.avanzamenti.clear();
        VXWRITE w;
        w.apri_documento(f);
        const QTextDocument& letto = *w.VisualWriter1()->documento();
        EXPECT_EQ(percorso_documento, f);
        // Two within the bound, scaled down; the other two kept in place as the mark.
        mostra_come(immagini_mostrate(letto), {ridotta, ridotta, segno, segno}, QSizeF(300, 200));
        EXPECT_EQ(pixel_immagini(letto), 2 * 273 * 182);
        EXPECT_EQ(u.testi(), QStringList{testo_immagini_tralasciate(f, 2)});
        EXPECT_TRUE(u.testi().value(0).contains(f + " ha immagini più grandi"))
            << u.testi().value(0).toStdString();
        EXPECT_TRUE(u.testi().value(0).contains("2 immagini non sono state caricate"));
        EXPECT_EQ(u.clessidra_livello, 0);
        ASSERT_FALSE(u.avanzamenti.empty());
        EXPECT_EQ(u.avanzamenti.front().first, "Lettura di " + QFileInfo(f).fileName() + " in corso…");
        EXPECT_EQ(u.avanzamenti.back().second, -1);
    }
}

// The bound is the document's: what the user brings in once it is reached
// is refused (a picture, naming its file) or left out and said (the pictures
// of an RTF inserted, of a paste); what fits still comes in.
TEST_F(ImmaginiDocumenti, CiòCheSiAggiungeOltreIlLimiteNonEntra) {
    VXWRITE w;
    const QTextDocument& doc = *w.VisualWriter1()->documento();
    const QString foto = cartella_dati + "foto.png";
    ASSERT_TRUE(figura(300, 200, 1).save(foto, "PNG"));
    for (int i = 0; i < 3; ++i) {
        u.file_scelti = {foto};
        w.vxwrite_inserisci_immagine();
    }
    mostra_come(immagini_mostrate(doc), {ridotta, ridotta}, QSizeF(300, 200));
    EXPECT_EQ(u.clessidra_livello, 0);
    ASSERT_EQ(u.testi().size(), 1);
    EXPECT_TRUE(
        u.testi()[0].startsWith("Non è possibile inserire il file: " + foto +
                                " (è un'immagine più grande di quanto il documento può ancora tenere"))
        << u.testi()[0].toStdString();

    // An RTF with a small picture that fits and a large one that no longer does.
    QTextDocument rtf;
    QTextCursor c(&rtf);
    for (QSize s : {QSize(10, 10), QSize(300, 200)}) {
        QTextImageFormat f;
        f.setName(aggiungi_immagine(rtf, figura(s.width(), s.height(), s.width())));
        c.insertImage(f);
    }
    const QString inserito = cartella_dati + "allegato.rtf";
    ASSERT_EQ(scrivi_file_documento(inserito, FORMATO_RTF, rtf, pagina_a4()), EsitoFile::Fatto);
    u.messaggi.clear();
    u.file_scelti = {inserito};
    w.Inserisci_testo();
    mostra_come(immagini_mostrate(doc), {ridotta, ridotta, QSize(10, 10), segno}, QSizeF());
    EXPECT_EQ(u.testi(), QStringList{testo_immagini_tralasciate(inserito, 1)});
    EXPECT_EQ(u.clessidra_livello, 0);

    // A page of another program on the clipboard, with its picture inside.
    auto* m = new QMimeData;
    m->setHtml("<p>Incollata: <img src=\"data:image/png;base64," +
               QString::fromLatin1(png(figura(300, 200, 7)).toBase64()) + "\"></p>");
    QApplication::clipboard()->setMimeData(m);
    u.messaggi.clear();
    w.VisualWriter1()->appunti(3);
    EXPECT_EQ(immagini_mostrate(doc).size(), 5u);
    EXPECT_EQ(immagini_mostrate(doc).back().tenuta, segno);
    EXPECT_EQ(u.testi(), QStringList{testo_immagini_tralasciate({}, 1)});
    EXPECT_TRUE(u.testi().value(0).startsWith("Ciò che è stato incollato ha immagini più grandi"));
    EXPECT_LE(pixel_immagini(doc), limiti_immagini.documento);
}

// With the program's own bounds: a photo larger than one picture keeps is
// inserted scaled down to it, shows at its own size, and is saved and read
// back so, without a word.
using ImmaginiVere = OfficeTest;

TEST_F(ImmaginiVere, UnaFotoGrandeSiRiduceESiMostraAllaSuaMisura) {
    const QString foto = cartella_dati + "foto.png";
    ASSERT_TRUE(figura(4000, 2500, 3).save(foto, "PNG")); // 10 million pixels, at 96 dpi
    VXWRITE w;
    u.file_scelti = {foto};
    w.vxwrite_inserisci_immagine();
    const QSize tenuta(3577, 2236);
    const QSizeF propria(4000 * dpi_documento() / 96, 2500 * dpi_documento() / 96);
    mostra_come(immagini_mostrate(*w.VisualWriter1()->documento()), {tenuta}, propria);
    for (const char* nome : {"foto.kdz", "foto.rtf"}) {
        SCOPED_TRACE(nome);
        QString f = cartella_dati + nome;
        ASSERT_EQ(
            scrivi_file_documento(f, formato_salvataggio(f), *w.VisualWriter1()->documento(), pagina_a4()),
            EsitoFile::Fatto);
        VXWRITE letta;
        letta.apri_documento(f);
        mostra_come(immagini_mostrate(*letta.VisualWriter1()->documento()), {tenuta}, propria);
    }
    EXPECT_TRUE(u.messaggi.empty());
}

} // namespace
