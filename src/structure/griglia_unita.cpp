#include "griglia_unita.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "utente.h"

int ModelloUnitaEdificio::limite(int colonna) {
    static const int limiti[COLONNE] = {0, 15, 5, 5, 8, 0, 20, 3};
    return colonna >= 0 && colonna < COLONNE ? limiti[colonna] : 0;
}

void ModelloUnitaEdificio::imposta_righe(std::vector<RigaUnita> righe) {
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

int ModelloUnitaEdificio::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(righe_.size());
}

int ModelloUnitaEdificio::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : COLONNE;
}

namespace {
const char* const SOLO_CIFRE = "velmora_solo_cifre";

QString* campo(RigaUnita& r, int colonna) {
    switch (colonna) {
    case ModelloUnitaEdificio::DESCRIZIONE:
        return &r.descrizione;
    case ModelloUnitaEdificio::SCALA:
        return &r.scala;
    case ModelloUnitaEdificio::PIANO:
        return &r.piano;
    case ModelloUnitaEdificio::INTERNO:
        return &r.interno;
    case ModelloUnitaEdificio::PROPRIETARIO:
        return &r.proprietario;
    case ModelloUnitaEdificio::INQUILINO:
        return &r.inquilino;
    case ModelloUnitaEdificio::PERSONE:
        return &r.persone;
    default:
        return nullptr;
    }
}
} // namespace

QVariant ModelloUnitaEdificio::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(righe_.size())) return {};
    const int c = index.column();
    if (role == Qt::TextAlignmentRole && c == PERSONE)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::UserRole) {
        const RigaUnita& r = righe_[index.row()];
        if (c == PROPRIETARIO) return r.codice_proprietario;
        if (c == INQUILINO) return r.codice_inquilino;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (c == NUMERO) return index.row() + 1;
    QString* v = campo(const_cast<RigaUnita&>(righe_[index.row()]), c);
    return v ? *v : QString();
}

bool ModelloUnitaEdificio::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= int(righe_.size())) return false;
    RigaUnita& r = righe_[index.row()];
    const int c = index.column();
    if (role == Qt::UserRole) {
        if (c == PROPRIETARIO)
            r.codice_proprietario = value.toString();
        else if (c == INQUILINO)
            r.codice_inquilino = value.toString();
        else
            return false;
        return true;
    }
    if (role != Qt::EditRole) return false;
    QString* v = campo(r, c);
    if (!v) return false;
    QString testo = value.toString();
    // An entry chosen from a drop-down is taken whole, even beyond what can be typed.
    const bool tendina = c == DESCRIZIONE || c == PROPRIETARIO || c == INQUILINO;
    if (limite(c) && !tendina) testo = testo.left(limite(c));
    // A name typed anew no longer carries the code of an entry chosen before;
    // a cell passed through keeps its person, also among equal names.
    if (*v != testo) {
        if (c == PROPRIETARIO) r.codice_proprietario.clear();
        if (c == INQUILINO) r.codice_inquilino.clear();
    }
    *v = testo;
    emit dataChanged(index, index);
    return true;
}

QVariant ModelloUnitaEdificio::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    static const char* titoli[COLONNE] = {"",        "Descrizione",  "Scala",     "Piano",
                                          "Interno", "Proprietario", "Inquilino", "Persone"};
    return section >= 0 && section < COLONNE ? QString::fromUtf8(titoli[section]) : QString();
}

Qt::ItemFlags ModelloUnitaEdificio::flags(const QModelIndex& index) const {
    // The unit's number takes no typing: the current cell never stands on it.
    if (index.column() == NUMERO) return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

DelegatoUnita::DelegatoUnita(QStringList descrizioni, QVector<VocePersona> persone, QObject* parent)
    : DelegatoGriglia(parent), descrizioni_(std::move(descrizioni)), persone_(std::move(persone)) {}

QWidget* DelegatoUnita::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const int c = index.column();
    if (c == ModelloUnitaEdificio::DESCRIZIONE || c == ModelloUnitaEdificio::PROPRIETARIO ||
        c == ModelloUnitaEdificio::INQUILINO) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(c == ModelloUnitaEdificio::DESCRIZIONE ? "TDBDropDown1" : "TDBDropDown2");
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (c == ModelloUnitaEdificio::DESCRIZIONE) {
            combo->addItems(descrizioni_);
        } else {
            for (const auto& p : persone_)
                combo->addItem(p.nominativo, p.codice);
        }
        return combo;
    }
    auto* campo = new QLineEdit(parent);
    // The view filters every editor through the delegate: mark the one that takes digits only.
    campo->setProperty(SOLO_CIFRE, c == ModelloUnitaEdificio::PERSONE);
    return campo;
}

DigitazioneCella DelegatoUnita::digitazione(const QModelIndex& index) const {
    const int l = ModelloUnitaEdificio::limite(index.column());
    return index.column() == ModelloUnitaEdificio::PERSONE ? DigitazioneCella::cifre(l)
                                                           : DigitazioneCella{l, {}};
}

void DelegatoUnita::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString testo = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The person the row holds, among equal names; otherwise the first entry of its name.
        const QString codice = index.data(Qt::UserRole).toString();
        int i = codice.isEmpty() ? -1 : combo->findData(codice);
        if (i < 0 || combo->itemText(i) != testo)
            i = combo->findText(testo, Qt::MatchExactly | Qt::MatchCaseSensitive);
        combo->setCurrentIndex(i);
        combo->setEditText(testo);
        // Typing replaces the text, as in the other cells.
        combo->lineEdit()->selectAll();
    } else if (auto* campo = qobject_cast<QLineEdit*>(editor)) {
        campo->setText(testo);
    }
}

void DelegatoUnita::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString testo = combo->currentText();
        model->setData(index, testo);
        // The entry chosen in the list keeps its own code, also among equal names.
        const int i = combo->currentIndex();
        if (i >= 0 && combo->itemText(i) == testo && combo->itemData(i).isValid())
            model->setData(index, combo->itemData(i), Qt::UserRole);
    } else if (auto* campo = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, campo->text());
    }
}

bool DelegatoUnita::eventFilter(QObject* obj, QEvent* ev) {
    // Esc means nothing in this window: the toolkit would throw the cell's
    // typing away, so it stops here and the typing stays.
    if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape) return true;
    // The persons count takes digits (the cell's editor refuses any other
    // character), Backspace and Tab: any other key is refused with a beep.
    if (ev->type() == QEvent::KeyPress && obj->property(SOLO_CIFRE).toBool()) {
        auto* k = static_cast<QKeyEvent*>(ev);
        const QString t = k->text();
        const bool carattere = !t.isEmpty() && t[0].isPrint() &&
                               !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // A modifier pressed on its way to a key is no key of its own.
        const bool modificatore = k->key() == Qt::Key_Shift || k->key() == Qt::Key_Control ||
                                  k->key() == Qt::Key_Alt || k->key() == Qt::Key_AltGr ||
                                  k->key() == Qt::Key_Meta;
        const bool ammesso = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab ||
                             k->key() == Qt::Key_Backtab || carattere || modificatore;
        if (!ammesso) {
            beep();
            return true;
        }
    }
    return DelegatoGriglia::eventFilter(obj, ev);
}

void GrigliaUnita::keyPressEvent(QKeyEvent* e) {
    const QModelIndex i = currentIndex();
    if (e->key() == Qt::Key_Delete && i.isValid() && i.column() == ModelloUnitaEdificio::INQUILINO) {
        model()->setData(i, QString());
        return;
    }
    QTableView::keyPressEvent(e);
}
