/*
 * Turns the registry listing into spreadsheet rows: one function collects the codes, the other
 * reads each record again by its code, so the rows follow the caller's order of codes.
 */
#include "elenco_condomini.h"

#include "registro_condomini.h"

QStringList codici_elenco_condomini() {
    QStringList l;
    for (const auto& c : elenca_condomini())
        l << c.codice;
    return l;
}

std::vector<QStringList> righe_elenco_condomini(const QStringList& codici) {
    std::vector<QStringList> righe{{"Descrizione", "Indirizzo", "Città", "Prov.", "Cap", "C.F."}, {}};
    for (const QString& codice : codici) {
        Condominio c;
        if (!leggi_condominio(codice, c)) continue;
        righe.push_back({c.descrizione, c.indirizzo, c.citta, c.provincia, c.cap, c.codice_fiscale});
    }
    return righe;
}
