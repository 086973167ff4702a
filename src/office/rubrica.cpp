/*
 * Reads one archive from its start into rows of text for the address book. Headings, widths, rows
 * and the dialling test share one column order, so a new column must be added to all four.
 */
#include "rubrica.h"

#include "archivi.h"
#include "records/records.h"

QStringList intestazioni_rubrica() {
    return {"Nominativo", "Tel.", "Tel.", "Città", "Indirizzo", "Fax"};
}

QVector<int> larghezze_rubrica() {
    return {3700, 1755, 1755, 1900, 1900, 2500};
}

namespace {
// One body serves both record types, which share these field names. Reading ends at the first
// result other than VMX_OK.
template <class R> void leggi_rubrica(vmx::Handle h, QVector<QStringList>& righe) {
    R r;
    QString ik, pk;
    VmxBOF(h, 1);
    while (VmxGet(h, 1, 2, QString(), ik, pk, r) == vmx::VMX_OK)
        if (!r.telefono.isEmpty() || !r.telefono2.isEmpty())
            righe.push_back({r.nominativo, r.telefono, r.telefono2, r.citta, r.indirizzo, r.fax});
}
} // namespace

QVector<QStringList> elenco_rubrica(bool fornitori) {
    QVector<QStringList> righe;
    if (fornitori) {
        apri_ff();
        if (h_ff) leggi_rubrica<Fornitore>(h_ff, righe);
        chiudi_ff();
    } else {
        apri_pp();
        if (h_pp) leggi_rubrica<Persona>(h_pp, righe);
        chiudi_pp();
    }
    return righe;
}

bool colonna_componibile(int colonna) {
    return colonna == 1 || colonna == 2 || colonna == 5;
}
