#pragma once
#include <QByteArray>
#include <QString>

// The executable's folder (no final "/") and where this platform keeps a
// program's settings: an installed program's folder is read-only here, so
// "rr" lives in the settings folder, and is looked for beside the program
// only when the settings folder has none. Set at start-up; tests point both
// elsewhere.
extern QString cartella_programma;
extern QString cartella_impostazioni;

// A folder of the data folder by name, whatever the case it was created in
// ("Temp" and "TEMP" are one folder), created when missing, inside the data
// folder as the program opened it (moved meanwhile, the path given is where
// it is now); ends with "/". Empty, after a message naming it, when what
// stands at that name is no folder (a link, wherever it leads, a file, a
// FIFO …: left as it is) or the data folder has been deleted.
QString sottocartella_dati(const QString& nome);

// The data folder's Temp folder; for a workstation that cannot write it
// (one that only reads the data folder), a Temp folder of its account's own
// (the platform's folder for the program's data), where its prints and
// exports go.
QString cartella_temp();

// Where a save dialog starts, from what the window proposes (a folder, or a
// file's path in it): as proposed where this account may write; for one who
// reads the data folder only (what it would keep there is the office's),
// or a folder it cannot write, the same name in the account's own home
// folder, so that the dialog offers no place its save would be refused in.
QString proposta_salvataggio(const QString& proposta);

// A file the user named that the system would not let the program make or
// write (its folder read only here, a permission): the file and why, as
// every refused save says it.
QString testo_scrittura_rifiutata(const QString& percorso, const QString& motivo);

// A file the user names, as a write would reach it: the name as given, the
// file it ends at (every link followed to its end, dangling ones too, and
// ".." as the system reads it; as the system's bytes, which need not be
// UTF-8), and why the program may not write it (empty when it may).
// Refused, first of all, a name holding a control character (the system
// would cut it at a NUL) and one ending with "/"; then, by name, the files
// the program or the record library keeps in any data folder (the current
// one, or any other folder recognised by its registry or the library's
// files): the data files and their journals, "vmx.db…", "vmx.lck", "vmx.ver", "www",
// "rr", the backup dates "…BK.DAT", the hidden names of a restore or a backup
// under way, the folders "Temp", "Immagini" and "Verbali"; also the settings
// file "rr" and the program itself. Then by the file that stands there: a
// folder, a FIFO, a device or anything but a regular file; the same file
// (device and inode) as one the program keeps; a file with more than one
// name. The text says which file is meant and what it is.
struct FileNominato {
    QString nome;
    QByteArray finale;
    QString motivo;
};
FileNominato giudica_file(const QString& percorso);

// The same judgement through a folder held open (`cartella_fd`, whose path
// `cartella` only names it in the text): the folder known by what it is
// (device and inode), whatever path reaches it now, and the file that stands
// at `nome` in it, a link there being a path that changed. Empty when the
// program may write `nome` there.
QString giudica_in_cartella(int cartella_fd, const QByteArray& nome, const QByteArray& cartella);

// The file a write to `percorso` lands in, as giudica_file resolves it
// (relative to the current folder), without judging it.
QByteArray file_finale(const QString& percorso);
// A path in the system's bytes as messages show it, with native separators.
QString testo_percorso(const QByteArray& percorso);

// Why the program may not write a file the user names (giudica_file): empty when it may.
QString motivo_file_riservato(const QString& percorso);

// Whether a text holds a control character (C0, DEL or C1).
bool carattere_di_controllo(const QString& testo);
// A name as messages show it: native separators, each control character as "?".
QString nome_leggibile(const QString& percorso);

// What a file of a data folder is to the program, by its name alone (any
// case): "un archivio del programma", "il file dell'ultimo condominio usato" …;
// empty for a name of the user's own.
QString nome_riservato(const QString& nome);

// Whether motivo_file_riservato refuses the path.
bool file_dei_dati(const QString& percorso);

// The check every window makes before writing a file the user named: false,
// after a beep and a message naming the file and saying why, when it is refused.
bool file_scrivibile(const QString& percorso);
