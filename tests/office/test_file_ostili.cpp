// Every window that reads a file the user chose, against every shape a hostile
// user can put at that name: a FIFO, a link to /dev/zero, to a folder, to a
// FIFO, a dangling link, a folder, /dev/zero itself, a missing file and a
// file over the size of its kind. Each read ends at once (in a child that an
// alarm would end), with no abort, with the window's own refusal naming the
// file and saying in Italian what stands there, and nothing changed on disk;
// the plain good file of each kind still reads.

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <sys/stat.h>
#include <unistd.h>

#include "ETIC.h"
#include "F1Book.h"
#include "Foglio.h"
#include "VERB.h"
#include "cartelle.h"
#include "contesto.h"
#include "documenti.h"
#include "foglio_parametri.h"
#include "foglio_xlsx.h"
#include "nomi_riservati_prova.h"
#include "porta_lettura.h"
#include "prova_office.h"
#include "senza_attesa.h"

namespace {

// What a window did: the messages it showed, or what it read.
QString esito(const UtenteScriptato& u, const QString& letto) {
    return u.messaggi.empty() ? "letto: " + letto : u.testi().join(" | ");
}

QString testo_di(VXWRITE& w) {
    return w.VisualWriter1()->documento()->toPlainText();
}

QByteArray byte_di(const QString& f) {
    QFile file(f);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
    return file.readAll();
}

QByteArray documento_nativo(const QString& testo) {
    QTextDocument d;
    scrivi(d, testo);
    return file_nativo(d, pagina_a4());
}

QByteArray cartella_xlsx(const QString& dove) {
    F1Book libro;
    libro.imposta_numero(1, 1, 42);
    const QString f = dove + "modello.xlsx";
    EXPECT_TRUE(scrivi_xlsx(libro, f));
    const QByteArray dati = byte_di(f);
    QFile::remove(f);
    return dati;
}

class FileOstili : public OfficeTest {
protected:
    FileOstili() { imposta_parametri_foglio({}); }
    ~FileOstili() override {
        flag_verbale = 0;
        if (Foglio* f = foglio_aperto()) {
            f->modificato = 0;
            chiudi_foglio();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(FileOstili, OgniLettoreControOgniForma) {
    QTemporaryDir appoggio;
    const QString minuta = cartella_minute() + "minuta.ver";
    std::unique_ptr<VERB> verbali;
    struct Lettore {
        const char* nome;
        const char* estensione;
        QByteArray buono;
        const char* letto; // what the good file gives
        GenereFile genere;
        // The window chooses the file and reads it; what it did.
        std::function<QString(const QString& file)> leggi;
        // The refusal it shows.
        std::function<QString(const QString& file, const QString& motivo)> rifiuto;
    };
    // A native document that cannot be opened, a file of another format that cannot be loaded.
    const auto apri_file = [](const QString& file, const QString& motivo) {
        return (formato_apertura(file) == FORMATO_DOCUMENTO ? "Impossibile aprire il file: "
                                                            : "Impossibile caricare il file: ") +
               file + " (" + motivo + ")";
    };
    const auto inserisci = [](const QString& file, const QString& motivo) {
        return "Non è possibile inserire il file: " + file + " (" + motivo + ")";
    };
    const auto apri_nel_word_processor = [&](const QString& f) {
        VXWRITE w;
        u.file_scelti = {f};
        w.findChild<QToolButton*>("CSCmdBtn2")->click();
        return esito(u, testo_di(w));
    };
    const Lettore lettori[] = {
        {"\"Apri\" del word processor, un documento", ".kdz", documento_nativo("Lettera buona"),
         "Lettera buona", GenereFile::Documento, apri_nel_word_processor, apri_file},
        {"\"Apri\" del word processor, una pagina HTML", ".htm",
         "<html><body><p>Pagina buona</p></body></html>", "Pagina buona", GenereFile::Documento,
         apri_nel_word_processor, apri_file},
        {"una pagina HTML che nomina il file come immagine", ".png", QByteArray(), "prima\uFFFCdopo\nc",
         GenereFile::Immagine,
         [&](const QString& f) {
             const QString pagina = appoggio.filePath("pagina.htm");
             scrivi_file_di_prova(pagina, pagina_che_nomina(f).toUtf8());
             VXWRITE w;
             w.show(); // laid out and painted
             u.file_scelti = {pagina};
             w.findChild<QToolButton*>("CSCmdBtn2")->click();
             w.repaint();
             // Printed from a copy, saved with its pictures inside.
             w.copia_per_stampa().documentLayout()->documentSize();
             const QString salvato = appoggio.filePath("salvato.kdz");
             u.file_scelti = {salvato};
             w.salva();
             QFile::remove(salvato);
             return esito(u, testo_di(w).left(12));
         },
         // Shown as the mark of a missing picture, and said, naming it.
         [&](const QString& file, const QString& motivo) {
             return testo_immagini_mancanti(
                 appoggio.filePath("pagina.htm"),
                 {1, {"il file " + QDir::toNativeSeparators(file) + " (" + motivo + ")"}});
         }},
        {"il verbale scelto dai verbali", ".ver", documento_nativo("Verbale buono"), "Verbale buono",
         GenereFile::Documento,
         [&](const QString&) {
             // The window was opened, and the minute chosen, before it became what it is now.
             verbali->findChild<QPushButton*>("command1")->click();
             return esito(u, VXWRITE::aperto() ? testo_di(*VXWRITE::aperto())
                                               : QString("nessun word processor"));
         },
         apri_file},
        {"\"Inserisci testo\"", ".txt", "Testo buono", "Testo buono", GenereFile::Documento,
         [&](const QString& f) {
             VXWRITE w;
             u.file_scelti = {f};
             w.Inserisci_testo();
             return esito(u, testo_di(w));
         },
         inserisci},
        {"\"Inserisci immagine\"", ".bmp", immagine_di_prova("BMP", 6, 4), "\uFFFC", GenereFile::Immagine,
         [&](const QString& f) {
             VXWRITE w;
             u.file_scelti = {f};
             w.vxwrite_inserisci_immagine();
             return esito(u, testo_di(w));
         },
         inserisci},
        {"\"Apri\" delle etichette", ".eti", "1\r\n 0\r\n3\r\n8\r\n", "3 colonne, 8 righe",
         GenereFile::Etichette,
         [&](const QString& f) {
             ETIC w;
             u.file_scelti = {f};
             w.findChild<QPushButton*>("Command3")->click();
             const LayoutEtichette l = w.layout();
             return esito(u, QString("%1 colonne, %2 righe").arg(l.colonne).arg(l.righe));
         },
         [](const QString& file, const QString& motivo) {
             return "Impossibile aprire il file: " + nome_leggibile(file) + " (" + motivo + ")";
         }},
        {"\"Apri\" del foglio elettronico", ".xlsx", cartella_xlsx(appoggio.path() + "/"), "42",
         GenereFile::Foglio,
         [&](const QString& f) {
             Foglio& w = foglio();
             u.file_scelti = {f};
             w.findChild<QAction*>("p2")->trigger();
             return esito(u, QString::number(w.libro().numero(1, 1)));
         },
         [](const QString& file, const QString& motivo) {
             return "Impossibile leggere il file " + QDir::toNativeSeparators(file) + " (" + motivo + ")";
         }},
    };
    for (const Lettore& l : lettori) {
        SCOPED_TRACE(l.nome);
        QTemporaryDir dir, grandi;
        const qint64 massimo = massimo_del_genere(l.genere);
        const auto forme = forme_ostili(
            dir.path() + "/", l.estensione, l.buono.isEmpty() ? immagine_di_prova("BMP", 6, 4) : l.buono,
            massimo + 1, "è più grande di " + misura_leggibile(massimo), grandi.path() + "/");
        const bool verbale = QString(l.estensione) == ".ver";
        const auto scena_prima = impronte_cartella(dir.path());
        const auto dati_prima = impronte_cartella(cartella_dati);
        for (const FormaOstile& f : forme) {
            SCOPED_TRACE(f.nome);
            QString file = f.file;
            const QByteArray dove = QFile::encodeName(f.file), minuta_c = QFile::encodeName(minuta);
            struct stat st {};
            // What the scene holds is moved in and back; /dev/zero is linked to.
            const bool sposta = f.file != "/dev/zero" && ::lstat(dove.constData(), &st) == 0;
            if (verbale) {
                // A minute listed, then swapped for the shape by whoever can write the minutes' folder.
                QFile m(minuta);
                ASSERT_TRUE(m.open(QIODevice::WriteOnly));
                m.write(l.buono);
                m.close();
                verbali = std::make_unique<VERB>();
                auto* lista = verbali->findChild<QListWidget*>("List1");
                ASSERT_EQ(lista->count(), 1);
                lista->setCurrentRow(0);
                QFile::remove(minuta);
                if (sposta) ASSERT_EQ(::rename(dove.constData(), minuta_c.constData()), 0);
                if (f.file == "/dev/zero") ASSERT_EQ(::symlink(dove.constData(), minuta_c.constData()), 0);
                file = minuta;
            }
            const QString detto = senza_attesa([&] { return l.leggi(file); });
            if (verbale) {
                if (sposta)
                    EXPECT_EQ(::rename(minuta_c.constData(), dove.constData()), 0);
                else
                    ::unlink(minuta_c.constData());
                verbali.reset();
            }
            // A device named as the minute is reached through a link: said so.
            const QString motivo = verbale && f.file == "/dev/zero"
                                       ? QStringLiteral("è un collegamento a un dispositivo")
                                       : f.motivo;
            const QString atteso = motivo.isEmpty() || !l.rifiuto ? "letto: " + QString::fromUtf8(l.letto)
                                                                  : l.rifiuto(file, motivo);
            EXPECT_EQ(detto.toStdString(), atteso.toStdString());
        }
        EXPECT_EQ(differenze_impronte(scena_prima, impronte_cartella(dir.path())).toStdString(), "");
        EXPECT_EQ(differenze_impronte(dati_prima, impronte_cartella(cartella_dati)).toStdString(), "");
    }
}

} // namespace
