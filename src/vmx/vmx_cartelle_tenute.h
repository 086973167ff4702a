#pragma once
// The folders the program works in (the data folder, the settings folder, an
// installation being made) are held open by descriptor for the whole run. A
// folder renamed while the program runs, with a link or another folder put
// at its old name, is still the folder the program opened: whatever the
// program reads, makes or removes by a path inside it goes through the
// descriptor (the *at calls), never through the name again. SQLite's file
// layer asks here too (vmx_giornali.cpp), so a database, its journal and the
// folder's flush all reach the held folder.
//
// A folder is held by the text of its path (made absolute from the current
// folder, "." steps and repeated "/" taken out, never resolved), opened the
// first time with a link at its last step followed, as a user or the
// settings name a data folder. It is opened again only when it has been
// deleted (a test's installation made anew at the same path), and then only
// when its name still stands as it did at the start (the same real folder
// name, or a link with the same target), never through a link put there
// since; or when the program itself names the folder anew (tieni_di_nuovo).

#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

#include "vmx_file_lavoro.h"

namespace vmx {

using CartellaTenuta = std::shared_ptr<const Cartella>;

// The folder at `percorso`, held for the run; never null: a folder that
// could not be opened is not held, and says why (errore()).
CartellaTenuta tieni_cartella(const std::string& percorso);
// The same, opened anew at its path whatever was held there: the program
// makes or chooses a data folder at that name now.
CartellaTenuta tieni_di_nuovo(const std::string& percorso);
// The held folder that `percorso` lies in (or is), with the rest of the path
// inside it ("." for the folder itself); null when it lies in none, or the
// rest climbs out of it (".."). A held folder found deleted is opened again
// first, when it may be (above).
CartellaTenuta cartella_di_percorso(std::string_view percorso, std::string& resto);

// Whether a folder held open has been deleted meanwhile.
bool cartella_sparita(const Cartella& c);
// Where the system now finds a folder held open (it may have been moved):
// empty when it has been deleted.
std::string percorso_attuale(const Cartella& c);

// The path-taking system calls, through the held folder when the path lies in
// one (as the system calls answer: -1 and errno on a failure).
int apri_percorso(const char* percorso, int flags, mode_t modo = 0);
int stat_percorso(const char* percorso, struct stat* st, bool segui = true);
int accedi_percorso(const char* percorso, int modo);
int rimuovi_percorso(const char* percorso);
int crea_cartella_percorso(const char* percorso, mode_t modo);
int rimuovi_cartella_percorso(const char* percorso);
ssize_t leggi_collegamento_percorso(const char* percorso, char* buf, size_t n);
int collega_percorso(const char* da, const char* a);

// Makes the folder `percorso` and every missing folder on its way (each made
// inside the one before it, held by its descriptor; a link on the way is
// followed, as the system follows a path a user names). 0, or the errno of
// the failure (ENOTDIR: something that is no folder stands on the way).
int crea_percorso(const std::string& percorso);

// A path's text as the held folders are known by: absolute, without "."
// steps, repeated or final "/"; no link resolved.
std::string percorso_normalizzato(std::string_view percorso);

} // namespace vmx
