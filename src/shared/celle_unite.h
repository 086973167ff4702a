#pragma once
// Grids that show a run of equal cells in one column (the same date, the same
// name on consecutive rows) as one merged cell.

class QTableView;

// Merges each run of two or more adjacent rows whose `colonna` shows the same
// text into one cell: one span per run, none for a row alone. Spans set before
// are cleared. Call again after the model's rows change.
void unisci_celle_uguali(QTableView* vista, int colonna);
