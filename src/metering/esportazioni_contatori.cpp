/*
 * Copies the unit rows into a new spreadsheet, with or without the building's column.
 * esporta_consumi picks the layout from the current condominium's record, and both public exports
 * end in esporta, which opens the sheet, has riempi_foglio_consumi write it and then concludes it.
 * The filling works on whatever sheet it is given and takes the currency as a parameter.
 */
#include "esportazioni_contatori.h"

#include "F1Book.h"
#include "Foglio.h"
#include "archivi.h"
#include "contesto.h"
#include "utente.h"

namespace esportazioni_contatori_cpp {

double numero(const std::optional<Valuta>& v) {
    return v.value_or(Valuta()).in_double();
}

bool esporta(const std::vector<RigaContatore>& righe, const QString& nome_1, const QString& nome_2,
             bool con_edificio) {
    // The hourglass is switched off after the if, so that it also ends when no sheet was obtained.
    utente().clessidra(true);
    // A new sheet each time: a second copy replaces the first instead of adding below it.
    F1Book* b = inizia_foglio_report();
    if (b) {
        riempi_foglio_consumi(*b, righe, nome_1, nome_2, con_edificio, flag_euro == VALUTA_EURO);
        concludi_foglio_report();
    }
    utente().clessidra(false);
    return b != nullptr;
}

} // namespace esportazioni_contatori_cpp

void riempi_foglio_consumi(F1Book& b, const std::vector<RigaContatore>& righe,
                           const QString& nome_accessorie_1, const QString& nome_accessorie_2,
                           bool con_edificio, bool euro) {
    using esportazioni_contatori_cpp::numero;
    // The sheet's columns; without the building everything moves one to the left.
    const int d = con_edificio ? 0 : -1;
    const QStringList intestazioni = {"Edificio",        "Descrizione", "Scala",       "Piano",
                                      "Interno",         "Locatario",   "Precedente",  "Attuale",
                                      "Consumo",         "Importo",     "Quota fissa", nome_accessorie_1,
                                      nome_accessorie_2, "Totale",      "Iva",         "Totale"};
    for (int c = con_edificio ? 1 : 2; c <= 16; ++c)
        b.imposta_testo(3, c + d, intestazioni[c - 1]);

    FontCella font;
    font.nome = "ARIAL";
    font.dimensione = 10;
    font.grassetto = true;
    font.colore = Qt::black;
    b.imposta_font({3, 1, 3, 16}, font);
    b.imposta_allineamento({3, 6, 3, 16}, ALLINEA_DESTRA, false, ALLINEA_MEZZO, 0);

    // riga is raised before each row is written, so the first unit goes to row 4; with no rows it
    // stays 3 and only the headings remain.
    int riga = 3;
    for (const RigaContatore& r : righe) {
        ++riga;
        const QString testi[] = {r.edificio, r.descrizione, r.scala, r.piano, r.interno, r.locatario};
        for (int c = con_edificio ? 1 : 2; c <= 6; ++c)
            b.imposta_testo(riga, c + d, testi[c - 1]);
        const double numeri[] = {r.precedente.value_or(0),  r.attuale.value_or(0), numero(r.importo),
                                 numero(r.importo_consumo), numero(r.quota_fissa), numero(r.accessorie_1),
                                 numero(r.accessorie_2),    numero(r.subtotale),   numero(r.iva),
                                 numero(r.totale)};
        // The readings and amounts follow the six texts: the last, i = 9, goes to column 16 with
        // the building and to 15 without.
        for (int i = 0; i < 10; ++i)
            b.imposta_numero(riga, 7 + i + d, numeri[i]);
    }
    b.imposta_formato({1, 1, riga + 2, 16}, euro ? "#.##0,00" : "#.##0");
    b.adatta_colonne({2, 1, riga + 1, 16});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}

bool esporta_consumi(const std::vector<RigaContatore>& righe, const QString& nome_accessorie_1,
                     const QString& nome_accessorie_2) {
    if (rec_condo.supercondominio == 1)
        return esporta_consumi_acqua_edifici(righe, nome_accessorie_1, nome_accessorie_2);
    return esportazioni_contatori_cpp::esporta(righe, nome_accessorie_1, nome_accessorie_2, false);
}

bool esporta_consumi_acqua_edifici(const std::vector<RigaContatore>& righe, const QString& nome_accessorie_1,
                                   const QString& nome_accessorie_2) {
    return esportazioni_contatori_cpp::esporta(righe, nome_accessorie_1, nome_accessorie_2, true);
}
