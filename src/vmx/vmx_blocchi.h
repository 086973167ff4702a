#pragma once
// The folder's lock file, vmx.lck, as the office's workstations share it.
//
// Each workstation at work holds a byte of its own there for writing (its
// place), so that another can tell whether any workstation of the office
// runs: the system reports a write lock to whoever asks, across a network
// too. A lock another account holds (taken through an older lock file open
// to it, before the file was kept to the office) then stops nothing for
// long: when no workstation of the office runs, the office's lock file is
// made anew (a new file put at the name in one step), and the old one's
// locks hold nothing any more. A workstation that cannot hold its place
// takes no lock at all (it reads only), since one that made the file anew
// would not see it.
//
// Each workstation at work also holds the folder's mark (a byte named by the
// data folder itself) for reading: a lock stays on its file wherever another
// account moves it, so a start finds a workstation of the office still at
// work in a lock file no longer at its name, and does not begin a second one.

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <vector>

#include "vmx.h"
#include "vmx_ufficio.h"

namespace vmx {

// The places: far from the "in use" marks (below 2^31) and the record locks (from 2^32 on).
inline constexpr std::uint64_t INIZIO_POSTI = 0x80000000ull;
inline constexpr std::uint64_t NUMERO_POSTI = 4096;
// The turn to write the memory of the files found whole: the byte after the
// places. Never one of them: letting go of the turn would let go of a place
// its workstation holds on the same byte.
inline constexpr std::uint64_t TURNO_MEMORIA = INIZIO_POSTI + NUMERO_POSTI;

// The folder's mark in its lock file: a byte past the turn and below the
// record locks, chosen by the data folder's device and inode (`cartella`).
std::uint64_t segno_cartella(const struct stat& cartella);

// Takes a lock of `tipo` (F_UNLCK: lets it go) on [da, da + n) of the lock
// file `fd` (n 0: to its end), never waiting.
bool blocca(int fd, std::uint64_t da, std::uint64_t n, short tipo);
// The lock of another process that a lock of `tipo` on [da, da + n) would
// meet (n 0: to the end of the file); false when none.
bool incontra(int fd, std::uint64_t da, std::uint64_t n, short tipo, struct flock& fl);

struct Iscrizione {
    enum Esito { Iscritta, Riprova, NonIscritta } esito = NonIscritta;
    int fd = -1;                      // the lock file to keep (Iscritta)
    std::vector<Detentore> estranei;  // locks held by processes that are no workstation of the office
    bool rifatto = false;             // made anew: those locks hold nothing now
    std::vector<Detentore> al_lavoro; // the office's processes found at work in it
    std::string perche_no;            // why it was not made anew, as the messages say it
    // Riprova: workstations of the office at work in a lock file of this
    // folder that is no longer at its name (moved or removed meanwhile).
    std::vector<Detentore> altrove;
    // vmx.db made anew (it was open to accounts outside the office, or held
    // by a lock of one): `estranei_ancora` held it, and hold nothing now.
    bool ancora_rifatta = false;
    std::vector<Detentore> estranei_ancora;
};

// Registers this workstation in the lock file `fd`, vmx.lck of the folder
// `cartella_fd`, first making it anew when another account holds a lock in
// it, or it was open to accounts outside the office (`largo`), and no
// workstation of the office runs; then holds the folder's mark. Iscritta:
// `fd` is the file to keep (the one given was closed when a new one took
// its name). Riprova: another workstation of the office is registering or
// making it anew at this moment, the name changed meanwhile, or one is at
// work in a lock file no longer at its name (`altrove`): nothing is held,
// and the caller opens vmx.lck again. NonIscritta: nothing is held; this
// workstation cannot hold its place there (`perche_no`).
// While no workstation of the office runs, it also makes the reservation
// file vmx.db anew when accounts outside the office could open it, and
// removes what a start killed while making either anew left behind.
Iscrizione iscrivi_postazione(int cartella_fd, int fd, bool largo, const Ufficio& u);

// Workstations of the office at work in a lock file of the folder
// `cartella_fd` other than `blocchi` (the one at its name): moved or
// removed while they worked.
std::vector<Detentore> al_lavoro_altrove(int cartella_fd, const struct stat& blocchi, const Ufficio& u);

// A lock this workstation holds in the lock file: its byte and its kind.
struct BloccoTenuto {
    std::uint64_t byte;
    short tipo; // F_RDLCK, F_WRLCK
};
// Moves this workstation into the lock file `nuovo` of the folder
// `cartella_fd` (the one at its name now), its lock file having been moved
// away or removed while it worked: a place, the folder's mark and each of
// the locks `tenuti` it held in the old one. Riuscito: all of them held in
// `nuovo`; NessunPosto: none free now (another is making it anew), nothing
// held; Conteso: another process of the office already holds there one of
// them (`chi`): the two would no longer exclude each other; nothing held.
enum class Trasferimento { Riuscito, NessunPosto, Conteso };
Trasferimento trasferisci_postazione(int cartella_fd, int nuovo, const std::vector<BloccoTenuto>& tenuti,
                                     Detentore& chi);

// Gives a lock file just made to the office: its group and bits, and, made
// by the administrator, the registry's owner (as SQLite gives a journal).
void dai_blocchi_all_ufficio(int fd, const Ufficio& u);

// Whether the lock file `st` is open to accounts outside the office, who
// could have opened it and so hold locks in it.
bool blocchi_aperti_a_estranei(const struct stat& st, const Ufficio& u);

} // namespace vmx
