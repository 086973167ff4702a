#pragma once
// The restore without its window. An archive is read and its entries checked
// (absolute names, "..", links, control characters, an entry given twice,
// databases under names the program does not use, "rr" and the other files the
// program keeps but never archives or keeps under another spelling, an entry
// larger than a file of the program can be or than the free space of the
// disk: the archive is refused before anything is extracted). The entries
// stored under the folder the backup was made from (the data folder's own
// path, or the one folder of the archive that holds the program's databases,
// wherever that was) are extracted into a staging folder beside their
// destination and every database among them is checked (the library's
// catalogue and the files its name calls for, every record), "www" and the
// "…BK.DAT" files as the program writes them (a condominium's name, a date);
// only then are they swapped in by renames, the replaced files kept until the
// last rename.
// A journal written before the first rename lets an interrupted swap be
// completed or undone: the folder ends with the whole old set or the whole
// new one. Every database the restore replaces is taken for exclusive use, so
// none is replaced under a workstation that has it open, and a swap a crash
// left half-way is settled before any workstation attaches a file it names.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

// Title of the messages of the unzip component, and their texts by code and
// sub-code, the disk numbers filled in.
extern const QString TITOLO_UNZIP;
QString testo_messaggio_unzip(int codice, int sotto, int disco = 0, int dischi = 0);

// The registry copy "tmpcondo.ISD" of the data folder, from a consistent image
// of "condo.ISD" (a restore makes it before anything is extracted, and takes
// it back when it changes nothing). False when it could not be made, with
// the file and the reason; `scritto` gets the copy made.
bool copia_registro(const QString& cartella_dati, QString* motivo = nullptr, struct stat* scritto = nullptr);

// The title of the box that says an avviso of a restore or of a start.
QString titolo_avviso_ripristino(const QString& avviso);

// Why this account may not restore: it reads the data folder `cartella_dati`
// only (said as every write refused is said); empty when it may.
QString rifiuto_ripristino(const QString& cartella_dati);

struct OpzioniRipristino {
    QString archivio;      // the archive as named (the last volume of a spanned one)
    QString cartella_dati; // the data folder, ending with "/"
    QString destinazione;  // empty, or the data folder by any path: in place; otherwise another folder, flat
    bool registro = true;  // the registry of the archive replaces the current one (in place)
};

// What the work tells the user: per cent done, and the unzip component's
// messages (code, sub-code, disk, disks), whose answer is false when the user cancels.
struct AvanzamentoRipristino {
    std::function<void(int)> percentuale;
    std::function<bool(int codice, int sotto, int disco, int dischi)> messaggio;
};

enum class EsitoRipristino {
    Effettuato,
    NonEffettuato,   // the archive could not be read, held nothing for this folder, or a file failed
    Rifiutato,       // entries refused before extraction (`file`: each name with the reason)
    Danneggiato,     // a database or text file of the archive did not pass its check
    InUso,           // databases in use at another workstation
    AltroRipristino, // another restore runs in that folder (`dettaglio` names it)
    Annullato,       // the user stopped it at a disk prompt
    SenzaArchivi,    // the archive holds no database of the program (`file`: the folders of its entries)
};

struct RisultatoRipristino {
    EsitoRipristino esito = EsitoRipristino::NonEffettuato;
    QStringList file;          // the files concerned (in use, damaged)
    QStringList ripristinati;  // names restored into the destination
    QString cartella_archivio; // the folder the backup was made from, as this system names it
    QString dettaglio;         // why it was not done: the file and the reason, in Italian
    QStringList avvisi;        // what was set aside of an earlier restore a crash interrupted
    bool lasciato = false;     // a swap begun that could not be undone whole (its folder kept)
    // A swap begun that undid itself whole because another account put a
    // file at a name (`dettaglio` names it, and who can remove it).
    bool annullato = false;
    // Why the registry's copy was not made (in place: what stands at its
    // name, another account's, is left as it is); empty when it was.
    QString senza_copia;
    // Whether the folder restored into may have changed (the registry copy then stays).
    bool cambiato() const;
};

// Runs the whole restore on the calling (user-interface) thread, the long
// steps on a worker thread. The caller has closed its own handles on the
// destination's databases; nothing is shown here but the disk prompts.
RisultatoRipristino ripristina(const OpzioniRipristino& o, const AvanzamentoRipristino& a);

// Completes (when its last rename was done) or undoes a restore a crash
// interrupted in `cartella`, and clears its staging folder, whichever
// account of the office (vmx_ufficio.h) left it. Run before the data files
// are opened. A staging folder or journal that is not the office's, or does
// not match the files it names, is left alone or set aside, and said with a
// message naming it and what became of the files; an undo names the files
// it took out and put back. One this account cannot settle (it may not
// write the office's files, or move another account's in a folder with the
// sticky bit) is said, naming whose restore it is, and no file it names is
// opened until that account's start settles it. Databases a restore of the
// office brought in and never finished (their staging folder gone or not
// the program's) are named, with the restore to be made again; the staging
// folders earlier restores left are named too, as holding the only copies
// of files of before where they do, otherwise as removable. Another
// workstation settling it meanwhile is waited for, as for a record; false,
// and nothing done, while a restore runs at another workstation.
// `da_rifare`, when given, gets whether a restore of `cartella` must be made
// again once that is done: databases carry the mark of a restore not
// finished, or a staging folder left there holds the only copies of files
// of before.
bool completa_ripristino_interrotto(const QString& cartella, bool* da_rifare = nullptr);

// Whether the registry of `cartella` stays shut until another account of
// the office settles what its restore left (said by completa_ripristino_interrotto):
// the start then ends with that one box.
bool registro_in_attesa(const QString& cartella);

// The databases of `cartella` that a restore brought in and did not finish:
// each carries, until the restore's last step, an identity only a restore
// gives. Empty when none.
QStringList database_di_ripristino_non_finito(const QString& cartella);

// The lock that keeps the restores of a folder (the data folder or any
// other restored into), the settling of what one left half-way and a start's
// first reads apart (a name among the library's "in use" marks, no
// database, in the folder's "vmx.lck"); released when it goes.
class BloccoRipristino {
public:
    explicit BloccoRipristino(const QString& cartella);
    ~BloccoRipristino();
    BloccoRipristino(const BloccoRipristino&) = delete;
    BloccoRipristino& operator=(const BloccoRipristino&) = delete;
    // Takes it. While another workstation holds it to settle what a crash
    // left, or to read its first files (short work that asks nobody
    // anything), it waits as for a record. VMX_OK; VMX_IN_USO while a restore
    // runs there (marked, so said at once) or past the wait;
    // VMX_RECORD_BLOCCATO when a process no workstation of the office runs
    // holds it (a lock the program never takes there, or of an account
    // outside the office: nothing of the program's is under way); another
    // status when the lock cannot be taken at all (a folder that cannot be
    // written, or this account reads it only).
    std::int16_t prendi();
    // Marks a restore running there, until the lock goes; false when it cannot.
    bool segna_ripristino();
    void rilascia();
    // After prendi() failed: whether it was a restore running there.
    bool ripristino_altrove() const { return altrove_; }
    // After prendi() failed with the lock held: who holds it, as the
    // messages name it ("dall'utente anna (processo 1234)", tenuto_da).
    const QString& detentore() const { return detentore_; }

private:
    std::string blocco_, in_corso_;
    QString cartella_, detentore_;
    bool preso_ = false, segnato_ = false, altrove_ = false;
};

// For tests: called after each rename of the swap with its count and the
// file renamed, so that a test can end the process there as a crash would
// (and passo_ripristino, before each step of settling or clearing it).
extern std::function<void(int, const QString&)> dopo_rinomina_ripristino;
// For tests: called once the files are extracted into the staging folder,
// before they are examined, so that a test can meet that moment.
extern std::function<void()> dopo_estrazione_ripristino;
// For tests: the free space of the disk of a folder, in place of the system's.
extern std::function<qint64(const QString&)> spazio_libero_ripristino;
// For tests: called each time the taking of a BloccoRipristino waits.
extern std::function<void()> attesa_blocco_ripristino;
