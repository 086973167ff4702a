#pragma once
// A list's selection read and set in one step. Row by row, each change is
// signalled and the list repainted, so a list of thousands of names took
// seconds to select; one change of the selection model takes a fraction of a
// millisecond.

#include <QObject>
#include <QString>
#include <vector>

class QAbstractItemView;
class QListWidget;

// Which rows are selected, in row order.
std::vector<bool> righe_selezionate(const QListWidget* lista);
// Selects exactly the rows marked in `scelte` (rows past its end are left
// unselected); the current row does not move.
void seleziona_righe(QListWidget* lista, const std::vector<bool>& scelte);
// Every row selected, the first one current without changing the selection.
void seleziona_tutte(QListWidget* lista);

// A list built again when a field is left, by the check that runs once the
// focus has settled: a line of the list clicked is what left the field, and
// the click has chosen it in the list as it was. The click and the rebuild are
// one gesture: the line clicked stays chosen in the list built again. Nothing
// else does: a line chosen before, by a click or the arrows, is not chosen
// again. Lines are told apart by their text (each ends with its record's key).
class RigaCliccataInUscita : public QObject {
public:
    RigaCliccataInUscita(QWidget* campo, QAbstractItemView* lista);
    // Once the list is built again: the line clicked on the way out of the
    // field is chosen (without its list's signals: the window shows it
    // already), when the list still has it.
    void scegli_di_nuovo();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* campo_;
    QAbstractItemView* lista_;
    bool clic_in_arrivo_ = false;
    QString riga_;
};
