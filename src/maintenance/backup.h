#pragma once
// The backup without its window: which files go into an archive, the archive's
// name, the compression with its checks, and the spanning over removable
// disks. The archive is written under a temporary name, every entry read back
// and the list of entries compared, and only then renamed over an older
// archive of the same name: a failed backup leaves the older archive as it was.

#include <QString>
#include <QStringList>
#include <functional>

// Title of the messages of the zip component, and their texts by code and
// disk; an archive that could not be written (code 4) is named in `file`,
// with the reason.
extern const QString TITOLO_ZIP;
QString testo_messaggio_zip(int codice, int disco, const QString& file = {});

// "Backup archivi directory Velmora".
extern const QString NOME_BACKUP_CARTELLA;
// "Backup ", the condominium's name, a blank and the management's description:
// cut to 20 characters and trimmed, or whole (`intera`), as the window's two
// cases want it.
QString nome_backup_predefinito(const QString& condominio, const QString& gestione, bool intera = false);
// False when the name holds any of . " * ? < > / |
bool nome_backup_valido(const QString& nome);
// The archive's path without ".zip": the folder, "/" unless it ends with one, the name.
QString percorso_archivio(const QString& cartella, const QString& nome);

// The masks of a backup, in order: the year's files, the condominium's own,
// the agenda, the parameters and the registry; or, for the whole folder,
// every record file. Masks name files of `cartella` (ending with "/"), case
// ignored.
QStringList maschere_backup(const QString& cartella, const QString& condominio, const QString& gestione,
                            bool tutta_la_cartella);
// The files of the folder the masks select, each once, in the masks' order
// (by name within a mask); the record library's own files and journals never,
// nor a file an account outside the folder's office made there (vmx_ufficio.h):
// those are left out, and `lasciati` gets them by name with their owner
// ("00102.ISD (dell'utente carlo)").
QStringList file_del_backup(const QString& cartella, const QStringList& maschere,
                            QStringList* lasciati = nullptr);
// An entry's name in an archive: its path less the leading "/".
QString nome_voce_backup(const QString& percorso);

struct OpzioniBackup {
    QString archivio;             // path without ".zip"
    QStringList file;             // full paths, from file_del_backup
    bool multivolume = false;     // spanned over removable disks
    qint64 dimensione_volume = 0; // size of a volume; 0: the free space of the destination
};

// What the work tells the user: per cent done, and the zip component's
// messages (code, disk, and for an archive not written the file with the
// reason), whose answer is false when the user cancels.
struct AvanzamentoBackup {
    std::function<void(int)> percentuale;
    std::function<bool(int codice, int disco, const QString& file)> messaggio;
};

// Compresses the files into the archive (spanned: makes it in the staging
// folder, splits it with Info-ZIP's "zip -s" into volumes of the medium's size
// and copies each volume after "Inserire il disco numero N"). Runs without the
// shared record connection (a worker thread may run it). 0 on success; else
// the component's result code, its message already given.
int esegui_backup(const OpzioniBackup& o, const AvanzamentoBackup& a);
