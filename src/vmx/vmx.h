#pragma once
// The record-file library: named data files of fixed-layout records with one
// primary key and numbered secondary indexes, kept in SQLite databases.
// It knows nothing of condominiums: which database and table a data-file name
// lives in is decided by a resolver that the caller may install.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vmx {

using Handle = std::int32_t;

// Statuses. 0, 1, 2, 13 and 11, 12, 14, 18 are the ones callers distinguish;
// the rest name the library's own refusals so that bad input never crashes.
inline constexpr std::int16_t VMX_OK = 0;
inline constexpr std::int16_t VMX_NON_TROVATO = 1;           // not found; end of an index during a scan
inline constexpr std::int16_t VMX_CHIAVE_ESISTENTE = 2;      // add refused: the key exists, nothing written
inline constexpr std::int16_t VMX_DISCO_PIENO = 11;          // disk full
inline constexpr std::int16_t VMX_MEMORIA = 12;              // out of memory
inline constexpr std::int16_t VMX_FILE_MANCANTE = 13;        // file missing on open
inline constexpr std::int16_t VMX_ERRORE_DISCO = 14;         // input/output error
inline constexpr std::int16_t VMX_TROPPI_FILE = 18;          // too many databases attached at once
inline constexpr std::int16_t VMX_HANDLE_NON_VALIDO = 20;    // closed, unknown or invalid handle
inline constexpr std::int16_t VMX_CHIAVE_NON_VALIDA = 21;    // empty key, or longer than the key length
inline constexpr std::int16_t VMX_ARGOMENTO_NON_VALIDO = 22; // unknown index, operation or mode; bad template
inline constexpr std::int16_t VMX_FILE_DANNEGGIATO = 23;     // not one of our data files, or damaged
inline constexpr std::int16_t VMX_RECORD_BLOCCATO = 24;      // record locked by another process (or handle)
inline constexpr std::int16_t VMX_FILE_ESISTENTE = 25;       // create: a data file of that name exists
inline constexpr std::int16_t VMX_OCCUPATO = 26; // another workstation held the database past the wait bound
inline constexpr std::int16_t VMX_RECORD_NON_VALIDO = 28; // the record does not match the file's template
inline constexpr std::int16_t VMX_IN_USO =
    29; // the database is in use by another process (exclusive use refused)
inline constexpr std::int16_t VMX_AZIONE_IN_CORSO = 30; // needs a database not attached while an action runs
inline constexpr std::int16_t VMX_AZIONE_FALLITA =
    31; // commit of an action that had a failed write: rolled back
inline constexpr std::int16_t VMX_SOLA_LETTURA = 32; // the data folder, or the database, cannot be written
inline constexpr std::int16_t VMX_CARTELLA_SPARITA = 33; // the data folder held open was deleted while in use

// ---------------------------------------------------------------- templates
enum class Tipo : std::uint8_t { Testo, Int16, Int32, Double };

struct Campo {
    Tipo tipo = Tipo::Testo;
    int elementi = 0;          // 0 for a scalar, n for "A" n
    int larghezza_indice = 0;  // n of "x" n / "X" n; 0 when not indexed
    bool indice_unico = false; // "X": kept for information, duplicates are accepted
};

// Parses a field template ("x40$,$,%,A100$,#", or the comma-less form).
// Returns false (and leaves `campi` empty) for a template it cannot read or
// that describes no field.
bool analizza_template(std::string_view tmpl, std::vector<Campo>& campi);
// The secondary index columns a template asks for.
int numero_indici(const std::vector<Campo>& campi);

// ------------------------------------------------------------------ records
// What a stored field may hold, beyond its length: a text is UTF-8 with no
// control byte (below 0x20) but tab, line feed and carriage return; a number is
// finite and within the bound VmxImpostaLimiteNumeri sets. A record holding
// anything else does not match its template: it is read as unreadable, and
// nothing writes over it or deletes it; a record that would store such a
// field is refused.
namespace dettaglio {
inline double limite_numeri = std::numeric_limits<double>::max();
// The texts that are not plain printable ASCII, checked in full.
bool testo_ammesso_lento(std::string_view s);
} // namespace dettaglio
inline bool numero_ammesso(double v) {
    return std::fabs(v) <= dettaglio::limite_numeri; // false for NaN and, with a finite bound, infinity
}
inline bool testo_ammesso(std::string_view s) {
    // Eight bytes at a time: every pass over a file checks each text it reads.
    // A word with a byte from 0x80 up, or below 0x20, goes the slow way.
    constexpr std::uint64_t uno = 0x0101010101010101, alto = 0x8080808080808080;
    const char* p = s.data();
    std::size_t n = s.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if ((w | ((w - 0x20 * uno) & ~w)) & alto) return dettaglio::testo_ammesso_lento(s);
    }
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) < 0x20 || static_cast<unsigned char>(*p) >= 0x80)
            return dettaglio::testo_ammesso_lento(s);
    return true;
}
// Numbers larger than `massimo` in magnitude are refused as stored fields
// (the program's currency cannot hold them); the default refuses only what
// is not finite.
void VmxImpostaLimiteNumeri(double massimo);

// A record in the library's own encoding: the fields in template order
// (arrays element by element). Texts are UTF-8.
class Record {
public:
    void clear() { dati_.clear(); }
    void testo(std::string_view s);
    void int16(std::int16_t v);
    void int32(std::int32_t v);
    void dbl(double v);
    const std::string& dati() const { return dati_; }
    std::string& dati() { return dati_; }

    // Sequential reader over a record's fields; reading past the end or a
    // malformed record sets ok() false and yields empty values.
    class Lettore {
    public:
        explicit Lettore(const Record& r) : Lettore(std::string_view(r.dati_)) {}
        // A record's bytes where they lie (a pass that reads records in place).
        explicit Lettore(std::string_view dati) : p_(dati.data()), fine_(p_ + dati.size()) {}
        // A text, a number: a field that holds what no field may (above)
        // reads as empty and sets ok() false.
        std::string_view testo();
        std::int16_t int16();
        std::int32_t int32();
        double dbl();
        // The next n bytes as they stand (a run of 16- or 32-bit integers at
        // once), or past them; false, with nothing read, when fewer remain.
        bool copia(void* destinazione, std::size_t n) {
            if (std::size_t(fine_ - p_) < n) return false;
            std::memcpy(destinazione, p_, n);
            p_ += n;
            return true;
        }
        bool salta(std::size_t n) {
            if (std::size_t(fine_ - p_) < n) return false;
            p_ += n;
            return true;
        }
        // A run of n doubles at once, into `destinazione` or past them: false,
        // with nothing read, when fewer remain; false, with ok() false, when
        // one of them is a number no field may hold.
        bool copia_numeri(double* destinazione, std::size_t n) {
            if (std::size_t(fine_ - p_) / sizeof(double) < n) return false;
            const bool ammessi = numeri_ammessi(p_, n);
            copia(destinazione, n * sizeof(double));
            return ammessi;
        }
        bool salta_numeri(std::size_t n) {
            if (std::size_t(fine_ - p_) / sizeof(double) < n) return false;
            const bool ammessi = numeri_ammessi(p_, n);
            p_ += n * sizeof(double);
            return ammessi;
        }
        bool ok() const { return ok_; }
        bool finito() const { return p_ == fine_; }

    private:
        // The n numbers at `p`, read in place (a record's bytes need not be
        // aligned for a double); false, with ok() false, when one of them is
        // not ammesso. Two at a time without a branch: a unit holds runs of
        // hundreds, and every pass over the units checks them all.
        bool numeri_ammessi(const char* p, std::size_t n) {
            using Numeri = double __attribute__((vector_size(16)));
            using Bit = std::int64_t __attribute__((vector_size(16)));
            const double l = dettaglio::limite_numeri;
            const Numeri limite = {l, l};
            const Bit modulo = {0x7fffffffffffffff, 0x7fffffffffffffff};
            Bit fuori = {0, 0};
            std::size_t i = 0;
            for (; i + 2 <= n; i += 2) {
                Bit b;
                std::memcpy(&b, p + i * sizeof(double), sizeof b);
                // NaN compares false: out, as numero_ammesso has it.
                fuori |= ~(reinterpret_cast<Numeri>(b & modulo) <= limite);
            }
            bool ammessi = (fuori[0] | fuori[1]) == 0;
            for (; i < n; ++i) {
                double v;
                std::memcpy(&v, p + i * sizeof(double), sizeof v);
                ammessi &= numero_ammesso(v);
            }
            if (!ammessi) ok_ = false;
            return ammessi;
        }
        const char* p_;
        const char* fine_;
        bool ok_ = true;
    };

private:
    std::string dati_;
};

// Inline: every record read walks its fields through these.
inline std::string_view Record::Lettore::testo() {
    // A length below 128 is one byte: most texts, read at once.
    if (p_ < fine_) {
        const auto b = static_cast<unsigned char>(*p_);
        if (b < 0x80 && std::size_t(fine_ - p_ - 1) >= b) {
            const std::string_view s(p_ + 1, b);
            p_ += 1 + b;
            if (!testo_ammesso(s)) {
                ok_ = false;
                return {};
            }
            return s;
        }
    }
    std::uint64_t n = 0;
    int shift = 0;
    while (true) {
        if (p_ >= fine_ || shift > 56) {
            ok_ = false;
            p_ = fine_;
            return {};
        }
        unsigned char b = static_cast<unsigned char>(*p_++);
        n |= std::uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
        shift += 7;
    }
    if (n > std::uint64_t(fine_ - p_)) {
        ok_ = false;
        p_ = fine_;
        return {};
    }
    std::string_view s(p_, size_t(n));
    p_ += n;
    if (!testo_ammesso(s)) {
        ok_ = false;
        return {};
    }
    return s;
}
inline std::int16_t Record::Lettore::int16() {
    std::int16_t v = 0;
    if (fine_ - p_ < 2) {
        ok_ = false;
        p_ = fine_;
        return 0;
    }
    std::memcpy(&v, p_, 2);
    p_ += 2;
    return v;
}
inline std::int32_t Record::Lettore::int32() {
    std::int32_t v = 0;
    if (fine_ - p_ < 4) {
        ok_ = false;
        p_ = fine_;
        return 0;
    }
    std::memcpy(&v, p_, 4);
    p_ += 4;
    return v;
}
inline double Record::Lettore::dbl() {
    double v = 0;
    if (fine_ - p_ < 8) {
        ok_ = false;
        p_ = fine_;
        return 0;
    }
    std::memcpy(&v, p_, 8);
    p_ += 8;
    if (!numero_ammesso(v)) {
        ok_ = false;
        return 0;
    }
    return v;
}

// ------------------------------------------------------------ operations
// Names are data-file names without extension. Arguments follow the calls of
// the original library; the two numbers of VmxOpen and the third to fifth of
// VmxCreate are kept (the third is stored, the rest ignored).
std::int16_t VmxOpen(const std::string& nome, int n1, int n2, Handle& h, const std::string& password);
std::int16_t VmxClose(Handle& h);
std::int16_t VmxCreate(const std::string& nome, int lunghezza_chiave, int terzo, int n4, int n5,
                       const std::string& tmpl);
// index 0 = primary key, 1.. = secondary indexes; operations 0 (first >= value),
// 1 (equal; a value shorter than the key matches the first key beginning with it),
// 2 (next after indexKey/primaryKey; both empty = first), 4 (previous; both empty = last).
std::int16_t VmxGet(Handle h, int indice, int operazione, const std::string& valore,
                    std::string& chiave_indice, std::string& chiave_primaria, Record& record);
// Reads the record whose key in index `indice` is exactly `valore`: for a
// secondary index, its first characters up to the index's width, as the index
// keeps them (the first such record in primary-key order). Unlike operation 1,
// a longer key that merely begins with `valore` is another record: 1 then.
// Keys come back and the cursor stands as after operation 1.
std::int16_t VmxGetEsatto(Handle h, int indice, const std::string& valore, std::string& chiave_indice,
                          std::string& chiave_primaria, Record& record);
// Reads the whole file in the order of index `indice` in one pass, handing
// each record and its keys to `visita` (valid during the call) until it
// returns false: what a loop of operation 2 from the first record reads, with
// the work of each call done once for the pass. A visitor may read or write
// meanwhile: the pass goes on past the last keys handed out, as operation 2
// does. Returns 1 at the end of the file, 0 when `visita` stopped it, or the
// status of a failed read.
std::int16_t VmxScorri(Handle h, int indice,
                       const std::function<bool(const std::string& chiave_indice, const std::string& chiave,
                                                const Record& record)>& visita);
// The same pass, each record handed as its bytes where the library holds
// them, copied nowhere: valid until `visita` returns or lets the program's
// reads go (a message to the user), whichever comes first. For a pass that
// reads a few fields of every record in place.
std::int16_t
VmxScorriInPosto(Handle h, int indice,
                 const std::function<bool(const std::string& chiave_indice, const std::string& chiave,
                                          std::string_view record)>& visita);
// modes 0 (write, creating or replacing), 1 (add; 2 when the key exists), 2 (rewrite existing).
// Replacing, rewriting or deleting a stored record that does not match the
// file's template is refused with VMX_FILE_DANNEGGIATO, nothing written.
std::int16_t VmxPut(Handle h, const std::string& chiave, const Record& record, int modo);
std::int16_t VmxDelete(Handle h, const std::string& chiave);
std::int16_t VmxBOF(Handle h, int indice);
// A record lock belongs to the handle that took it; taken again through the
// same handle it nests, and is released by as many unlocks (or by closing the
// handle). Another handle or process gets VMX_RECORD_BLOCCATO at once.
std::int16_t VmxLock(Handle h, const std::string& chiave);
std::int16_t VmxUnlock(Handle h, const std::string& chiave);
std::int16_t VmxFlush(Handle h);
std::int16_t VmxKill(const std::string& nome);

// Whether a data file exists (its database holds its table).
bool VmxEsiste(const std::string& nome);
// Number of records of an open file (used by reports and tests).
std::int16_t VmxConta(Handle h, std::int64_t& n);

// ------------------------------------------------------------ atomic actions
// One user action's writes as one transaction over every database attached:
// all land or none. Actions nest; only the outermost commits. Databases must
// be attached (a handle open on one of their files) before the action begins.
std::int16_t VmxInizioAzione();
// Ends one level. At the outermost level commits; when the action was
// cancelled, a write failed inside it, or the commit fails, nothing of it
// remains and a non-zero status is returned.
std::int16_t VmxFineAzione();
// Cancels the whole action at once (rollback, locks released); it stays open
// but failed until its outermost end, and writes inside it are refused.
void VmxAnnullaAzione();
bool VmxInAzione();
// True when the current action has been cancelled or a write of it failed.
bool VmxAzioneFallita();
// The database files the outermost action's commit was writing when it
// failed (the last such commit since an action began); empty otherwise.
const std::vector<std::string>& VmxCommitFallito();
// The last write the disk refused (full, a file past the size allowed, an
// input/output error): the databases it was writing (none named when the
// action could not begin) and the system's error number (0 when not known).
// Emptied when an action begins.
struct GuastoDisco {
    std::vector<std::string> database;
    int errore = 0;
};
const GuastoDisco& VmxGuastoDisco();

// Scoped action: begins on construction, rolls back on destruction unless
// concluded with fine().
class Azione {
public:
    Azione() {
        stato_ = VmxInizioAzione();
        attiva_ = stato_ == VMX_OK;
    }
    ~Azione() {
        if (attiva_) {
            VmxAnnullaAzione();
            VmxFineAzione();
        }
    }
    Azione(const Azione&) = delete;
    Azione& operator=(const Azione&) = delete;
    std::int16_t stato_inizio() const { return stato_; }
    std::int16_t fine() {
        if (!attiva_) return stato_ ? stato_ : VMX_AZIONE_FALLITA;
        attiva_ = false;
        return VmxFineAzione();
    }

private:
    std::int16_t stato_ = 0;
    bool attiva_ = false;
};

// Attaches the database that holds (or will hold) a data file, creating it
// empty when missing, and keeps it attached until VmxRilasciaDatabase: files
// can then be created inside an action (SQLite cannot attach inside one).
// A database left without files is removed when it is released.
std::int16_t VmxPreparaDatabase(const std::string& nome);
void VmxRilasciaDatabase(const std::string& nome);

// ------------------------------------------------------------ maintenance
// Takes the database holding a data file (or a database file path ending in
// ".ISD") for exclusive use: refused with VMX_IN_USO while any other process,
// or a handle of this one, has it attached. Released by VmxRilasciaEsclusivo.
std::int16_t VmxEsclusivo(const std::string& nome_o_database);
void VmxRilasciaEsclusivo(const std::string& nome_o_database);

// Called before this process attaches a database it has not attached yet,
// with the database's path, once the database is marked in use here (so no
// other process can take it for exclusive use meanwhile): a caller that
// replaces database files from outside (a restore) settles there what a crash
// left half-way, or waits while another process does. A status other than 0
// refuses the attach with it.
using PrimaDiAttaccare = std::function<std::int16_t(const std::string& database)>;
void VmxImpostaPrimaDiAttaccare(PrimaDiAttaccare f);
// Where, below the data folder, such a replacement parks the files it
// replaces until it is complete (or the "vecchi" of the staging folder at its
// other name, nome_di_appoggio): a journal parked there may yet be put back,
// so the master journal that names it is kept.
inline constexpr const char* VMX_FILE_PARCHEGGIATI = ".ripristino/vecchi";

// Resets every read cursor kept open between calls (a scan by operation 2
// keeps its cursor, and with it a read of the database, until the next call),
// so that no read lock is held while the program waits for the user and
// another workstation can write. A scan goes on after it from where it was:
// the next read seeks past the keys it is given. Nothing to do, and no cost,
// when no cursor is open; call it whenever the program goes idle. It also
// writes what the process has learnt of the files it found whole
// (VmxImpostaMemoriaVerifiche).
void VmxRilasciaLetture();

// A run of reads (a window filling its lists, a report gathering its rows):
// outside an action its reads share one read transaction, opened by the first
// read, instead of one each. It is ended before any write or action begins,
// when a database is attached or detached, by VmxRilasciaLetture (so never
// held while the program waits for the user) and at the run's end; a read
// after that opens a new one and sees every write committed meanwhile. Runs
// nest; only the outermost ends.
void VmxInizioLetture();
void VmxFineLetture();
// Whether a run's read transaction is open now (tests).
bool VmxInLettura();

class SerieLetture {
public:
    SerieLetture() { VmxInizioLetture(); }
    ~SerieLetture() { VmxFineLetture(); }
    SerieLetture(const SerieLetture&) = delete;
    SerieLetture& operator=(const SerieLetture&) = delete;
};

// ------------------------------------------------------------ configuration
struct Posizione {
    std::string database; // database file path
    std::string tabella;  // table inside it
};
// Maps a data-file name to its database and table. The default keeps each data
// file alone in "<name>.ISD", table "dati".
using Risolutore = std::function<Posizione(const std::string& nome)>;
// The database and table an open handle reads; false for a handle not open.
bool VmxPosizioneHandle(Handle h, Posizione& posizione);
void VmxImpostaRisolutore(Risolutore r);

// Bound on waiting for another workstation's lock on a database, in ms.
void VmxImpostaAttesa(int millisecondi);

// Every database is checked whole (each page, its schema, each index against
// its table) before anything of it is used, and again after it has changed.
// On, the data folder's `vmx.ver` keeps the files found whole from one start
// to the next, for every workstation of the office, so that a file no one
// has changed since is not walked again (a year of thousands of units is
// read whole by the check), nor one changed only by the office's own
// commits (vmx_verificati.h). Off (the default): each run walks every file
// it opens, and writes no such file.
void VmxImpostaMemoriaVerifiche(bool attiva);

// Closes every handle and the connection (tests, and the end of the program).
void VmxChiudiTutto();

// A file in the data folder that the library found and did not use as it
// stands:
// - a journal beside a database, left by an interrupted commit, that is not
//   that database's own (a copy of another database's): SQLite would play it
//   into the database it lies beside. It is moved aside as it is, under `file`
//   (the journal's name followed by "-estraneo"), never played, and the
//   database is used as it stands; `natura` is empty;
// - a journal, a master journal, a data file, vmx.db or vmx.lck that is not a
//   regular file of the folder (a link, a FIFO, a folder, a device; vmx.db,
//   vmx.lck, and a journal about to be written, also a file with a second
//   name; a master larger than SQLite ever writes one): nothing is read from
//   it or written into it, it is left where it is, and `natura` says what it
//   is. A database beside such a journal is read as it stands and its writes
//   fail; such a data file, vmx.db or vmx.lck answers VMX_FILE_DANNEGGIATO;
// - a journal, a master journal or a WAL beside a database that is a regular
//   file but not the library's (another account's that could not have
//   written the database, or one with a second name; vmx_giornali.h): never
//   played, written into or removed. The database reads as it stands and
//   each write of it answers VMX_FILE_DANNEGGIATO, the file listed again;
// - a WAL that may be the database's (vmx_giornali.h): the database answers
//   VMX_FILE_DANNEGGIATO.
// Each is listed once: those met since the last call, by any connection of
// the process.
struct FileMessoDaParte {
    std::string database; // the database it belongs to; empty for a master or vmx.lck
    std::string file;     // where it now lies
    std::string natura;   // what stands there instead of a file of the program ("una FIFO" …)
    std::string seguito;  // what becomes of the database meanwhile, who can remove the file; may be empty
};
std::vector<FileMessoDaParte> VmxFileMessiDaParte();

// ------------------------------------------------------------ read only
// A workstation that cannot write what it opens still reads it: an account
// outside the office of the data folder (vmx_ufficio.h), a folder it cannot
// write (a read-only share), a lock file or an anchor it may not use, a
// database whose mode refuses it, or a journal of an interrupted commit it
// may not roll back (vmx_giornali.h). Its databases are opened as they read
// and each write of one of them is refused with VMX_SOLA_LETTURA before
// anything is written; why is listed once (for the whole folder, or for
// each database), and given again with each write refused.
struct SolaLettura {
    std::string database; // the database; empty when it is the whole folder
    std::string cartella; // the data folder
    std::string motivo;   // why, as the user is told it
};
// Those found since the last call, each once.
std::vector<SolaLettura> VmxSoleLetture();
// Why the last write refused with VMX_SOLA_LETTURA was refused; empty
// motivo when none was (a folder or disk the system itself refuses).
const SolaLettura& VmxScritturaNegata();
// Why this account writes none of the databases of the data folder
// `cartella` (outside its office, or a folder it cannot write), as the user
// is told it; empty when it writes them. What this account would keep in
// the folder beside them (the last condominium used, a backup's date, a
// minute) it keeps only when this is empty.
std::string VmxSolaLetturaCartella(const std::string& cartella);

// Who holds a lock of the library that this process was refused, as the
// system tells it (the process, and its account where the process is of
// this machine); `trovato` false when nobody holds it now.
struct Detentore {
    bool trovato = false;
    bool scrittura = false; // a lock for writing (an exclusive use, a record lock)
    long processo = 0; // 0 when not known (a workstation across the network, an OFD lock's hidden holder)
    bool utente_noto = false;
    unsigned utente = 0;
    // A lock on an open file description (F_OFD_SETLK): never one of the
    // program's, which takes only process locks.
    bool ofd = false;
};
// Of the exclusive use of a database or name (VmxEsclusivo).
Detentore VmxDetentoreEsclusivo(const std::string& nome_o_database);
// Of a record lock (VmxLock).
Detentore VmxDetentoreRecord(Handle h, const std::string& chiave);

// A folder's lock file (vmx.lck) found, when this process first opened it,
// holding locks of processes that are no workstation of the office (another
// account's, taken through an older lock file open to it). Where no
// workstation of the office was at work, the lock file was made anew, and
// those locks hold nothing any more; otherwise the workstation goes on,
// and where it cannot hold its place in the file it reads only
// (VmxSoleLetture says so, and this list does not). Also the reservation
// file vmx.db found held open by such a process (a read of it keeps every
// commit waiting), and so made anew.
struct BloccoEstraneo {
    std::string cartella;
    std::vector<Detentore> detentori;
    bool rifatto = false;
    std::string motivo; // what the user is told, whole
    bool libreria = false; // the reservation file vmx.db, not the lock file
};
// Those found since the last call, each once.
std::vector<BloccoEstraneo> VmxBlocchiEstranei();

// A folder's lock file found, while this workstation worked, no longer the
// one it holds its locks in: moved away or removed by another account that
// may rename the folder's entries. The workstation moved its place and its
// locks into the file at the name (made when missing: `ripreso`), so that
// workstations that start there exclude it as before; where that file
// cannot be used, it goes on in its own (no start can register there
// either). Where another process of the office already held there what it
// held, it writes nothing more (VmxSoleLetture says so, and this list does not).
struct BloccoSpostato {
    std::string cartella;
    bool ripreso = false;
    std::string motivo; // what the user is told, whole
};
// Those found since the last call, each once.
std::vector<BloccoSpostato> VmxBlocchiSpostati();
// Looks again at the lock file of every folder this workstation works in,
// as each action, exclusive use, record lock and opening does, and each
// time the program goes idle (VmxRilasciaLetture): two looks at a file
// each. The program also calls it every second or so, so that a start
// elsewhere, which waits for a workstation at work in a lock file no
// longer at its name, waits little. Nothing inside an action.
void VmxControllaBlocchi();

// A database another process held past the wait bound (VMX_OCCUPATO): a
// reader's open read transaction keeps a commit from ending, a writer's
// lock keeps another writer from beginning. The wait says what it waits
// for: `attesa` is called while it lasts (with the time waited so far and
// the bound, in ms), and once with `passati` -1 when it ends.
using AttesaArchivio = std::function<void(const std::string& database, int passati, int limite)>;
void VmxImpostaAttesaArchivio(AttesaArchivio attesa);
struct Occupato {
    std::string database;             // its path; empty when not known
    std::vector<Detentore> detentori; // who holds it, as the system's table shows them
    int attesa_ms = 0;                // how long it was waited for
};
// Of the last VMX_OCCUPATO this process met.
Occupato VmxUltimoOccupato();

// While it lives, a write that finds its database held by another process
// gives up at once (VMX_OCCUPATO), waiting for nobody: for a record nothing
// reads back, which must not hold the user.
class SenzaAttesa {
public:
    SenzaAttesa();
    ~SenzaAttesa();
    SenzaAttesa(const SenzaAttesa&) = delete;
    SenzaAttesa& operator=(const SenzaAttesa&) = delete;
};

// Fault injection for tests: the n-th write from now fails with status s
// (n = 1 is the next write). 0 disables.
void VmxGuastoScrittura(int n, std::int16_t s);

} // namespace vmx

// ------------------------------------------------------------ for maintenance
namespace vmx {
// Walks a record against a template: false when it does not match; otherwise
// the secondary index keys the record gives, in index order.
bool VmxChiaviRecord(const std::vector<Campo>& campi, const Record& r, std::vector<std::string>& chiavi);
// The library's status for an SQLite result code.
std::int16_t VmxStatoSqlite(int rc);
// The bound on waiting for another workstation, in ms (VmxImpostaAttesa).
int VmxAttesa();
} // namespace vmx
