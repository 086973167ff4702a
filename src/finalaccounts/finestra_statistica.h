#pragma once
// What the two statistics windows do alike: "OK" runs the statistic with the
// progress bar following it, then the window closes itself, unless the user
// keeps an edited spreadsheet (nothing is loaded, the window stays open);
// "&Annulla" closes it.

#include "statistiche.h"

class QProgressBar;
class QPushButton;
class QWidget;

void collega_statistica(QWidget* finestra, QProgressBar* avanzamento, QPushButton* ok, QPushButton* annulla,
                        void (*statistica)(const AvanzamentoStatistica&));
