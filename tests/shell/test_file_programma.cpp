// The program's own small files ("www" at the exit, a year's backup date,
// the registry's copy made before a restore, the settings file "rr", the
// "www" of a new installation) are written only over a regular file of their
// folder with no other name. A link at the name (to a year, to another
// installation's registry, to a letter of the user's, to a device, leading
// nowhere), a FIFO, a folder or a second name of another file is left
// exactly as it is: nothing outside the data folder changes, every data file
// stays whole, nothing waits, and the operation says it could not write the
// file, naming it and what stands there.
//
// The data folder is held by its descriptor: moved while the program runs,
// with a link to another installation put at its old name, everything made
// afterwards is made in the moved folder; deleted, the program says so.

#include <QDir>
#include <QFile>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "ambiente.h"
#include "commit_interrotto.h"
#include "file_programma.h"
#include "nomi_riservati_prova.h"
#include "postazione_prova.h"
#include "ripristino.h"

namespace fs = std::filesystem;

namespace {

class FileDelProgramma : public AmbienteShell {
protected:
    void SetUp() override {
        AmbienteShell::SetUp();
        altra = tmp.path() + "/altra/";
        fuori = tmp.path() + "/fuori/";
        ASSERT_TRUE(crea_installazione(altra));
        ASSERT_TRUE(QDir().mkpath(fuori));
        scrivi_file(fuori + "lettera.txt", "Gentile condomino, ...");
        scrivi_file(cartella_impostazioni + "/rr", dati + "\r\n");
        scrivi_file(dati + "www", "Primo condominio\r\n");
        chiudi_archivi_di_prova();
    }
    // Everything outside the data folder, as it stands.
    std::map<QString, QByteArray> fuori_dai_dati() const {
        std::map<QString, QByteArray> f;
        for (const QString& c : {altra, fuori, cartella_impostazioni + "/"})
            for (const auto& [n, h] : impronte_cartella(c))
                f[c + n] = h;
        return f;
    }
    QString altra, fuori;
};

// What stands at a name, to see that it was left as it was: its kind, its
// inode and a link's target.
std::string voce(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "assente";
    std::error_code e;
    const std::string verso = S_ISLNK(st.st_mode) ? fs::read_symlink(p, e).string() : std::string();
    return std::to_string(st.st_mode & S_IFMT) + ":" + std::to_string(st.st_ino) + ":" + verso;
}

} // namespace

TEST_F(FileDelProgramma, NessunFileDelProgrammaSiScriveAttraversoCioCheNonESuo) {
    const QString nuova = tmp.path() + "/nuova/";
    ASSERT_TRUE(QDir().mkpath(nuova));
    // Each file of the program, and what the user is told when it is not written.
    struct File {
        const char* nome;
        QString percorso;
        std::function<QString()> scrivi; // the message shown or the reason given; empty when written
    };
    const auto messaggi = [this] {
        QStringList t = u.testi();
        u.messaggi.clear();
        return t.join(" | ");
    };
    const std::vector<File> file = {
        {"www all'uscita", dati + "www",
         [&] {
             // As the program stands at its end: the registry open, the condominium chosen.
             apri_condo();
             rec_condo.descrizione = "Primo condominio";
             chiusura_programma();
             return messaggi();
         }},
        {"data del backup", dati + "00101BK.DAT",
         [&] {
             QString motivo;
             if (scrivi_data_backup("001", "01", QDate(2026, 12, 12), &motivo)) return QString();
             return testo_file_programma_non_scritto(dati + "00101BK.DAT", motivo);
         }},
        {"copia del registro", dati + "tmpcondo.ISD",
         [&] {
             QString motivo;
             return copia_registro(dati, &motivo) ? QString() : motivo;
         }},
        {"rr", cartella_impostazioni + "/rr",
         [] {
             QString motivo;
             if (scrivi_rr("/srv/velmora/", &motivo)) return QString();
             return testo_file_programma_non_scritto(percorso_rr_scrittura(), motivo);
         }},
        {"www di una nuova installazione", nuova + "www",
         [&] {
             QString errore;
             return crea_installazione(nuova, &errore) ? QString() : errore;
         }},
    };
    const fs::path lettera = (fuori + "lettera.txt").toStdString();
    const auto link_a = [](const QString& b) {
        return [b](const fs::path& p) { fs::create_symlink(b.toStdString(), p); };
    };
    const struct Forma {
        const char* come;
        std::function<void(const fs::path&)> fai;
        const char* natura;
    } forme[] = {
        {"collegamento a un anno", link_a(dati + "00101.ISD"), "un collegamento"},
        {"collegamento al registro di un'altra installazione", link_a(altra + "condo.ISD"),
         "un collegamento"},
        {"collegamento a una lettera", link_a(fuori + "lettera.txt"), "un collegamento"},
        {"collegamento a /dev/zero", link_a("/dev/zero"), "un collegamento"},
        {"collegamento pendente", link_a(fuori + "nessuno"), "un collegamento"},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "una FIFO"},
        {"cartella",
         [](const fs::path& p) {
             fs::create_directory(p);
             std::ofstream(p / "dentro") << "di qualcuno";
         },
         "una cartella"},
        {"secondo nome della lettera", [&](const fs::path& p) { fs::create_hard_link(lettera, p); },
         "un file con più di un nome"},
    };
    for (const File& f : file) {
        for (const Forma& forma : forme) {
            SCOPED_TRACE(std::string(f.nome) + ", " + forma.come);
            const fs::path p = f.percorso.toStdString();
            std::error_code e;
            fs::remove_all(p, e);
            forma.fai(p);
            const std::string com_era = voce(p);
            const auto fuori_prima = fuori_dai_dati();
            auto dati_prima = impronte_cartella(dati);
            u.messaggi.clear();
            QString detto;
            // In a child: a file opened that should not have been would make it wait, and it is ended.
            const int esito = in_figlio([&] {
                ::alarm(20);
                detto = f.scrivi();
                const bool ok = detto.contains("al suo posto c'è " + QString::fromUtf8(forma.natura)) &&
                                detto.contains(QFileInfo(f.percorso).fileName());
                if (!ok) std::fprintf(stderr, "detto: %s\n", qPrintable(detto));
                return ok ? 0 : 1;
            });
            EXPECT_EQ(esito, 0) << (esito == 128 + SIGALRM ? "è rimasto in attesa" : "non detto come atteso");
            EXPECT_EQ(voce(p), com_era) << "lasciato com'era";
            EXPECT_EQ(differenze_impronte(fuori_prima, fuori_dai_dati()), "");
            auto dati_dopo = impronte_cartella(dati);
            for (const QString& n :
                 {QFileInfo(f.percorso).fileName(), QFileInfo(f.percorso).fileName() + "/dentro"}) {
                dati_prima.erase(n);
                dati_dopo.erase(n);
            }
            EXPECT_EQ(differenze_impronte(dati_prima, dati_dopo), "");
            for (const auto& [nome, byte] : file_della_cartella(dati.toStdString()))
                if (nome.ends_with(".ISD") && nome != p.filename())
                    EXPECT_EQ(controllo_integrita(dati.toStdString() + nome), "ok") << nome;
            // The new installation leaves no data file behind.
            if (f.percorso.startsWith(nuova))
                EXPECT_TRUE(QDir(nuova).entryList({"*.ISD"}, QDir::AllEntries | QDir::Hidden).isEmpty());
            fs::remove_all(p);
        }
        // A regular file of its own, or none, is written.
        ASSERT_EQ(f.scrivi(), "") << f.nome;
    }
}

// The folders the start makes in the data folder ("Temp", "Immagini",
// "Verbali") are made inside it; what stands at one of those names and is
// no folder of its own (a link to a folder elsewhere or leading nowhere, a
// file, a FIFO) is named with what it is and left, and nothing is made
// where a link leads.
TEST_F(FileDelProgramma, LeCartelleDelProgrammaNonSiFannoAttraversoUnCollegamento) {
    const fs::path altrove = (fuori + "altrove").toStdString();
    fs::create_directory(altrove);
    const struct Forma {
        const char* come;
        std::function<void(const fs::path&)> fai;
        const char* natura;
    } forme[] = {
        {"collegamento a una cartella", [&](const fs::path& p) { fs::create_directory_symlink(altrove, p); },
         "un collegamento"},
        {"collegamento pendente", [&](const fs::path& p) { fs::create_symlink(altrove / "nessuna", p); },
         "un collegamento"},
        {"file", [](const fs::path& p) { std::ofstream(p) << "x"; }, "un file al posto di una cartella"},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "una FIFO"},
    };
    for (const char* cartella : {"Temp", "Immagini", "Verbali"})
        for (const Forma& forma : forme) {
            SCOPED_TRACE(std::string(cartella) + ", " + forma.come);
            const fs::path p = (dati + cartella).toStdString();
            fs::remove_all(p);
            forma.fai(p);
            const std::string com_era = voce(p);
            const auto prima = fuori_dai_dati();
            u.messaggi.clear();
            crea_cartelle();
            const QChar cr(13);
            EXPECT_EQ(u.testi().count("File non usato" + QString(cr) + "File: " + dati + cartella + cr +
                                      "Non è un file che il programma abbia scritto (" +
                                      QString::fromUtf8(forma.natura) +
                                      "): non è stato letto né modificato."),
                      1)
                << u.testi().join('|').toStdString();
            EXPECT_EQ(voce(p), com_era);
            EXPECT_EQ(differenze_impronte(prima, fuori_dai_dati()), "");
            fs::remove(p);
        }
    u.messaggi.clear();
    crea_cartelle();
    EXPECT_TRUE(u.testi().isEmpty());
    for (const char* c : {"Temp", "Immagini", "Verbali"})
        EXPECT_TRUE(QFileInfo(dati + c).isDir() && !QFileInfo(dati + c).isSymLink()) << c;
}

// The data folder moved while the program runs, a link to another
// installation put at its old name: the files and folders the program makes
// afterwards (the water-tariff file, the folders of the start, the date of a
// backup, "www" at the exit) land in the moved folder, and the other
// installation stays byte for byte as it was. Deleted instead, the program
// says the folder is gone and makes nothing in the other installation.
TEST_F(FileDelProgramma, LaCartellaDatiETenutaDalSuoDescrittore) {
    for (const bool cancellata : {false, true}) {
        SCOPED_TRACE(cancellata ? "cancellata" : "spostata");
        const QString spostata = tmp.path() + "/spostata/";
        // The program at work on its folder: held from its first opening.
        codice_condominio = "001";
        codice_gestione = "01";
        apri_condo();
        ASSERT_NE(h_condo, 0);
        chiudi_archivi_di_prova();
        const auto altra_prima = impronte_cartella(altra);
        ASSERT_EQ(::rename(QFile::encodeName(dati.chopped(1)).constData(),
                           QFile::encodeName(spostata.chopped(1)).constData()),
                  0);
        if (cancellata) fs::remove_all(spostata.toStdString());
        fs::create_symlink(altra.toStdString(), dati.chopped(1).toStdString());
        u.messaggi.clear();

        apri_param2();
        if (h_param2) chiudi_param2();
        crea_cartelle();
        const bool data = scrivi_data_backup("001", "01", QDate(2026, 12, 12));
        const QString temp = cartella_temp();
        apri_condo();
        rec_condo.descrizione = "Primo condominio";
        chiusura_programma();
        chiudi_archivi_di_prova();

        EXPECT_EQ(differenze_impronte(altra_prima, impronte_cartella(altra)), "");
        if (cancellata) {
            EXPECT_FALSE(data);
            EXPECT_TRUE(temp.isEmpty());
            EXPECT_TRUE(u.testi().contains("CARTELLA DATI NON PIÙ PRESENTE"))
                << u.testi().join('|').toStdString();
            EXPECT_TRUE(
                u.testi().contains("La cartella dei dati " + dati +
                                   " non c'è più: è stata cancellata mentre il programma era in uso."))
                << u.testi().join('|').toStdString();
        } else {
            EXPECT_TRUE(u.testi().isEmpty()) << u.testi().join('|').toStdString();
            EXPECT_TRUE(data);
            EXPECT_EQ(temp, spostata + "Temp/");
            for (const char* c : {"Temp", "Immagini", "Verbali"})
                EXPECT_TRUE(QFileInfo(spostata + c).isDir()) << c;
            EXPECT_EQ(leggi_file(spostata + "www"), "Primo condominio\r\n");
            EXPECT_EQ(leggi_file(spostata + "00101BK.DAT"), "12/12/2026\r\n");
            EXPECT_EQ(controllo_integrita((spostata + "param2.ISD").toStdString()), "ok");
        }
        // The folder back at its name, for the next round (held anew: the old one is gone).
        fs::remove(dati.chopped(1).toStdString());
        if (cancellata) {
            ASSERT_TRUE(crea_installazione(dati));
        } else {
            ASSERT_EQ(::rename(QFile::encodeName(spostata.chopped(1)).constData(),
                               QFile::encodeName(dati.chopped(1)).constData()),
                      0);
            fs::remove_all((dati + "param2.ISD").toStdString());
        }
    }
}
