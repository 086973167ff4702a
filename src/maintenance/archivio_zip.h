#pragma once
// Backup archives as real zip files (libzip): written from the data folder's
// files, each database from a consistent image, read back entry by entry,
// and extracted. No window: the procedures of the backup and the restore
// call these.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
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
// Why the library could not read a database whole (its status), in the user's words.
QString motivo_stato_archivio(std::int16_t stato);

struct ErroreZip {
    int codice = 0;
    QString file; // the file concerned, when there is one
    QString dettaglio;
};

// Writes a new archive into the file open at `fd` (a file only the program
// holds: libzip gets no name; what the file held goes) with the files in
// order, compressed at libzip's default level; `percorso` only names it in
// `errore`. `avanzamento` gets per cent; `annullato` is asked now and then.
// False with `errore` filled on failure; an archive that could not be
// written (code 4) says why in Italian in `dettaglio`.
bool scrivi_zip(int fd, const QString& percorso, const std::vector<VoceDaArchiviare>& voci,
                const std::function<void(int)>& avanzamento, const std::function<bool()>& annullato,
                ErroreZip& errore);

// Reads the archive open at `fd` back, every entry to its end, so that each
// one's data and checksum are tested, and compares the names with `attesi`
// (the same set, each once).
bool verifica_zip(int fd, const QString& percorso, const QStringList& attesi, ErroreZip& errore);

// An entry of an archive as read.
struct VoceZip {
    qint64 indice = 0;
    QString nome;
    qint64 dimensione = 0;
    bool collegamento = false; // a symbolic link
    bool cartella = false;
    QString natura; // empty for a regular file, otherwise what it is ("una FIFO", "un dispositivo" …)
};

// Opens an archive or a volume for reading through the door of every read
// (porta_lettura.h): only a regular file, never waited on, a device never
// opened. The blocking descriptor, or -1 with `motivo` in Italian ("è una
// FIFO", "è un collegamento a un dispositivo" …).
int apri_file_regolare(const QString& percorso, QString* motivo = nullptr);

// The entries of an archive (a regular file, read through the descriptor
// checked; no more entries than a backup may list, counted before its index
// is read). -1 when it is a part of a spanned archive (the volumes must be
// joined first); 0 done; otherwise the libzip error code with `errore`
// filled, in Italian.
int elenca_zip(const QString& percorso, std::vector<VoceZip>& voci, QString* errore = nullptr);

// Extracts entries (by index) into the folder `cartella_fd`, each under its
// bare name, made new there (never through a link, never over a file),
// written, forced to the disk, the folder forced at the end; `avanzamento`
// gets per cent of the bytes. False with `errore` ("name: reason", in
// Italian: a full disk, a CRC error, an entry longer than declared, a
// failed flush); files already written stay for the caller to remove. No
// entry is written past the size the archive gives it (elenca_zip's
// `dimensione`, which the caller checked), and nothing is extracted when the
// entries would unpack past a backup's bounds (spacchettamento.h: the free
// space of the folder's disk, the ratio), which `errore` then names.
bool estrai_zip(const QString& percorso, int cartella_fd,
                const std::vector<std::pair<qint64, std::string>>& voci,
                const std::function<void(int)>& avanzamento, QString& errore);

// The number of volumes of a spanned archive whose last part is `percorso`
// (from its end-of-archive record); 0 when it cannot be read.
int volumi_zip(const QString& percorso);

// Joins the volumes of a spanned archive (bare names in `cartella_fd`, the
// first disk first, the one with the end record last) into the one archive
// `unito` made there: their bytes one after the other, the spanning mark
// left out, and the central directory written again with every offset
// counted from the joined file's start (zip64 where the figures need it).
// Every volume size works (Info-ZIP's own "zip -s 0" loses data when they
// are multiples of 16 KiB). Each volume is removed once appended. False
// with `errore` in Italian.
bool unisci_volumi(int cartella_fd, const std::vector<std::string>& volumi, const std::string& unito,
                   QString& errore);
