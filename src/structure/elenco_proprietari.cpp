#include "elenco_proprietari.h"

#include "VSPrinter.h"
#include "archivi.h"
#include "riga_unita.h"
#include "stampa_report.h"

namespace {
struct ColonnaElenco {
    const char* intestazione; // printed heading
    int larghezza;            // printed width
    const char* foglio;       // spreadsheet heading
};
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

QStringList valori(const Persona& p) {
    return {p.nominativo,     p.indirizzo, p.cap,       p.citta, p.provincia,
            p.codice_fiscale, p.telefono,  p.telefono2, p.fax};
}

template <class F> void per_ogni_persona(F f) {
    apri_pp();
    if (stato_archivi != vmx::VMX_OK) return;
    QString ci, cp;
    Persona p;
    while (VmxGet(h_pp, 1, 2, QString(), ci, cp, p) == vmx::VMX_OK)
        f(p);
    chiudi_pp();
}

void scrivi_intestazione(VSPrinter& stampa, const QString& colonne) {
    stampa.scrivi(rec_condo.descrizione);
    stampa.scrivi(rec_condo.indirizzo);
    stampa.scrivi(rec_condo.citta);
    stampa.scrivi(QString());
    stampa.scrivi(QString(40, QLatin1Char(' ')) + "ELENCO CONDOMINI");
    stampa.scrivi(QString());
    stampa.scrivi(colonne);
}
} // namespace

QString riga_elenco_condomini(const QStringList& v, const ColonneElenco& colonne) {
    QString riga;
    for (int i = 0; i < 9; ++i) {
        if (!colonne[i]) continue;
        // The fax, always last, is not padded.
        riga += i == 8 ? v.value(i) : riempi(v.value(i), colonne_elenco[i].larghezza);
    }
    return riga;
}

QString intestazione_elenco_condomini(const ColonneElenco& colonne) {
    QString riga;
    for (int i = 0; i < 9; ++i)
        if (colonne[i])
            riga += riempi(QString::fromUtf8(colonne_elenco[i].intestazione), colonne_elenco[i].larghezza);
    return riga;
}

bool stampa_elenco_condomini(const ColonneElenco& colonne, bool anteprima) {
    VSPrinter& stampa = inizia_stampa(anteprima);
    const QString intestazione = intestazione_elenco_condomini(colonne);
    scrivi_intestazione(stampa, intestazione);
    int contatore = 7;
    per_ogni_persona([&](const Persona& p) {
        if (scrivi_riga_contata(stampa, riga_elenco_condomini(valori(p), colonne), contatore, 7))
            scrivi_intestazione(stampa, intestazione);
    });
    return concludi_stampa(anteprima);
}

QVector<QStringList> righe_foglio_elenco_condomini(const ColonneElenco& colonne) {
    QVector<QStringList> righe;
    righe.push_back({QStringLiteral("Elenco condomini")});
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
