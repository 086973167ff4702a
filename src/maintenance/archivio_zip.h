#pragma once
// Backup archives as real zip files (libzip): written from the data folder's
// files, each database from a consistent image, read back entry by entry,
// and extracted. No window: the procedures of the backup and the restore
// call these.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// One file to archive.
struct VoceDaArchiviare {
    QString percorso; // the file on disk
    QString nome;     // its name in the archive
    bool database;    // a record-file database: archived from a consistent image
};

// What went wrong, as the zip component's message codes (the backup window's
// table): 2 a file could not be opened, 3 read, 4 written; 11 cancelled;
// 13 anything else.
struct ErroreZip {
    int codice = 0;
    QString file; // the file concerned, when there is one
    QString dettaglio;
};

// Writes a new archive at `percorso` (replaced if present) with the files in
// order, compressed at libzip's default level. `avanzamento` gets per cent;
// `annullato` is asked now and then. False with `errore` filled on failure,
// the file at `percorso` then removed; an archive that could not be written
// (code 4) says why in Italian in `dettaglio`.
bool scrivi_zip(const QString& percorso, const std::vector<VoceDaArchiviare>& voci,
                const std::function<void(int)>& avanzamento, const std::function<bool()>& annullato,
                ErroreZip& errore);

// Reads every entry back to its end, so that each one's data and checksum are
// tested, and compares the names with `attesi` (the same set, each once).
bool verifica_zip(const QString& percorso, const QStringList& attesi, ErroreZip& errore);

// An entry of an archive as read.
struct VoceZip {
    qint64 indice = 0;
    QString nome;
    qint64 dimensione = 0;
    bool collegamento = false; // a symbolic link
    bool cartella = false;
};

// The entries of an archive. -1 when it is a part of a spanned archive (the
// volumes must be joined first); 0 done; otherwise the libzip error code with
// `errore` filled.
int elenca_zip(const QString& percorso, std::vector<VoceZip>& voci, QString* errore = nullptr);

// Extracts entries (by index) to the files given, in order; `avanzamento`
// gets per cent of the bytes. False with `errore` filled; files already
// written stay for the caller to remove. No entry is written past the size
// the archive gives it (elenca_zip's `dimensione`, which the caller checked).
bool estrai_zip(const QString& percorso, const std::vector<std::pair<qint64, QString>>& voci,
                const std::function<void(int)>& avanzamento, QString& errore);

// The number of volumes of a spanned archive whose last part is `percorso`
// (from its end-of-archive record); 0 when it cannot be read.
int volumi_zip(const QString& percorso);
