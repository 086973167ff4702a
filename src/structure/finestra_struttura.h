#pragma once
// What the windows of the building structure do alike: the list of buildings
// and the choice of an entry by its text. Preparing, placing and closing a
// window are the shared window helpers'.

#include <QString>

#include "finestra.h"

class QAbstractItemView;
class QComboBox;
class QWidget;

// The buildings of the current condominium in `edifici`, and in the hidden
// `codici` for each building either its unit count "000" or its code "00".
enum class CodiceEdificio { UnitaPerEdificio, Codice };
void riempi_edifici(QComboBox* edifici, QComboBox* codici, CodiceEdificio cosa);
// Every unit of the current condominium, its line in `testi` and its key in
// the hidden `chiavi`, in key order, each list filled in one step; none chosen.
void riempi_scelta_unita(QComboBox* testi, QComboBox* chiavi);
// The position of the entry whose text is exactly the one shown; -1 when the
// text names no entry (a typed text that only begins one included).
int voce_scelta(const QComboBox* combo);
// A list whose lines end with a code read back from them (a person's code, a
// unit's key) shows each line without its last `lunghezza` characters: codes
// are never shown, whatever the list's width.
void nascondi_codice_in_coda(QAbstractItemView* lista, int lunghezza);
