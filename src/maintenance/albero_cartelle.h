#pragma once
// A drive list and a folder tree working as one (the pair "Drive1", "Dir1" of
// the backup window and of the folder chooser): the tree shows the folders of
// the chosen drive; a drive that cannot be read is refused silently, the list
// going back to the drive of the folder shown.

#include <QObject>
#include <QString>
#include <vector>

#include "unita_disco.h"

class QComboBox;
class QFileSystemModel;
class QTreeView;

class AlberoCartelle : public QObject {
    Q_OBJECT
public:
    AlberoCartelle(QComboBox* Drive1, QTreeView* Dir1);

    // The folder chosen in the tree (Dir1's path).
    QString percorso() const { return percorso_; }
    // Shows a folder, and its drive in the list; false when it is no folder.
    bool imposta_percorso(const QString& percorso);
    // The drive of the list's entry (its data: the root; its removable mark).
    const UnitaDisco* unita_scelta() const;

signals:
    // A readable drive was chosen in the list.
    void unita_cambiata(bool rimovibile);

private:
    void unita_scelta_nella_lista(int indice);
    void seleziona_unita_del_percorso();
    void mostra();

    QComboBox* Drive1_;
    QTreeView* Dir1_;
    QFileSystemModel* modello_;
    QString percorso_;
};
