#pragma once
// The supplier's entry fields that the registration and change windows share:
// text1 to text10 on the tab "Anagrafica", RichTextBox1 on "Note", the birth
// data and the sex options on "Dati per r.a." of the tab control TabPro1.

#include "records/Fornitore.h"

class QWidget;

// Background, keypad comma, edit menu; digits only in "C.a.p."; the carried
// balance takes a sign and nine whole digits in lire, six in euro.
void prepara_campi_fornitore(QWidget* finestra);
// The shown fields as typed: the birth date as the field shows it, the sex
// "M", "F" or "" when no option is chosen.
Fornitore fornitore_dai_campi(QWidget* finestra);
// Shows a supplier; neither sex option for a sex other than "M" or "F".
void mostra_fornitore(QWidget* finestra, const Fornitore& f);
// Every input empty, the carried balance 0, no sex, the tab "Anagrafica" in front.
void svuota_campi_fornitore(QWidget* finestra);
// The tab "Anagrafica" in front.
void mostra_anagrafica_fornitore(QWidget* finestra);
