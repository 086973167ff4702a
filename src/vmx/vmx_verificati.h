#pragma once
// Database files found whole, remembered so that a file is walked again only
// after it has changed: within the process, and from one start to the next
// in the data folder's own memory, `vmx.ver`, which every workstation of the
// office shares (VmxImpostaMemoriaVerifiche). A year of thousands of units
// is read whole by the check: remembered, a start reads of it only what it
// uses, also after a colleague has posted into it.
//
// An entry names one exact state of a file: its inode, its size, the time of
// its last write and of its last change of status (which no program can set
// back, as it can the first) and SQLite's change counter in its header,
// which every commit moves. Any change by anyone moves them, and the file is
// then walked again; a stale entry never matches. A state is written down
// only when it was walked and found whole, or when it is what a commit of
// this process left of a state found whole, and nothing else (the counter
// one above the one read under the commit's lock). The memory is believed
// only when the office made it and nobody outside the office can write it.

#include <sys/types.h>

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "vmx_ufficio.h"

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
// The same of an open file.
bool identita_di(int fd, IdentitaFile& id);

// A database as it stands: the file, and the change counter in its header.
struct StatoFile {
    IdentitaFile id;
    std::uint32_t contatore = 0;
    auto operator<=>(const StatoFile&) const = default;
};

// The memory's name in the data folder.
inline constexpr const char* NOME_MEMORIA_VERIFICHE = "vmx.ver";

// On or off for the process (off by default: every start walks every file).
void attiva_memoria_verifiche(bool attiva);

// Whether the memory of the folder of `percorso` holds the database whole
// as it stands (`stato`), the memory judged with the folder's office `u`.
// What stands at the memory's name and is not the office's (another
// account's file, a link, a FIFO) is listed once (VmxFileMessiDaParte) and
// never believed.
bool ricordato_integro(const std::string& percorso, const StatoFile& stato, const Ufficio& u);
// Remembers the database whole as it stands; or forgets it (found damaged).
// Kept in the process until salva_memoria_verifiche writes it.
void ricorda_integro(const std::string& percorso, const StatoFile& stato);
void dimentica_integro(const std::string& percorso);
// The folders whose memory has something to write.
std::vector<std::string> memorie_da_salvare();
// Writes what the process has learnt of the files of `cartella` into its
// memory: only when this account writes the folder's databases (`scrive`),
// in turn with the other workstations through the folder's lock file
// `fd_blocchi` (the byte `turno`). When the turn is not free now, it is
// kept for the next call, unless `aspetta` (the last call: it waits a
// little); any other failure forgets it, which only costs a walk. Never
// over what is not the office's own memory.
void salva_memoria_verifiche(const std::string& cartella, const Ufficio& u, bool scrive, int fd_blocchi,
                             off_t turno, bool aspetta);

// Tests: called once a commit has landed and let go of its files: the
// moment another workstation's commit may come in.
extern void (*dopo_il_commit)();

} // namespace vmx
