#pragma once
// The person's entry fields that the registration and change windows share
// (text1 to text9 and RichTextBox1 inside the tab control TabPro1).

#include "records/Persona.h"

class QWidget;
enum class EsitoPersona;

// Keypad comma for the whole window, digits only in the postal code, the
// background texture on the window and its tab control.
void prepara_campi_persona(QWidget* finestra);
// The ten shown fields as typed.
Persona persona_dai_campi(QWidget* finestra);
void mostra_persona(QWidget* finestra, const Persona& p);
void svuota_campi_persona(QWidget* finestra);
// The beep and the message of a person refused: "Nominativo già registrato"
// for a name another person holds, otherwise the name is missing. Gives the message shown.
QString messaggio_persona_rifiutata(EsitoPersona esito);
// The page "Anagrafica" to the front.
void mostra_anagrafica(QWidget* finestra);

// The background texture of the parameters on a window and, when it has
// one, on its tab control TabPro1 with the style's colour.
void applica_sfondo_persone(QWidget* finestra);

class QComboBox;
// The choice list of persons: names in `nomi` and, at the same positions, the
// codes in the hidden list `codici` (when given); nothing chosen.
void riempi_scelta_persone(QComboBox* nomi, QComboBox* codici = nullptr);
