#pragma once
// The office that shares a data folder.
//
// Offices share the data folder among colleagues' accounts (a group's folder,
// 2775, with a mask of 002; a folder open to all with the sticky bit, 1777),
// and other accounts of the machine may read it or make files in it. The
// accounts that can write the folder's databases are the office: the
// registry's owner, its group when the group may write the registry,
// everyone when everyone may, and the system's administrator. What the office
// made (databases, journals and masters, a restore's staging folder and its
// marks, Temp, Immagini, Verbali, working files, the lock file) every
// workstation of the office uses, settles and rolls back as its own; what
// anyone else made is never used, counted, settled or removed, only named
// with its owner and who can remove it. So every path asks here, once,
// rather than judging each kind of file by a rule of its own.

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace vmx {

struct Ufficio {
    uid_t titolare = 0;          // the registry's owner
    gid_t gruppo = 0;            // the registry's group
    bool gruppo_scrive = false;  // the registry's group may write it: its members are the office
    bool tutti_scrivono = false; // everyone may write it: every account is the office
    // Known from the folder's registry; otherwise (a folder being made, a
    // folder restored into that holds no registry) the office is this
    // account as its mask would share the registry it made now.
    bool dal_registro = false;

    // Whether `uid` is an account of the office.
    bool comprende(uid_t uid) const;
    // Whether the entry was made by an account of the office (its owner is one).
    bool ha_fatto(const struct stat& st) const { return comprende(st.st_uid); }
    // Whether an account outside the office may write the entry (for a
    // folder: add to it or take from it), by its mode bits.
    bool scrivibile_da_estranei(const struct stat& st) const;
    // The write bits of the entry's mode that would give it to accounts outside the office.
    mode_t scrittura_di_estranei(const struct stat& st) const;
    // The office's own: made by the office, and nobody else may write it.
    bool dell_ufficio(const struct stat& st) const { return ha_fatto(st) && !scrivibile_da_estranei(st); }
    // Whether the account running the program is of the office.
    bool questo_account() const;
    // The permission bits that open a file (or, with the execute bits, a
    // folder) to the office alone: its owner always, the registry's group
    // when it is the office, everyone when everyone is.
    mode_t modo_riservato(bool cartella = false) const;
};

// The office of the data folder held open at `cartella_fd`, from its
// registry (condo.ISD) as it stands there, never through a link.
Ufficio ufficio_della_cartella(int cartella_fd);
// The same by the folder's path (inside a folder held for the run, through it).
Ufficio ufficio_della_cartella(const std::string& cartella);

// Gives a file or folder the program has just made for the office (the lock
// file, a restore's staging folder and what it holds) the office's group and
// `modo`, so that every workstation of the office works it and nobody else
// reads or writes it. 0, or the errno of the step that failed.
int dai_all_ufficio(int fd, const Ufficio& u, mode_t modo);

// Whether the account `uid` is a member of the group `gid` (for this
// process's account, its own groups; for another, the account database's).
bool nel_gruppo(uid_t uid, gid_t gid);
// An account as the messages name it: its name, or "n. " and its number.
std::string nome_utente(uid_t uid);
// A group as the messages name it: its name, or "n. " and its number.
std::string nome_gruppo(gid_t gid);
// Who can remove the entry `voce` from its folder `cartella`, as a sentence
// for the user ("Può toglierlo …"; of a folder of the program's that
// another account made, `una_cartella`: "Può toglierla … (che l'ha
// fatta)"): as the folder's mode allows.
std::string chi_puo_togliere(const struct stat& cartella, const struct stat& voce, bool una_cartella = false);
// What the mode bits of the file or folder `st` give the account `uid` to
// write (never the administrator's privilege): its owner always, the
// group's bit to a member of its group, everyone else's bit otherwise.
bool concesso_dai_permessi(uid_t uid, const struct stat& st);
// Whether the account running the program may remove the entry `voce` from
// its folder `cartella`, as the folder's mode allows.
bool questo_puo_togliere(const struct stat& cartella, const struct stat& voce);

// The accounts of the office as the messages name them: "l'utente anna",
// "l'utente anna e chi è nel gruppo ufficio", "ogni utente".
std::string chi_scrive(const Ufficio& u);
// Permission bits as a listing shows them: "rw-r--r--".
std::string permessi(mode_t modo);

} // namespace vmx
