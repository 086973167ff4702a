#pragma once
// Names a hostile user gives a file the program writes, each leading to a file
// the program keeps: its own names in the data folder, through "..", through
// links (one, a chain, dangling ones whose end would be created), another
// installation's year, the settings file. The scene is made on disk around
// the current data folder; `intatti` tells whether every file of the data
// folder, of the other installation and of the settings folder is still byte
// for byte what it was, with nothing added or removed.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>

// Every entry under a folder (its subfolders too, links not followed): the
// path below it, and the bytes' hash, a link's target or "cartella". The PDF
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

    // Program files named directly (data folder, other installation, settings).
    QStringList diretti;
    // Links with the extension, leading to program files.
    QStringList collegati;
    QStringList tutti() const { return diretti + collegati; }

    QString altra_installazione() const { return altra_.path() + "/"; }
    QString impostazioni() const { return cartella_impostazioni_; }
    QString fuori() const { return fuori_.path() + "/"; } // the user's own folder

    // Every file as it was when the scene was made.
    bool intatti() const;
    // What differs (for a test's message).
    QString differenze() const;

private:
    std::map<QString, QByteArray> fotografia() const;
    QTemporaryDir altra_, fuori_, impostazioni_;
    QString cartella_impostazioni_, impostazioni_prima_;
    std::map<QString, QByteArray> prima_;
};
