#pragma once
// Who holds a lock on a file, from the system's table of locks: the lock
// file's locks (record locks, "in use" marks, the workstations at work) and
// SQLite's own on a database (a reader's open read transaction). A lock
// taken on an open file description (F_OFD_SETLK, which another program may
// use; this program takes only process locks) shows no process in the
// table: its holder is looked for among the open files of the processes
// this account may look into, and is otherwise "un altro utente".

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

#include "vmx.h"

namespace vmx {

// A lock of the system's table, on one file.
struct BloccoDiSistema {
    bool ofd = false;                   // on an open file description: no process shown
    bool scrittura = false;             // a write lock
    long processo = 0;                  // the process that holds it; 0 for an OFD lock
    std::uint64_t inizio = 0, fine = 0; // first and last byte (fine UINT64_MAX: to the end)
};

// The locks held on the file `st` (its device and inode), as the system
// lists them; empty when the list cannot be read. Waiting requests are not
// locks and are left out.
std::vector<BloccoDiSistema> blocchi_del_file(const struct stat& st);

// The processes other than this one that hold a process lock on exactly the
// byte `byte` of some file that is not `tranne` (its device and inode): what
// survives a file moved away or removed, since a lock stays on the file
// itself. Each process once; empty when the table cannot be read.
std::vector<Detentore> detentori_del_byte_altrove(std::uint64_t byte, const struct stat& tranne);

// The holder of a lock of the table, as the messages name it: its process
// and account where the system shows them.
Detentore detentore_di(const struct stat& file, const BloccoDiSistema& b);

// The holder of the lock F_GETLK reported (`l_pid` -1 for an OFD lock) on
// the file `file`.
Detentore detentore_di(const struct stat& file, const struct flock& fl);

// Every holder of a lock on the file but this process, each once (a holder
// with several locks counted once, by process).
std::vector<Detentore> detentori_del_file(const struct stat& file);

// The account of a process of this machine; false when it cannot be read.
bool utente_del_processo(long processo, uid_t& utente);

// A holder as the messages name it: "dall'utente anna (processo 1234)",
// "da un altro utente" (an OFD lock whose process this account may not see),
// "da un'altra postazione" (a process of another machine).
std::string descrivi_detentore(const Detentore& d);
// Several, joined: "dall'utente carlo (processo 12) e dall'utente dario (processo 13)".
std::string descrivi_detentori(const std::vector<Detentore>& d);

} // namespace vmx
