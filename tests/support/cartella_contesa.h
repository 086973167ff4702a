#pragma once
// A folder of the user's inside a folder others can write (mode 0777, as a
// shared folder or a key), and another user turning it against the data
// while the program saves into it: either swapping it, again and again and
// in one step (RENAME_EXCHANGE), with a link to the data folder, or, the
// moment the program makes a hidden entry in it (inotify), moving that entry
// away and putting at its name a link to a year file or, when it is another
// user, every other time a folder of its own, in which whatever the program
// would make is replaced by a link to the year.
//
// Or, as another account in a process of its own, swapping a folder of the
// saving user, full of letters, in at the hidden names made in the folder
// (three of every four), the moment each is made (the folder then stays
// where it was put).
//
// The first two attackers are a thread of its own. When the tests run as root it takes
// another user's identity for itself alone (the kernel keeps credentials per
// thread; the raw system calls change only the calling thread), so it can do
// exactly what another user of the folder could; it also tries to reach into
// the program's private folder, which another user must not be able to.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <map>
#include <sys/types.h>
#include <thread>
#include <vector>

class CartellaContesa {
public:
    CartellaContesa();
    ~CartellaContesa(); // the attacker stopped
    CartellaContesa(const CartellaContesa&) = delete;
    CartellaContesa& operator=(const CartellaContesa&) = delete;

    // The user's folder by its path, ending with "/".
    QString cartella() const { return condivisa_ + "/utente/"; }
    // The file `nome` of the real folder, reached through it whatever its
    // path leads to meanwhile: its bytes, and its inode (0 when absent).
    QByteArray leggi(const QString& nome) const;
    ino_t inode(const QString& nome) const;
    // The real folder's entries.
    QStringList voci() const;

    // Swaps the folder with a link to `bersaglio`, without pause, until fermato.
    void scambia_con(const QString& bersaglio);
    // Replaces every hidden entry made in the folder by a link to `bersaglio`.
    void sostituisci_nascosti(const QString& bersaglio);
    // Swaps the user's folder "Lettere" (made here) in at every hidden name made.
    void cartella_ai_nascosti();
    // Where the folder "Lettere" stands now (a name of the real folder), and
    // whether it is that folder still, every letter byte for byte.
    QString dove_lettere() const;
    QString differenze_lettere() const;
    // The names made in the folder meanwhile that are not the writer's hidden
    // ones (".velmora-…"): a library that made a file there by name.
    int estranei() const;
    // The attacker stopped and the real folder back at its name.
    void ferma();

    int colpi() const { return colpi_; }   // swaps or replacements made
    int dentro() const { return dentro_; } // reaches into a private folder that succeeded
    bool altro_utente() const { return altro_utente_; }

private:
    void diventa_altro_utente();
    QTemporaryDir dir_;
    QString condivisa_;
    int condivisa_fd_ = -1, utente_fd_ = -1;
    std::thread attaccante_;
    std::atomic<bool> basta_{false};
    std::atomic<int> colpi_{0}, dentro_{0};
    bool altro_utente_ = false;
    // The attacker process and what it shares: its swaps and the folder's place.
    struct Condiviso;
    Condiviso* condiviso_ = nullptr;
    pid_t figlio_ = -1;
    ino_t lettere_ = 0;
    std::map<QString, QByteArray> lettere_prima_;
};

// Runs `azione` as another account would: in a thread of its own that takes
// another user's identity for itself alone (when the tests run as root;
// otherwise as this account). True when it ran as another account.
bool come_altro_utente(const std::function<void()>& azione);

// A colleague of an office that shares a group's folder: the account
// COLLEGA, whose one group is GRUPPO_UFFICIO. diventa_collega makes the
// calling thread (in a child process: the whole process) that account;
// false when it could not (the tests do not run as root).
inline constexpr unsigned COLLEGA = 54330;
inline constexpr unsigned GRUPPO_UFFICIO = 54331;
bool diventa_collega();

// Another account's links into a private folder of the user's (mode 0700),
// named with the extension of the file kind tried: in a folder everyone can
// write, at the name, on the way (a link to the private folder) and leading
// nowhere; the same link in a folder only the user writes; and the user's own
// link in the folder everyone writes. Made by root, the other account's given
// to it (54321); each is a shape a test names a file through.
class CollegamentiDiUnAltro {
public:
    explicit CollegamentiDiUnAltro(const QString& estensione);
    struct Forma {
        const char* caso;
        QString nome;         // what the user names
        QString collegamento; // the link that must be refused; empty: followed
        QString destinazione; // where that link leads
        // What the refusal must say of it.
        QString rifiuto() const {
            return "passa per il collegamento " + collegamento + " dell'utente n. 54321, che porta a " +
                   destinazione + ":";
        }
    };
    const std::vector<Forma>& forme() const { return forme_; }
    QString privato() const { return privata_ + "/privato" + estensione_; } // every link leads to it
    QString privata() const { return privata_; }                            // the private folder
    QString condivisa() const { return condivisa_; }                        // the folder all can write
    QString radice() const { return dir_.path(); }                          // everything made

private:
    QTemporaryDir dir_;
    QString estensione_, condivisa_, privata_;
    std::vector<Forma> forme_;
};

enum class Attacco {
    Scambio,           // the folder swapped with a link to the data folder (at least 2,000 saves)
    Sostituzione,      // each hidden entry replaced by a link to the year 00101.ISD
    CartellaAlNascosto // a folder of the user's swapped in at each hidden name (one save made first)
};
// Saves `volte` times into a user's folder under attack, named `nome` in it.
// `salva(file, i, motivo)` makes the i-th save into `file` and says whether
// it was said written (otherwise `motivo` holds the message shown, empty when
// none named the file). A save said written must have put a new file in the
// real folder, whole and the i-th (`intero(i, bytes)` says why not); one
// refused must say why and leave the older file there as it was. Then the
// data folder must be byte for byte as it was, the attack real (under the
// swap, saves both written and refused; replacements made, none of them
// reaching into the program's private folder), and after a swap nothing but
// the file left in the user's folder; after the user's folder was swapped in,
// that folder, wherever it stands, holds every letter byte for byte, and the
// user's folder holds nothing else but the file.
void salva_sotto_attacco(Attacco attacco, const QString& nome, int volte,
                         const std::function<bool(const QString&, int, QString&)>& salva,
                         const std::function<QString(int, const QByteArray&)>& intero);
