#pragma once
// Grids that show a run of equal cells in one column (the same date, the same
// name on consecutive rows) as one merged cell.

class QTableView;

// Merges each run of two or more adjacent rows whose `colonna` shows the same
// text into one cell: one span per run, none for a row alone. Spans set before
// are cleared. Call again after the model's rows change. The merged cells
// show their text as testo_in_vista_celle_unite does.
void unisci_celle_uguali(QTableView* vista, int colonna);

// A merged cell of `colonna` shows its text on its first line in view, not
// in its middle: a run taller than the list (a person of many units) shows
// its name at once, and keeps it in view while the list scrolls through it.
void testo_in_vista_celle_unite(QTableView* vista, int colonna);
