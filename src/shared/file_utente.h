#pragma once
// Writing a file whole or not at all: the new content goes into a hidden file
// beside the target, every write is checked, the file is forced to the disk
// and judged, and only then renamed over the target in one step, the folder
// forced to the disk after it. A failure (a full disk, a size limit, a folder
// that cannot be written) leaves an older file of that name as it was, and
// says why in Italian.
//
// A file the user names is judged first (giudica_file): the file the name
// ends at is resolved once, the system's way, and that very file is written,
// through its folder held open; a file the program keeps is never written.
//
// Others may write the folder too (a shared folder, a key): its path may be
// turned into a link between one step and the next. So the folder is reached
// once, without following a link, and judged by what it is (device and
// inode); every later step goes through it. The new file is made in a private
// folder beside the target (mode 0700, this process's own), where nobody else
// can put a link for a library that opens it by name, and what is renamed
// into place is checked to be the file written.

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/stat.h>

#include "vmx_file_lavoro.h"

class ScritturaFile {
public:
    enum class Giudizio {
        Utente,   // a file the user named: judged by giudica_file, written where it leads
        Programma // one of the program's own files, never judged, written where its links lead
    };
    explicit ScritturaFile(const QString& nome, Giudizio giudizio = Giudizio::Utente);
    ~ScritturaFile(); // a new file not put in place is removed
    ScritturaFile(const ScritturaFile&) = delete;
    ScritturaFile& operator=(const ScritturaFile&) = delete;

    // False when the file may not be written or its folder not be written
    // into: motivo() says why (nothing was written).
    bool pronta() const { return pronta_; }
    // The name as given, and the file it ends at as a text.
    const QString& nome() const { return nome_; }
    QString finale() const;
    // Where a writer that needs a file name writes the whole new file: an
    // empty file made for it in the private folder, named through the folder
    // held open. The writer may replace it (a zip library does).
    const QString& provvisorio() const { return provvisorio_; }

    // Adds bytes to the new file; false (with motivo) when a write failed.
    bool scrivi(const char* dati, qint64 n);
    bool scrivi(const QByteArray& dati) { return scrivi(dati.constData(), dati.size()); }
    // The new file put in place of the target: false (with motivo, the new
    // file removed, the target untouched) when it cannot be.
    bool concludi();
    // A writer's own failure: the new file goes, and `motivo` (or, when the
    // file was cut short by a full disk or a size limit, that) is the reason.
    void fallita(const QString& motivo);

    // Why the file was not written, in Italian.
    const QString& motivo() const { return motivo_; }

private:
    bool sbaglio(const QString& motivo);
    bool apri_cartella();
    bool crea_privata();
    void togli_privata();
    uid_t proprietario_dei_nuovi() const;
    bool porta_ancora_qui(const QByteArray& finale) const;
    QString motivo_file_corto() const;
    QString nome_;
    QByteArray finale_, percorso_cartella_, nome_finale_, nome_privata_;
    QString provvisorio_, motivo_;
    Giudizio giudizio_;
    vmx::Cartella cartella_, privata_;
    struct stat creato_ {};
    mode_t modo_ = 0644;
    int fd_ = -1;
    bool scritto_qui_ = false;
    bool pronta_ = false;
    bool concluso_ = false;
};

// The text of a system error number, in Italian ("il disco è pieno" …).
QString motivo_di_sistema(int errore);

// The whole data as the file the user named; false with the reason.
bool scrivi_file_utente(const QString& nome, const QByteArray& dati, QString* motivo = nullptr);
// A writer that needs a file name (a zip or spreadsheet library): `scrittore`
// writes the whole new file at the path it gets and returns an empty text,
// or why it failed.
bool scrivi_file_utente(const QString& nome, const std::function<QString(const QString&)>& scrittore,
                        QString* motivo = nullptr);
