/*
 * Produces the list of registered persons, with the columns the caller picks, either on the
 * printer or as rows for a spreadsheet. Both ways read the persons through per_ogni_persona and
 * put their fields in one fixed order of nine with valori; the flags in ColonneElenco then select
 * by position. Printing collects its lines before it starts, while the spreadsheet rows are simply
 * returned.
 */
#include "elenco_proprietari.h"

#include "VSPrinter.h"
#include "archivi.h"
#include "carattere_adattato.h"
#include "riga_unita.h"
#include "stampa_report.h"
#include "utente.h"

namespace {
struct ColonnaElenco {
    const char* intestazione; // printed heading
    int larghezza;            // printed width
    const char* foglio;       // spreadsheet heading
};
// The position in this table is the column's number throughout: the flags of ColonneElenco and the
// values from valori follow the same order.
const ColonnaElenco colonne_elenco[9] = {
    {"Cognome e nome", 31, "Cognome e nome"},
    {"Indirizzo", 31, "Indirizzo"},
    {"C.a.p.", 7, "C.a.p. "},
    {"Città", 26, "Città"},
    {"   ", 3, "Prov."},
    {"Codice fiscale", 17, "Codice fiscale"},
    {"Telefono", 16, "Telefono"},
    {"Telefono", 16, "Telefono"},
    {"Fax", 16, "Fax"},
};

// Must give nine values in the order of colonne_elenco. Here the second telephone comes before the
// fax.
QStringList valori(const Persona& p) {
    return {p.nominativo,     p.indirizzo, p.cap,       p.citta, p.provincia,
            p.codice_fiscale, p.telefono,  p.telefono2, p.fax};
}

// Calls f once per person read, and stops at the first read that does not succeed. The same
// Persona is reused for each, so f must copy what it wants to keep.
template <class F> void per_ogni_persona(F f) {
    apri_pp();
    if (stato_archivi != vmx::VMX_OK) return;
    QString ci, cp;
    Persona p;
    while (VmxGet(h_pp, 1, 2, QString(), ci, cp, p) == vmx::VMX_OK)
        f(p);
    chiudi_pp();
}

// Always seven lines, blank ones included; the line count in stampa_elenco_condomini relies on
// that number.
QStringList intestazione(const QString& colonne) {
    return {rec_condo.descrizione,
            rec_condo.indirizzo,
            rec_condo.citta,
            QString(),
            QString(40, QLatin1Char(' ')) + "ELENCO CONDOMINI",
            QString(),
            colonne};
}

void scrivi_righe(VSPrinter& stampa, const QStringList& righe) {
    for (const QString& r : righe)
        stampa.scrivi(r);
}
} // namespace

QString riga_elenco_condomini(const QStringList& v, const ColonneElenco& colonne) {
    QString riga;
    for (int i = 0; i < 9; ++i) {
        // A column left out takes no space: with only the name and the fax chosen, the name is
        // padded to 31 characters and the fax follows directly.
        if (!colonne[i]) continue;
        // The fax, always last, is not padded.
        riga += i == 8 ? v.value(i) : riempi(v.value(i), colonne_elenco[i].larghezza);
    }
    return riga;
}

// Uses the same widths as riga_elenco_condomini, which keeps each heading above its column.
QString intestazione_elenco_condomini(const ColonneElenco& colonne) {
    QString riga;
    for (int i = 0; i < 9; ++i)
        if (colonne[i])
            riga += riempi(QString::fromUtf8(colonne_elenco[i].intestazione), colonne_elenco[i].larghezza);
    return riga;
}

bool stampa_elenco_condomini(const ColonneElenco& colonne, bool anteprima) {
    // Read whole first: the font is fitted to the widest line before the first is written.
    QStringList righe;
    utente().clessidra(true);
    per_ogni_persona([&](const Persona& p) { righe << riga_elenco_condomini(valori(p), colonne); });
    utente().clessidra(false);
    const QStringList testata = intestazione(intestazione_elenco_condomini(colonne));
    VSPrinter& stampa = inizia_stampa(anteprima);
    adatta_dimensione_a_righe(stampa, testata + righe, righe_pagina_report());
    scrivi_righe(stampa, testata);
    // The seven heading lines just written already count towards the first page.
    int contatore = 7;
    // When scrivi_riga_contata returns true, the heading is written again before the next row.
    for (const QString& r : righe)
        if (scrivi_riga_contata(stampa, r, contatore, 7)) scrivi_righe(stampa, testata);
    return concludi_stampa(anteprima);
}

QVector<QStringList> righe_foglio_elenco_condomini(const ColonneElenco& colonne) {
    QVector<QStringList> righe;
    righe.push_back({QStringLiteral("Elenco condomini")});
    // An empty row between the title and the headings.
    righe.push_back({});
    QStringList intestazioni;
    for (int i = 0; i < 9; ++i)
        if (colonne[i]) intestazioni << QString::fromUtf8(colonne_elenco[i].foglio);
    righe.push_back(intestazioni);
    per_ogni_persona([&](const Persona& p) {
        const QStringList v = valori(p);
        QStringList riga;
        for (int i = 0; i < 9; ++i)
            if (colonne[i]) riga << v[i];
        righe.push_back(riga);
    });
    return righe;
}
