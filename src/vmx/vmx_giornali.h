#pragma once
// Journals of a commit over several databases, found by their names in the
// data folder rather than by the paths written inside them.
//
// SQLite ties such a commit together with a master journal beside vmx.db
// that lists the databases' journals, and each journal names the master:
// all as absolute paths of the workstation that wrote them. A workstation
// that sees the shared folder at another path (another mount, a folder
// moved or renamed after a crash) would find no master at the written path,
// take each journal for a finished commit and delete it unplayed, leaving
// one year written and the other not. So every connection of the process
// goes through a thin layer over SQLite's file layer that looks up the master
// a journal names beside that journal, and the journals a master names beside
// that master, falling back to the written path only when nothing of that
// name is there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>

#include <optional>

#include "vmx_ufficio.h"
#include "vmx_verificati.h"

struct sqlite3_file;

namespace vmx {

// Installs the layer as SQLite's default file layer, once per process,
// over the default of that moment. Called before any connection is opened.
void assicura_giornali_nella_cartella();

// The layer also keeps every database from a journal that is not its own
// (vmx_giornali.cpp says how a journal is tied to its database): such a
// journal is moved aside as it is, never played, and listed for
// VmxFileMessiDaParte. And it never opens nor removes a WAL: the library
// does not use one.
//
// Every file SQLite opens goes through `open` non-blocking; a database, a
// journal or a master is then used only when the open descriptor is a
// regular file reached by the name itself (the folder's path is resolved,
// a link at the last step never: SQLite does not follow one there; inside a
// folder held open, vmx_cartelle_tenute.h, the path is not resolved at all
// and every call that takes it goes through the folder held). Anything
// else (a FIFO, a folder, a device, a link) is listed for VmxFileMessiDaParte
// and left where it is: a journal or a master that is not a file is read as
// empty and never removed, a database or a journal to be written is not
// opened.

// A master journal holds the names of the journals of one commit: at most
// eleven databases (the anchor and ten attached), each name shorter than
// SQLite's 512-byte paths. A larger one is not SQLite's.
inline constexpr std::size_t MISURA_MASSIMA_MASTER = 64 * 1024;

// Lists a file the library does not use because of what it is (`natura`, as
// VmxFileMessiDaParte gives it), once for each file met (by its name and its
// inode, as `st` gives them). `seguito`: what the user is told beside it.
void segnala_non_usato(const std::string& file, const std::string& database, const std::string& natura,
                       const struct stat& st, const std::string& seguito = {});

// ------------------------------------------------------------ whose a file is
// Offices share a data folder among accounts. A journal, a master journal or
// a WAL beside a database speaks for the database only when it is what the
// library makes there: a regular file with one name, of an account that
// could have written the database itself. Anyone else who can make files in
// the folder (one open to all, with or without the sticky bit) could
// otherwise rewrite any page of any database through it.

// Whether the account `uid` could have written the file `st` describes: the
// system's administrator, the file's owner (who may give itself the right),
// or the class of the file's mode bits that account falls in (the group's
// when it is a member of the file's group, everyone else's otherwise).
bool potrebbe_scrivere(uid_t uid, const struct stat& st);

// The settling of a start, while no writer of the library can be at work
// (the caller holds the anchor's write lock): a journal of a database of the
// folder that SQLite would not play (its header never written) is removed
// when it is the library's (as above); a master journal none of whose
// journals still needs it (a hot journal of the folder naming it, or one
// parked by a replacement of files) is removed when its owner could have
// written `vmx.db`. Another account's file is left where it is: one that is
// not the library's is reported.
void sistema_giornali_lasciati(const std::string& cartella);

// Whether the last open of this thread was refused because a file that is
// not the library's stands at a database's journal or beside it (reported):
// the database takes no write while it stands there.
bool scrittura_rifiutata();

// The database whose lock this thread was last refused because another
// process held it (SQLite answered busy).
const std::string& database_occupato();

// A file of the library's own (a data file, vmx.db) found as it stands at its
// name: VMX_OK when it is a regular file of its folder, or nothing is there;
// otherwise VMX_FILE_DANNEGGIATO, the file listed (above) and left alone.
// `unico`: a regular file with a second name is refused too.
std::int16_t file_regolare(const std::string& file, bool unico);

// A new identity for a database: the two header fields "user version" and
// "application id" that tie its journals to it, each drawn at random and
// never 0 (0 is a database without one).
struct Identita {
    std::uint32_t user_version, application_id;
};
Identita nuova_identita();

// What stands beside a database at the names of SQLite's WAL ("-wal",
// "-shm"), or what its header says: the library never uses WAL, so such a
// file is another program's, or planted. Only looked at; each file reported.
enum class Compagni {
    nessuno,
    // Files no account that could write the database made (or no regular
    // files): they hold nothing of it. The database reads as it stands and
    // takes no write while they stand there.
    estranei,
    // A WAL that may hold the database's last writes (or a database in WAL
    // mode): the database is not opened.
    wal,
};
Compagni compagni_di_altri(const std::string& database);

// ------------------------------------------------------------ read only
// Lists why this account writes no database of the folder `cartella`
// (`database` empty) or one database, once for VmxSoleLetture.
void segnala_sola_lettura(const std::string& database, const std::string& cartella,
                          const std::string& motivo);
// Forgets what was listed and read as it stood (the library closed).
void dimentica_sole_letture();
// This process reads the folder only (an account outside its office, a
// folder it cannot write): a hot journal there is never played by it.
void cartella_in_lettura(const std::string& cartella, bool in_lettura);
// A journal of a commit that did not end, the database's own, that this
// process may not roll back (it may not write the journal or the database,
// or reads the folder only): the layer reads the database as it stood
// before that commit (each page the commit changed from the journal), and
// it takes no write while the journal stands as it was. Why, as the user is
// told it; empty when it is not so. A process that may roll the journal
// back plays it, as SQLite does.
std::string giornale_in_lettura(const std::string& database);
// A journal left beside the database that this account may not write, and
// that is not read so (a commit that ended, one that is not the
// database's): a write could not make its own. Why; empty when none.
std::string giornale_non_scrivibile(const std::string& database);

// ------------------------------------------------------------ what a commit left
// The state a commit of this process leaves in the database `f` (SQLite's
// file of it), taken while the commit still holds the file, before SQLite
// lets go of it; and only when nothing but the commit changed the file
// since `prima`, the file as the commit found it: each change the commit
// makes is checked against the file as the commit's previous one left it.
// So a write of another program at any moment around the commit (before it
// writes, between its writes, after it) is never taken for the commit's.
void sorveglia_commit(sqlite3_file* f, const IdentitaFile& prima);
// What was taken, and the watch ended: nothing when another change came in
// between, or the commit did not let go of the file yet.
std::optional<StatoFile> stato_del_commit(sqlite3_file* f);
// Tests: called at each step of a watched commit (before and after each of
// its changes to the file, and as it lets go of it).
extern void (*passo_del_commit)();

} // namespace vmx
