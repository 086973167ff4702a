/*
 * Keeps a drive list and a folder tree in step around one value, percorso_. A folder set by code
 * selects its drive and then redraws the tree; a drive picked by the user sets the folder to its
 * root, redraws and emits unita_cambiata. Moving through the tree updates percorso_ alone.
 */
#include "albero_cartelle.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeView>

namespace {
// An entry's drive: its root and whether it is removable.
UnitaDisco unita_della_voce(const QComboBox* c, int i) {
    const QVariantList d = c->itemData(i).toList();
    return {c->itemText(i), d.value(0).toString(), d.value(1).toBool()};
}
} // namespace

AlberoCartelle::AlberoCartelle(QComboBox* Drive1, QTreeView* Dir1)
    : QObject(Drive1), Drive1_(Drive1), Dir1_(Dir1), modello_(new QFileSystemModel(Dir1)) {
    modello_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modello_->setRootPath(QDir::rootPath());
    Dir1_->setModel(modello_);
    for (int c = 1; c < modello_->columnCount(); ++c)
        Dir1_->hideColumn(c);
    Dir1_->header()->hide();
    {
        const QSignalBlocker b(Drive1_);
        for (const UnitaDisco& u : elenca_unita())
            Drive1_->addItem(u.nome, QVariantList{u.radice, u.rimovibile});
    }
    // activated fires only on the user's choice, so selecting a drive from code does not come back
    // through this slot.
    connect(Drive1_, &QComboBox::activated, this, &AlberoCartelle::unita_scelta_nella_lista);
    connect(Dir1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid()) percorso_ = modello_->filePath(i);
            });
}

const UnitaDisco* AlberoCartelle::unita_scelta() const {
    // The returned pointer refers to storage shared by all instances on a thread: the next call
    // overwrites it, so copy what must last.
    static thread_local UnitaDisco u;
    if (Drive1_->currentIndex() < 0) return nullptr;
    u = unita_della_voce(Drive1_, Drive1_->currentIndex());
    return &u;
}

bool AlberoCartelle::imposta_percorso(const QString& percorso) {
    // A refusal leaves the folder, the list and the tree as they were.
    if (!QFileInfo(percorso).isDir()) return false;
    percorso_ = QDir::cleanPath(QFileInfo(percorso).absoluteFilePath());
    seleziona_unita_del_percorso();
    mostra();
    return true;
}

void AlberoCartelle::mostra() {
    // The tree holds the drive's folders, the chosen one open.
    const UnitaDisco* u = unita_scelta();
    Dir1_->setRootIndex(modello_->index(u ? QDir::cleanPath(u->radice) : QDir::rootPath()));
    const QModelIndex i = modello_->index(percorso_);
    Dir1_->setCurrentIndex(i);
    Dir1_->scrollTo(i);
    Dir1_->expand(i);
}

void AlberoCartelle::seleziona_unita_del_percorso() {
    std::vector<UnitaDisco> unita;
    for (int i = 0; i < Drive1_->count(); ++i)
        unita.push_back(unita_della_voce(Drive1_, i));
    const int i = unita_di(unita, percorso_);
    const QSignalBlocker b(Drive1_);
    if (i >= 0) Drive1_->setCurrentIndex(i);
}

void AlberoCartelle::unita_scelta_nella_lista(int indice) {
    const UnitaDisco u = unita_della_voce(Drive1_, indice);
    if (!unita_leggibile(u.radice)) {
        // The list already shows the refused drive, while percorso_ still holds the old folder,
        // from which the selection is restored.
        seleziona_unita_del_percorso();
        return;
    }
    percorso_ = QDir::cleanPath(u.radice);
    mostra();
    emit unita_cambiata(u.rimovibile);
}
