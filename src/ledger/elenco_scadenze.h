#pragma once
// The list of dues of the cancellation and of the interest windows, under
// its heading. Each line carries its due's key past the columns shown.

class QLabel;
class QListWidget;

// Puts the heading over the list and makes the list as wide as the heading's
// columns (and a building's name in a supercondominium), never scrolling
// sideways, so that the key at the end of each line stays out of sight and
// the window keeps its width whatever the lines.
void prepara_elenco_scadenze(QLabel* intestazione, QListWidget* lista);
