#pragma once
// The account's entry fields that the registration and change windows share
// (text1 to text10 on the tab "Dati", RichTextBox1 on the tab "Note" of TabPro1).

#include "records/ContoCorrente.h"

class QWidget;

// Digits only in "Abi" and "Cab"; "Saldo gestione precedente" takes negatives.
void prepara_campi_conto(QWidget* finestra);
// The shown fields and the carried balance as typed.
ContoCorrente conto_dai_campi(QWidget* finestra);
void mostra_conto(QWidget* finestra, const ContoCorrente& c);
// Every input empty, the carried balance 0 and the tab "Dati" in front.
void svuota_campi_conto(QWidget* finestra);
