#pragma once
// What every window of the building structure does alike: its look when it
// opens, closing itself (with the sub-window that holds it), Esc in the view
// windows, the list of buildings and the twips of the column widths.

#include <QString>

class QComboBox;
class QWidget;

// Unloaded when closed, with the background texture of the parameters.
void prepara_finestra(QWidget* finestra);
void chiudi_finestra(QWidget* finestra);
// Esc closes the window.
void chiudi_con_esc(QWidget* finestra);
// Screen pixels of a width in twips (1440 to the inch).
int twips(int t);
// The buildings of the current condominium in `edifici`, and in the hidden
// `codici` for each building either its unit count "000" or its code "00".
enum class CodiceEdificio { UnitaPerEdificio, Codice };
void riempi_edifici(QComboBox* edifici, QComboBox* codici, CodiceEdificio cosa);
// The position of the entry whose text is exactly the one shown; -1 when the
// text names no entry (a typed text that only begins one included).
int voce_scelta(const QComboBox* combo);
