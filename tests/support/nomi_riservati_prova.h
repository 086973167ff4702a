#pragma once
// Names a hostile user gives a file the program writes, each leading to a file
// the program keeps: its own names in the data folder, through "..", through
// links (one, a chain, dangling ones whose end would be created), another
// installation's year (one of them in a folder whose name is not UTF-8), the
// settings file; a second name (hard link) of a year file; a FIFO, a device
// and a folder under the name; a name holding a NUL before a harmless end;
// names ending with "/". The scene is made on disk around the current data
// folder; `intatti` tells whether every file of the data folder, of the other
// installations and of the settings folder is still byte for byte what it
// was, with nothing added or removed.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>

// Every entry under a folder (its subfolders too, links not followed): the
// path below it, and the bytes' hash, a link's target, "cartella" or "altro"
// (a FIFO, a device: never opened). The PDF
// printer's own files in the data folder's Temp are left out: a print may make one.
std::map<QString, QByteArray> impronte_cartella(const QString& radice);
// What differs between two of them ("+" added, "-" removed, "~" changed).
QString differenze_impronte(const std::map<QString, QByteArray>& prima,
                            const std::map<QString, QByteArray>& dopo);

class NomiRiservatiProva {
public:
    // Links are named with `estensione` (".xlsx", ".pdf" …), the one a window
    // keeps or gives, so that the window writes through them as named.
    explicit NomiRiservatiProva(const QString& estensione);
    ~NomiRiservatiProva(); // the settings folder as it was

    // Program files named directly (data folder, other installation,
    // settings), names with a NUL, names ending with "/".
    QStringList diretti;
    // Names with the extension in the user's folder, leading to program
    // files, or standing for what is no file of the user's (a hard link to a
    // year, a FIFO, a device, a folder).
    QStringList collegati;
    QStringList tutti() const { return diretti + collegati; }
    // A link whose text, cleaned of "lnk/..", names the data folder's year,
    // while the system, going through the link "lnk" first, reaches a folder
    // of the user's that does not exist: nothing may be written, and the
    // message names the file.
    QString tortuoso;

    // Whether a message names the file (as messages show names).
    static bool nomina(const QString& testo, const QString& nome);

    QString altra_installazione() const { return altra_.path() + "/"; }
    QString impostazioni() const { return cartella_impostazioni_; }
    QString fuori() const { return fuori_.path() + "/"; } // the user's own folder
    // The device the name "dispositivo" with the extension leads to.
    QString dispositivo() const { return dispositivo_; }

    // Every file as it was when the scene was made.
    bool intatti() const;
    // What differs (for a test's message).
    QString differenze() const;

private:
    std::map<QString, QByteArray> fotografia() const;
    QTemporaryDir altra_, fuori_, impostazioni_, latina_;
    QByteArray cartella_latina_; // the system's bytes of an installation's folder named in Latin-1
    QString cartella_impostazioni_, impostazioni_prima_, dispositivo_;
    std::map<QString, QByteArray> prima_;
};
