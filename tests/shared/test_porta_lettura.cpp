// The door of every read: each kind of file against each shape a hostile user
// can put at its name, each read ending at once, without an abort, with the
// reason in Italian and nothing changed; and rich text that names such a file
// as a picture or a style sheet.

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "F1Book.h"
#include "archivio_zip.h"
#include "cartella_contesa.h"
#include "documenti.h"
#include "documento_testo.h"
#include "etichette.h"
#include "foglio_xlsx.h"
#include "foto_exif.h"
#include "nomi_riservati_prova.h"
#include "png_a_righe.h"
#include "porta_lettura.h"
#include "senza_attesa.h"

namespace {

TEST(PortaLettura, OgniGenereControOgniForma) {
    const struct Genere {
        const char* nome;
        GenereFile genere;
        const char* misura; // what a file over its size is told; none for those never read whole
    } generi[] = {{"documento", GenereFile::Documento, "è più grande di 1,0 GB"},
                  {"layout di etichette", GenereFile::Etichette, "è più grande di 1 MB"},
                  {"immagine", GenereFile::Immagine, "è più grande di 64 MB"},
                  {"cartella di lavoro", GenereFile::Foglio, "è più grande di 256 MB"},
                  {"file del sistema", GenereFile::Sistema, "è più grande di 64 KB"},
                  {"archivio", GenereFile::Archivio, nullptr},
                  {"PDF stampato", GenereFile::Pdf, nullptr}};
    for (const Genere& g : generi) {
        SCOPED_TRACE(g.nome);
        QTemporaryDir dir, grandi;
        const QString scena = dir.path() + "/";
        const qint64 massimo = massimo_del_genere(g.genere);
        EXPECT_EQ(massimo > 0, g.misura != nullptr);
        const QByteArray contenuto = "il contenuto\r\n";
        const auto forme = forme_ostili(scena, ".x", contenuto, massimo > 0 ? massimo + 1 : 0,
                                        QString::fromUtf8(g.misura ? g.misura : ""), grandi.path() + "/");
        const auto prima = impronte_cartella(scena);
        for (const FormaOstile& f : forme) {
            SCOPED_TRACE(f.nome);
            const QString detto = senza_attesa([&] {
                FileDaLeggere file(f.file, g.genere);
                if (massimo == 0)
                    return file.aperto() ? "aperto: " + QString::number(file.dimensione()) : file.motivo();
                QByteArray dati;
                return file.leggi_tutto(dati) ? "letto: " + QString::fromUtf8(dati) : file.motivo();
            });
            const QString atteso = !f.motivo.isEmpty() ? f.motivo
                                   : massimo == 0      ? "aperto: " + QString::number(contenuto.size())
                                                       : "letto: " + QString::fromUtf8(contenuto);
            EXPECT_EQ(detto.toStdString(), atteso.toStdString());
        }
        EXPECT_EQ(differenze_impronte(prima, impronte_cartella(scena)).toStdString(), "");
    }
}

// What the door gives a library that wants a name, or takes a descriptor;
// a file it may not read, and a name with a NUL that the system would cut.
TEST(PortaLettura, IlDescrittoreEIlSuoNome) {
    QTemporaryDir dir;
    const QString f = dir.filePath("a.txt");
    scrivi_file_di_prova(f, "abc");
    FileDaLeggere file(f, GenereFile::Foglio);
    ASSERT_TRUE(file.aperto());
    EXPECT_EQ(file.percorso_fd(), "/proc/self/fd/" + QString::number(file.fd()));
    QFile perNome(file.percorso_fd());
    ASSERT_TRUE(perNome.open(QIODevice::ReadOnly));
    EXPECT_EQ(perNome.readAll(), "abc");
    const int fd = file.cedi();
    EXPECT_FALSE(file.aperto());
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0); // blocking once judged
    ::close(fd);

    QString motivo;
    QByteArray dati;
    EXPECT_FALSE(leggi_file(f + QChar(0) + "x", GenereFile::Documento, dati, &motivo));
    EXPECT_EQ(motivo.toStdString(), "il nome contiene un carattere non valido");
    EXPECT_EQ(file_non_letto("/tmp/x.kdz", "è una FIFO").toStdString(),
              "Il file /tmp/x.kdz non si legge: è una FIFO.");
}

// A file another account keeps to itself: the system's reason, in Italian.
TEST(PortaLettura, UnFileCheNonSiPuoLeggere) {
    QTemporaryDir dir;
    const QString f = dir.filePath("privato.txt");
    scrivi_file_di_prova(f, "abc");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0600), 0);
    const QString detto = senza_attesa([&] {
        // The administrator reads every file: the reading is another account's.
        if (::geteuid() != 0)
            ::chmod(QFile::encodeName(f).constData(), 0);
        else if (::setuid(54321) != 0)
            return QStringLiteral("nessun altro utente");
        QString motivo;
        QByteArray dati;
        return leggi_file(f, GenereFile::Documento, dati, &motivo) ? QStringLiteral("letto") : motivo;
    });
    EXPECT_EQ(detto.toStdString(), "non è leggibile: permesso negato");
}

TEST(PortaLettura, UnImmagineSiRiconosceDalContenuto) {
    QTemporaryDir dir;
    const QString f = dir.filePath("foto.bmp"); // a PNG under another extension
    scrivi_file_di_prova(f, immagine_di_prova("PNG"));
    QString motivo = "x";
    const QImage img = leggi_immagine(f, &motivo).immagine;
    EXPECT_EQ(img.size(), QSize(5, 3));
    EXPECT_EQ(motivo.toStdString(), "");
    EXPECT_TRUE(leggi_immagine(dir.filePath("manca.png"), &motivo).immagine.isNull());
    EXPECT_EQ(motivo.toStdString(), "non esiste");
}

// A picture is held at the size it shows, its size read from its header
// before anything is decoded: a large one scaled down to PUNTI_PER_UNITA of
// its room (proportions kept), a small one whole, however many a document
// holds; its own bytes kept; a phone's photo upright; one whose points cannot
// be decoded told from bytes that are no picture.
TEST(PortaLettura, UnImmagineSiTieneAllaMisuraCheMostra) {
    const QByteArray grande = immagine_di_prova("PNG", 4000, 2500);
    const QByteArray piccola = immagine_di_prova("PNG", 20, 20);
    // The header, claiming 200 × 200, and the pixels cut short: no picture to decode.
    const QByteArray intera = immagine_di_prova("PNG", 200, 200);
    const QByteArray solo_testa = intera.left(intera.indexOf("IDAT") + 8);
    const QByteArray girata = foto_con_orientamento(6, {400, 300});
    const QSizeF a4 = spazio_predefinito();
    const struct Caso {
        const char* nome;
        QByteArray dati;
        QSizeF spazio;
        QSize originale, tenuta;
        bool illeggibile;
    } casi[] = {
        {"piccola", piccola, {}, {20, 20}, {20, 20}, false},
        {"grande in una stanza di 200 × 200", grande, {200, 200}, {4000, 2500},
         {int(200 * PUNTI_PER_UNITA), int(200 * PUNTI_PER_UNITA * 2500 / 4000)}, false},
        {"grande nella pagina A4", grande, {}, {4000, 2500},
         {int(PUNTI_PER_UNITA * a4.width()), int(PUNTI_PER_UNITA * a4.width() * 2500 / 4000)}, false},
        {"foto di telefono", girata, {100, 100}, {300, 400},
         {int(100 * PUNTI_PER_UNITA * 300 / 400), int(100 * PUNTI_PER_UNITA)}, false},
        {"testa senza immagine", solo_testa, {}, {200, 200}, {}, true},
        {"nessuna immagine", "abc", {}, {}, {}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const ImmagineDecodificata r = decodifica_immagine(c.dati, c.spazio);
        EXPECT_EQ(r.originale, c.originale);
        EXPECT_EQ(r.immagine.isNull() ? QSize() : r.immagine.size(), c.tenuta);
        EXPECT_EQ(r.illeggibile, c.illeggibile);
        EXPECT_EQ(r.codificata, r.immagine.isNull() ? QByteArray() : c.dati);
    }
    EXPECT_EQ(motivo_illeggibile(decodifica_immagine(solo_testa)).toStdString(),
              "è un'immagine di 200 × 200 punti che non si riesce a decodificare");
    EXPECT_EQ(motivo_illeggibile(decodifica_immagine("abc")).toStdString(),
              "i suoi dati non sono un'immagine");
}

// A PNG whose whole Qt would not allocate (Qt decodes a palette or grey PNG
// whole before scaling it) is decoded scaled like any large picture, a row at
// a time, each point the mean of those it stands for: the 25,000 × 25,000
// palette PNG of 600 KB image programs make, and, with Qt's bound lowered,
// a grey one; an RGB one Qt scales itself.
TEST(PortaLettura, UnPngCheQtNonAllocaInteroSiRiduce) {
    const int limite_qt = QImageReader::allocationLimit();
    const auto grigio = [](QColor c) { return QColor(qGray(c.rgb()), qGray(c.rgb()), qGray(c.rgb())); };
    const struct Caso {
        const char* nome;
        int larghezza, altezza;
        TipoPng tipo;
        int limite_qt; // MB; 0 for Qt's own
        QSize tenuta;
        QColor sinistra, destra;
    } casi[] = {
        // Held for a room of 3,000 × 3,000 points: 8 million points at most.
        {"tavolozza 25.000 × 25.000", 25000, 25000, TipoPng::Tavolozza, 0, {2828, 2828}, Qt::red, Qt::blue},
        {"grigi", 6000, 4000, TipoPng::Grigi, 1, {3000, 2000}, grigio(Qt::red), grigio(Qt::blue)},
        {"colori", 6000, 4000, TipoPng::Colori, 0, {3000, 2000}, Qt::red, Qt::blue},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QByteArray dati = png_a_righe(c.larghezza, c.altezza, c.tipo);
        ASSERT_FALSE(dati.isEmpty());
        if (c.limite_qt > 0) QImageReader::setAllocationLimit(c.limite_qt);
        const ImmagineDecodificata r = decodifica_immagine(dati, QSizeF(3000, 3000) / PUNTI_PER_UNITA);
        QImageReader::setAllocationLimit(limite_qt);
        EXPECT_FALSE(r.illeggibile);
        EXPECT_EQ(r.originale, QSize(c.larghezza, c.altezza));
        ASSERT_EQ(r.immagine.size(), c.tenuta);
        EXPECT_EQ(r.immagine.pixelColor(c.tenuta.width() / 4, c.tenuta.height() / 2).rgb(), c.sinistra.rgb());
        EXPECT_EQ(r.immagine.pixelColor(c.tenuta.width() * 3 / 4, 0).rgb(), c.destra.rgb());
    }
}

// Rich text naming such a file as a picture, a cell's background or a style
// sheet: reading it, laying it out, painting it and taking its pictures from
// a copy reads the file only through the door; the good picture shows, the
// others show the mark of a missing one.
TEST(PortaLettura, IlTestoRiccoNonLeggeFileDaSe) {
    QTemporaryDir dir, grandi;
    const QString scena = dir.path() + "/";
    const auto forme = forme_ostili(scena, ".png", immagine_di_prova("PNG"), MISURA_MASSIMA_IMMAGINE + 1,
                                    "è più grande di 64 MB", grandi.path() + "/");
    const auto prima = impronte_cartella(scena);
    for (const FormaOstile& f : forme) {
        SCOPED_TRACE(f.nome);
        const QString detto = senza_attesa([&] {
            DocumentoProtetto d;
            d.setHtml(pagina_che_nomina(f.file));
            QImage foglio(400, 300, QImage::Format_ARGB32);
            QPainter p(&foglio);
            d.drawContents(&p);
            p.end();
            const std::unique_ptr<QTextDocument> copia(d.clone());
            const QImage img = immagine_documento(*copia, f.file);
            return d.toPlainText().left(12) + " " + QString::number(img.width()) + "x" +
                   QString::number(img.height());
        });
        EXPECT_EQ(detto.toStdString(),
                  ("prima\uFFFCdopo\nc " + QString(f.motivo.isEmpty() ? "5x3" : "16x16")).toStdString());
    }
    EXPECT_EQ(differenze_impronte(prima, impronte_cartella(scena)).toStdString(), "");
}

// Every reader of a file the user opens, against another account's link at
// the name, on the way to it, or leading nowhere, in a folder everyone can
// write, that would steer the read into a private file of the user's: each is
// refused, naming the link, its owner and where it leads. The same link in a
// folder only the user writes, and the user's own link anywhere, read as before.
TEST(PortaLettura, UnCollegamentoDiUnAltroUtenteNonSiSegue) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's link needs root to be made";
    QTemporaryDir libri;
    F1Book libro;
    libro.imposta_testo(1, 1, "privato");
    ASSERT_TRUE(scrivi_xlsx(libro, libri.filePath("a.xlsx")));
    QFile xlsx(libri.filePath("a.xlsx"));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    const auto letto = [](bool ok, const QString& motivo) { return ok ? QString() : motivo + " "; };
    const struct Lettore {
        const char* nome;
        QString estensione;
        QByteArray contenuto;
        std::function<QString(const QString&)> leggi; // the refusal; empty when read
    } lettori[] = {
        {"documento", ".txt", "privato\n",
         [&](const QString& f) {
             QTextDocument d;
             const FileLetto l = leggi_file_documento(f, FORMATO_TESTO, false, d);
             return letto(l.esito == EsitoFile::Fatto && d.toPlainText().startsWith("privato"), l.motivo);
         }},
        {"layout di etichette", ".eti", "1\r\n0\r\n2\r\n8\r\n",
         [&](const QString& f) {
             LayoutEtichette l;
             QString m;
             return letto(carica_layout_eti(f, l, &m) > 0, m);
         }},
        {"cartella di lavoro", ".xlsx", xlsx.readAll(),
         [&](const QString& f) {
             F1Book b;
             QString m;
             return letto(leggi_cartella(b, f, &m) && b.index(0, 0).data().toString() == "privato", m);
         }},
        {"immagine", ".png", immagine_di_prova("PNG"),
         [&](const QString& f) {
             QString m;
             return letto(!leggi_immagine(f, &m).immagine.isNull(), m);
         }},
        {"archivio", ".zip", "PK\x05\x06" + QByteArray(18, '\0'),
         [&](const QString& f) {
             QString m;
             const int fd = apri_file_regolare(f, &m);
             if (fd >= 0) ::close(fd);
             return letto(fd >= 0, m);
         }},
    };
    for (const Lettore& l : lettori) {
        SCOPED_TRACE(l.nome);
        const CollegamentiDiUnAltro scena(l.estensione);
        scrivi_file_di_prova(scena.privato(), l.contenuto);
        const auto prima = impronte_cartella(scena.radice());
        for (const CollegamentiDiUnAltro::Forma& f : scena.forme()) {
            SCOPED_TRACE(f.caso);
            const QString detto = l.leggi(f.nome);
            if (f.collegamento.isEmpty())
                EXPECT_EQ(detto.toStdString(), "");
            else
                EXPECT_TRUE(detto.contains(f.rifiuto())) << detto.toStdString();
        }
        EXPECT_EQ(differenze_impronte(prima, impronte_cartella(scena.radice())).toStdString(), "");
    }
}

} // namespace
