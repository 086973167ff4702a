#pragma once
// Writing a file whole or not at all: the new content goes into a file that
// has no name yet and that only this process holds, every write is checked,
// the file is forced to the disk and judged, and only then given a name in
// the target's folder and renamed over the target in one step, the folder
// forced to the disk after it. A failure (a full disk, a size limit, a folder
// that cannot be written) leaves an older file of that name as it was, and
// says why in Italian.
//
// A file the user names is judged first (giudica_file): the file the name
// ends at is resolved once, the system's way, and that very file is written,
// through its folder held open; a file the program keeps is never written.
// A link on the way, or at the name, is followed only when it is this
// account's or root's, or stands in a folder no other account can write:
// another account's, in a folder it can write, could lead into a private
// folder of the user's that it cannot reach itself (a dangling one would
// have a new file made there), and is refused, naming it.
//
// Others may write the folder too (a shared folder, a key): its path may be
// turned into a link, and its entries renamed, between one step and the
// next. So the folder is reached once, without following a link, and judged
// by what it is (device and inode); every later step goes through it. No
// library is ever given a path in that folder: a writer that needs a file
// name gets the kernel's name of the unnamed file (/proc/self/fd/N). The new
// file is made unnamed in the folder (O_TMPFILE) and linked in under a hidden
// name of its own, or, where the file system has no unnamed files, kept in
// memory and copied into a hidden file made new. The hidden file and the
// target are then exchanged in one step (a plain rename where the file
// system has no exchange), and the exchange is kept only when the target's
// name holds the file made: what another put at the hidden name in the last
// instant goes back there, with the older file back at its name. The program
// removes nothing in the folder but its own file and the older file it
// replaced, each checked by device and inode right before; a process killed
// before the end leaves nothing behind (an unnamed file goes with it), but
// between the hidden name and the removal of the older file (and, the file
// kept in memory, the copy): such a file of an ended process goes at a later
// save into that folder (vmx::togli_file_lasciati). When what the exchange
// brings back is not the file examined (another put an entry of the user's
// at the target in the last instant), it is exchanged back and the save refused.

#include <QByteArray>
#include <QString>
#include <string>
#include <sys/stat.h>

#include "vmx_file_lavoro.h"

class ScritturaFile {
public:
    // A file the user named: judged by giudica_file, written where it leads.
    explicit ScritturaFile(const QString& nome);
    ~ScritturaFile(); // a new file not put in place goes
    ScritturaFile(const ScritturaFile&) = delete;
    ScritturaFile& operator=(const ScritturaFile&) = delete;

    // False when the file may not be written or its folder not be written
    // into: motivo() says why (nothing was written).
    bool pronta() const { return pronta_; }
    // The name as given, and the file it ends at as a text.
    const QString& nome() const { return nome_; }
    QString finale() const;
    // Where a writer that needs a file name writes the whole new file: the
    // kernel's name of the unnamed file (/proc/self/fd/N), which reaches it
    // and nothing else. A writer that opens it anew (truncating it) writes the
    // same file; empty where the system has no such names.
    const QString& provvisorio() const { return provvisorio_; }
    // The unnamed file itself, open for reading and writing (-1 when not pronta):
    // for a writer that takes a descriptor and for reading back what was written.
    int descrittore() const { return fd_; }

    // Adds bytes to the new file; false (with motivo) when a write failed.
    bool scrivi(const char* dati, qint64 n);
    bool scrivi(const QByteArray& dati) { return scrivi(dati.constData(), dati.size()); }
    // The new file put in place of the target: false (with motivo, nothing
    // left of the new file, the target untouched) when it cannot be.
    bool concludi();
    // A writer's own failure: the new file goes, and `motivo` (or, when the
    // file was cut short by a full disk or a size limit, that) is the reason.
    void fallita(const QString& motivo);

    // Why the file was not written, in Italian.
    const QString& motivo() const { return motivo_; }

private:
    bool sbaglio(const QString& motivo);
    bool apri_cartella();
    QString raggiungi(vmx::PercorsoRaggiunto& r) const;
    bool metti_nascosto();
    bool copia_nel_nascosto(int dest);
    QString metti_al_posto();
    void togli_nascosto();
    bool porta_ancora_qui(const QByteArray& finale) const;
    QString nome_;
    QByteArray finale_, percorso_cartella_, nome_finale_, nascosto_;
    QString provvisorio_, motivo_;
    vmx::Cartella cartella_;
    struct stat nascosto_id_ {}; // the hidden file made in the folder
    int modo_ = -1;              // the permissions the new file takes; -1: those it was made with
    int fd_ = -1;
    bool nella_cartella_ = true; // the unnamed file lies in the target's folder (else in memory)
    bool pronta_ = false;
};

// Tests: every new file kept in memory until the end and copied into a
// hidden file made new, as on a file system without unnamed files.
extern bool scrittura_in_memoria;
// Tests: called at each step of a save where another's move, or a kill,
// meets it (as a busy machine would pause there): once the new file has its
// hidden name; once the target has been examined, right before the exchange;
// right after the exchange, the older file at the hidden name.
enum class PassoSalvataggio { NomeNascosto, PrimaDelloScambio, DopoLoScambio };
extern void (*passo_salvataggio)(PassoSalvataggio passo);

// The text of a system error number, in Italian ("il disco è pieno" …).
QString motivo_di_sistema(int errore);
// Why the file open at `fd` (in the folder `cartella_fd`, -1 for none) was
// cut short: its disk full, or the size a file may have reached; empty otherwise.
QString motivo_file_corto(int fd, int cartella_fd);

// A file the user names (to write or to read) reached as the system would
// reach it, every link on the way followed only when
// vmx::collegamento_da_seguire allows it; for one that does not,
// `collegamento` says which (naming the link, its owner and where it leads).
vmx::PercorsoRaggiunto raggiungi_file_utente(const QString& percorso, QString* collegamento);
// That refusal alone; empty when every link on the way may be followed.
QString collegamento_non_seguito(const QString& percorso);

// The whole data as the file the user named; false with the reason.
bool scrivi_file_utente(const QString& nome, const QByteArray& dati, QString* motivo = nullptr);

// A folder of the program's own that no other account can reach (mode 0700,
// made new under the runtime folder, itself this account's alone, or, when
// that is not, under "velmora-privata" of the user's cache folder, proven
// so too), for
// a library or a program that works with file names: what it makes there
// nobody else can replace or read. Removed with everything in it at the end;
// one a process killed at work left behind goes when the next one is made.
class CartellaPrivata {
public:
    CartellaPrivata();
    ~CartellaPrivata();
    CartellaPrivata(const CartellaPrivata&) = delete;
    CartellaPrivata& operator=(const CartellaPrivata&) = delete;
    // False (with motivo) when no such folder could be made.
    bool pronta() const { return cartella_.aperta(); }
    const QString& motivo() const { return motivo_; }
    // Its path (no final "/") and the folder held open.
    const QString& percorso() const { return percorso_; }
    const vmx::Cartella& cartella() const { return cartella_; }
    // A new file `nome` made in it, open for reading and writing; -1 with errno.
    int nuovo_file(const std::string& nome) const;

private:
    QString percorso_, motivo_;
    vmx::Cartella madre_, cartella_;
    std::string nome_;
};

// A file the program makes empty for a later write to take its name (a PDF
// printer's next file): its folder as resolved, its name and its identity.
struct FileFatto {
    std::string cartella, nome;
    struct stat identita {};
};
// Makes `percorso` a new empty file (its folder resolved as giudica_file
// resolves it and reached without a link), never over anything standing at
// the name nor through a link there: 0, or the errno (EEXIST when the name
// is taken).
int crea_file_nuovo(const QString& percorso, FileFatto& fatto);
// Whether the name still holds the file made, still empty (never written).
bool file_fatto_vuoto(const FileFatto& fatto);
// Removes the file made when file_fatto_vuoto: nothing else is removed.
void rimuovi_file_fatto_vuoto(const FileFatto& fatto);
