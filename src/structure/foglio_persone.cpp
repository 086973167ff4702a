#include "foglio_persone.h"

// STUB until the spreadsheet window is in the program: the lists are not
// handed anywhere yet.
void copia_nominativi_nel_foglio(const QVector<QStringList>&) {}
void carica_elenco_condomini_nel_foglio(const QVector<QStringList>&) {}
