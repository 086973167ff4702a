#pragma once
// A grid whose identifying columns stand in a left pane that does not scroll
// sideways, with a footer line of column totals under both panes. The panes
// are two views over one model, sharing rows, selection and vertical scrolling.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "celle_senza_digitazione.h"

class ModelloGriglia;
class ModelloPiede;
class QLineEdit;
class QTableView;

// Edits a value cell: digits and one comma; the keypad's decimal key types a
// comma; any other character is refused with a beep. A grid of other values
// gives the characters it takes instead. Esc leaves the cell's typing as it is.
class DelegatoCella : public DelegatoGriglia {
    Q_OBJECT
public:
    using DelegatoGriglia::DelegatoGriglia;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    DigitazioneCella digitazione(const QModelIndex& i) const override;
    // Commits the edit in progress, if any.
    void concludi_modifica();
    // Whether character `c` may join the text `testo` of the cell being edited.
    using CarattereAmmesso = std::function<bool(const QString& testo, QChar c)>;
    void imposta_caratteri(CarattereAmmesso ammesso) { ammesso_ = std::move(ammesso); }
    // Whether an editor that only opened, its text not typed into, commits
    // nothing (a grid whose every commit counts as the user's entry).
    void imposta_solo_testi_digitati(bool solo) { solo_digitati_ = solo; }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    mutable QPointer<QLineEdit> editor_;
    CarattereAmmesso ammesso_;
    bool solo_digitati_ = false;
};

class GrigliaCongelata : public QWidget {
    Q_OBJECT
public:
    explicit GrigliaCongelata(QWidget* padre = nullptr);

    // Widths in twips of the fixed columns; the table columns take 140 twips
    // per character of their trimmed heading.
    void imposta_modello(ModelloGriglia* m, const std::vector<int>& larghezze_fisse);
    ModelloGriglia* modello() const { return modello_; }
    QTableView* riquadro_sinistro() const { return sinistra_; }
    QTableView* riquadro_destro() const { return destra_; }
    QTableView* piede_destro() const { return pie_destra_; }
    void concludi_modifica() { delegato_->concludi_modifica(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void disponi_colonne();

    ModelloGriglia* modello_ = nullptr;
    ModelloPiede* pie_ = nullptr;
    std::vector<int> larghezze_;
    QTableView* sinistra_;
    QTableView* destra_;
    QTableView* pie_sinistra_;
    QTableView* pie_destra_;
    DelegatoCella* delegato_;
};
