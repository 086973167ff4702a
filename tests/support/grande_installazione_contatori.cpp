/*
 * Adds a meter table numbered just after the allocation tables, an individual item tied to it by
 * that number, and a reading in every unit. The units must already be on file, since each is read,
 * changed and written back.
 */
#include "grande_installazione_contatori.h"

#include "archivi.h"
#include "contesto.h"
#include "grande_installazione.h"

const char* const VOCE_CONTATORE_GRANDE_INSTALLAZIONE = "ACQUA A CONTATORE";

bool contatori_grande_installazione(const Condominio& c, const OpzioniGrandeInstallazione& o) {
    if (!o.contatori) return true;
    // With 20 allocation tables the meter is number 21, key "021".
    const int numero = o.tabelle + 1;
    const QString chiave = QStringLiteral("%1").arg(numero, 3, 10, QChar('0'));
    Tabella t;
    t.descrizione = "ACQUA";
    t.tipo = TABELLA_CONTATORE;
    if (VmxPut(h_tab, chiave, t, 0) != 0) return false;
    // A copy is changed and stored, so the assignment leaves `rec_condo` itself alone.
    Condominio registro = rec_condo;
    registro.ultima_tabella = std::int16_t(numero);
    if (VmxPut(h_condo, codice_condominio, registro, 0) != 0) return false;

    VoceSpesa v;
    v.descrizione = VOCE_CONTATORE_GRANDE_INSTALLAZIONE;
    v.categoria = "Ordinarie";
    v.categoria_descrizione = v.categoria.leftJustified(30) + v.descrizione;
    v.tabella = std::int16_t(numero);
    v.tipo = VOCE_INDIVIDUALE;
    v.percentuale_proprietario = 100;
    if (VmxPut(h_spe, v.descrizione, v, 0) != 0) return false;

    // Readings of a few hundred cubic metres, varied from unit to unit.
    for (int b = 1; b <= c.numero_edifici; ++b)
        for (int u = 1; u <= c.unita_per_edificio[b]; ++u) {
            // Two digits of building and three of unit: "01002" is unit 2 of building 1.
            const QString k = QStringLiteral("%1%2").arg(b, 2, 10, QChar('0')).arg(u, 3, 10, QChar('0'));
            Unita un;
            if (VmxGetEsatto(h_edi, 0, k, un) != 0) return false;
            // Readings lie between 100 and 499; unit 1 of building 1 has 138.
            un.valori_tabelle[std::size_t(numero)] = 100 + (u * 37 + b) % 400;
            if (VmxPut(h_edi, k, un, 2) != 0) return false;
        }
    return true;
}
