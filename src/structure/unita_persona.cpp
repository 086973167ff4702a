/*
 * Finds the units that name a person by reading every unit of the condominium by key and testing
 * its role fields. Lines follow building and unit numbers, not the sort key.
 */
#include "unita_persona.h"

#include "archivi.h"
#include "riga_unita.h"
#include "unita.h"

bool unita_nomina_persona(const Unita& u, const QString& codice) {
    // Unused role fields can be empty, so an empty code would otherwise match units that name
    // nobody.
    if (codice.isEmpty()) return false;
    if (u.proprietario == codice || u.inquilino == codice || u.nuovo_inquilino == codice ||
        u.nuovo_proprietario == codice)
        return true;
    // Co-owners are looked for in positions 1 to 50; position 0 is not examined.
    for (int i = 1; i <= 50; ++i)
        if (u.comproprietari[i] == codice) return true;
    return false;
}

QStringList unita_della_persona(const QString& codice) {
    QStringList righe;
    apri_edi();
    if (stato_archivi != vmx::VMX_OK) return righe;
    const bool super = rec_condo.supercondominio == 1;
    const int edifici = std::clamp<int>(rec_condo.numero_edifici, 0, 99);
    for (int b = 1; b <= edifici; ++b) {
        for (int n = 1; n <= rec_condo.unita_per_edificio[b]; ++n) {
            const QString chiave = chiave_unita(codice_edificio(b), n);
            Unita u;
            if (VmxGetEsatto(h_edi, 0, chiave, u) != vmx::VMX_OK) continue;
            if (!unita_nomina_persona(u, codice)) continue;
            const QString riga = super ? riga_unita(u, rec_condo.nomi_edifici[b]) : riga_unita(u);
            righe << riga + QString(30, QLatin1Char(' ')) + chiave;
        }
    }
    chiudi_edi();
    return righe;
}
