#pragma once
// A list's selection read and set in one step. Row by row, each change is
// signalled and the list repainted, so a list of thousands of names took
// seconds to select; one change of the selection model takes a fraction of a
// millisecond.

#include <vector>

class QListWidget;

// Which rows are selected, in row order.
std::vector<bool> righe_selezionate(const QListWidget* lista);
// Selects exactly the rows marked in `scelte` (rows past its end are left
// unselected); the current row does not move.
void seleziona_righe(QListWidget* lista, const std::vector<bool>& scelte);
// Every row selected, the first one current without changing the selection.
void seleziona_tutte(QListWidget* lista);
