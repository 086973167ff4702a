/*
 * Holds the one definition of each context global with the value it has until assigned; strings
 * without an initialiser start null, so isEmpty() is true.
 */
#include "contesto.h"

QString cartella_dati;
QString codice_condominio;
QString codice_gestione;
QString inizio_gestione;
QString fine_gestione;
std::int16_t flag_euro = 1;
double lire_per_euro = 1936.27;
QString nome_utente = "amministratore";
QString data_oggi;
QString maschera_data;
QString inizio_anno;
QString versione_windows;
QString numero_telefono;
QString font_stampa = "Courier New";
std::int16_t dimensione_font = 10;
std::int16_t righe_stampa = 65;
double margine_alto_mm = 10;
double margine_sinistro_mm = 10;
