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
// inode, as `st` gives them).
void segnala_non_usato(const std::string& file, const std::string& database, const std::string& natura,
                       const struct stat& st);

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

// Whether a database file has beside it what only a database in WAL mode has
// ("-wal", "-shm"), or says in its header that it is one: another program's
// doing, since the library never uses WAL. Only looked at.
bool compagni_di_altri(const std::string& database);

} // namespace vmx
