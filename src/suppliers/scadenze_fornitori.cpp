/*
 * Writes manual dues to the "sf" archive and reads a supplier's records back as open dues or as an
 * account. Both readings go through scorri_fornitore, which walks the supplier-and-date index and
 * lets the callback stop it. A new due is checked in full before the archive is opened, then
 * written with its number in one action.
 */
#include "scadenze_fornitori.h"

#include "archivi.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "contatori.h"
#include "contesto.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "formato.h"

EsitoScadenza registra_scadenza_fornitore(const QString& fornitore, const DatiScadenza& dati,
                                          QString* chiave) {
    if (fornitore.isEmpty()) return EsitoScadenza::NessunFornitore;
    if (!verifica_importo(dati.importo)) return EsitoScadenza::Rifiutato;
    if (importo_nullo(dati.importo)) return EsitoScadenza::NessunImporto;
    QString data = dati.data;
    if (!data_valida(data) || !data_in_gestione(data)) return EsitoScadenza::DataRifiutata;
    if (dati.descrizione.isEmpty()) return EsitoScadenza::DescrizioneVuota;
    if (!verifica_testo(dati.descrizione)) return EsitoScadenza::Rifiutato;
    if (!verifica_fornitore(fornitore)) return EsitoScadenza::Rifiutato;

    ArchivioAperto sf(h_sf, apri_sf, chiudi_sf);
    if (!sf.ok()) return EsitoScadenza::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoScadenza::Fallito;
    // The number is taken inside the action, so that it is not used up when the due is not
    // written.
    const QString k = prossimo_numero("sf", 8109);
    if (k.isEmpty()) return EsitoScadenza::Fallito;
    rec_sf_w = ScadenzaFornitore{};
    rec_sf_w.data = data_in_aaaammgg(data);
    rec_sf_w.fornitore = fornitore;
    // The key scorri_fornitore walks on: without it the due would not be found under its supplier.
    rec_sf_w.fornitore_data = fornitore + rec_sf_w.data;
    rec_sf_w.descrizione = dati.descrizione.left(40);
    rec_sf_w.avere = dati.importo;
    rec_sf_w.tipo = SF_RATA_MANUALE;
    VmxPut(h_sf, k, rec_sf_w, 1);
    errore_archivi(4, 26, 8120);
    if (!azione.concludi()) return EsitoScadenza::Fallito;
    if (chiave) *chiave = k;
    return EsitoScadenza::Fatto;
}

bool scadenza_aperta(const ScadenzaFornitore& s) {
    return s.pagata == 0 && s.avere != 0;
}

void scorri_fornitore(const QString& fornitore,
                      const std::function<bool(const QString&, const ScadenzaFornitore&)>& per_ogni) {
    ArchivioAperto sf(h_sf, apri_sf, chiudi_sf);
    if (!sf.ok() || fornitore.isEmpty()) return;
    // `ci` receives the index key, tested against the supplier's code to end the walk; `cp`
    // receives the record's own key, passed to the callback.
    QString ci, cp;
    ScadenzaFornitore s;
    // From the supplier's first key: the index is its code followed by the date.
    for (auto st = VmxGet(h_sf, 3, 0, fornitore, ci, cp, s); st == vmx::VMX_OK && ci.startsWith(fornitore);
         st = VmxGet(h_sf, 3, 2, QString(), ci, cp, s))
        if (!per_ogni(cp, s)) break;
    stato_archivi = vmx::VMX_OK;
}

QVector<ScadenzaAperta> scadenze_aperte(const QString& fornitore) {
    QVector<ScadenzaAperta> elenco;
    scorri_fornitore(fornitore, [&](const QString& k, const ScadenzaFornitore& s) {
        if (scadenza_aperta(s)) elenco.push_back({k, s});
        return true;
    });
    return elenco;
}

QString riga_scadenza(const ScadenzaAperta& s) {
    QString riga =
        aaaammgg_in_data(s.scadenza.data) + " " + s.scadenza.descrizione.leftJustified(40, ' ', true);
    accoda_a_destra(riga, formatta(s.scadenza.avere, flag_euro == 1 ? "#,###,##0.00" : "###,###,###"), 11);
    // The key starts after 10 + 1 + 40 + 11 + 30 = 92 characters, as long as the amount fits its
    // 11.
    return riga + QString(30, ' ') + s.chiave;
}

ContoFornitore conto_fornitore(const QString& fornitore, const QString& fino_a) {
    ContoFornitore conto;
    scorri_fornitore(fornitore, [&](const QString&, const ScadenzaFornitore& s) {
        // Records come in date order, so the first one past the limit ends the walk; "yyyymmdd"
        // texts compare like dates.
        if (!fino_a.isEmpty() && s.data > fino_a) return false;
        conto.righe.push_back({s.data, s.descrizione, s.dare, s.avere});
        // Dues of 250 and payments of 100 give -150: a negative balance is still owed to the
        // supplier.
        conto.saldo += Valuta::da_double(s.dare) - Valuta::da_double(s.avere);
        return true;
    });
    return conto;
}
