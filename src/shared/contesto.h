#pragma once
// The working context: globals set at start-up, by the condominium choice and
// by the management and parameters windows, and read everywhere.

#include <QString>
#include <cstdint>

extern QString cartella_dati;      // data folder, always ending with "/"
extern QString codice_condominio;  // "001".."999"
extern QString codice_gestione;    // "01".."99"
extern QString inizio_gestione;    // first day of the management, "yyyymmdd"
extern QString fine_gestione;      // last day, "yyyymmdd"
extern std::int16_t flag_euro;     // VALUTA_LIRE 0, VALUTA_EURO 1
extern double lire_per_euro;       // 1936.27
extern QString nome_utente;        // "amministratore"
extern QString data_oggi;          // today, "dd/mm/yyyy", taken once at start-up
extern QString maschera_data;      // "__/__/" + current year
extern QString inizio_anno;        // "01/01/" + current year
extern QString versione_windows;   // the platform's name (never "Vista" here)
extern QString numero_telefono;    // the number handed to the dialler

// Print settings, from the parameter record.
extern QString font_stampa;
extern std::int16_t dimensione_font;
extern std::int16_t righe_stampa;
extern double margine_alto_mm;
extern double margine_sinistro_mm;
