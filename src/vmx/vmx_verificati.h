#pragma once
// Database files found whole, remembered so that a file is walked again only
// after it has changed: within the process, and across this account's runs
// through a small file of its own (VmxImpostaMemoriaVerifiche). A year of
// thousands of units is read whole by the check: remembered, a start reads
// of it only what it uses.
//
// A file is known again only when nothing a change moves has moved: its
// inode, its size, the time of its last write and of its last change of
// status (which no program can set back, as it can the first) and, for the
// memory across runs, SQLite's change counter in its header. A write by
// anyone else, a workstation or a program writing bytes into it, moves them:
// the file is then walked again. Only this account's own file is believed,
// and only when no one else may write it.

#include <sys/types.h>

#include <compare>
#include <cstdint>
#include <string>

namespace vmx {

// A file as it stands: which file, and its size and times of last change.
struct IdentitaFile {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    off_t dimensione = 0;
    std::int64_t modifica_ns = 0;
    std::int64_t cambio_ns = 0;
    auto operator<=>(const IdentitaFile&) const = default;
};
bool identita_di(const std::string& percorso, IdentitaFile& id);

// The file that keeps the memory across runs; empty: none (the default).
void imposta_memoria_verifiche(const std::string& file);

// Whether a run of this account found the database at `percorso` whole as
// it stands now (`id`, and the change counter `contatore` of its header).
bool ricordato_integro(const std::string& percorso, const IdentitaFile& id, std::uint32_t contatore);
// Remembers it whole as it stands; or forgets it (found damaged: the next
// run walks it), which is written at once.
void ricorda_integro(const std::string& percorso, const IdentitaFile& id, std::uint32_t contatore);
void dimentica_integro(const std::string& percorso);
// Writes what this process has learnt since the last time, if anything:
// called when the program waits for the user and when the files are closed.
void salva_memoria_verifiche();

} // namespace vmx
