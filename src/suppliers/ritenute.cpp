/*
 * Computes the withholding tax, then adds, lists and deletes registrations in the register. Adding
 * checks the input and computes the tax before opening the register; the counter and the record
 * are then written inside one AzioneAtomica, which counts only once concludi succeeds.
 * righe_ritenute ends each line with the registration's key, the value annulla_ritenuta needs to
 * delete it.
 */
#include "ritenute.h"

#include "archivi.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "contatori.h"
#include "contesto.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "formato.h"
#include "utente.h"

CalcoloRitenuta arrotonda_ritenuta(double imponibile, double non_soggetto, double aliquota, int valuta) {
    CalcoloRitenuta c;
    // In euro, 20% of 1234.56 is 246.912, rounded to 246.91; in lire, 20% of 123457 is 24691.4,
    // rounded to 24691.
    const Valuta x = Valuta::da_double(aliquota * imponibile / 100);
    c.ritenuta = x.arrotonda_meta_su(valuta == VALUTA_EURO ? 2 : 0);
    // Uses the rounded tax, so tax and amount paid add up to the gross: with 100 not subject, 100
    // + 1234.56 - 246.91 = 1087.65.
    c.corrisposto = (non_soggetto + imponibile) - c.ritenuta.in_double();
    return c;
}

bool verifica_dati_ritenuta(const DatiRitenuta& dati) {
    const int cifre = flag_euro == VALUTA_EURO ? 6 : 9;
    // The first refusal ends the checks, so the user gets one message at a time.
    for (double importo : {dati.imponibile, dati.non_soggetto})
        if (!verifica_importo(importo, cifre)) return false;
    if (dati.imponibile < 0 || dati.non_soggetto < 0) {
        beep();
        messaggio(IMPORTO_NON_VALIDO, 48, QStringLiteral("Errore"));
        return false;
    }
    if (!verifica_testo(dati.causale)) return false;
    if (numero_ammesso(dati.aliquota, 0, 99.99, 2)) return true;
    beep();
    messaggio(QStringLiteral("L'aliquota inserita non è valida"), 48, QStringLiteral("Errore"));
    return false;
}

EsitoRitenuta registra_ritenuta(const QString& fornitore, const DatiRitenuta& dati, QString* chiave) {
    // An empty supplier skips the checks so that it ends as Niente below, without any message.
    if (!fornitore.isEmpty() && !verifica_dati_ritenuta(dati)) return EsitoRitenuta::Rifiutata;
    const CalcoloRitenuta c =
        arrotonda_ritenuta(dati.imponibile, dati.non_soggetto, dati.aliquota, flag_euro);
    if (fornitore.isEmpty() || importo_nullo(c.corrisposto) || c.ritenuta == Valuta())
        return EsitoRitenuta::Niente;
    // A local copy goes through the date check, and that copy is what is converted and stored
    // afterwards.
    QString data = dati.data;
    if (!data_valida(data)) return EsitoRitenuta::DataRifiutata;
    if (!verifica_fornitore(fornitore)) return EsitoRitenuta::Rifiutata;

    ArchivioAperto mra(h_mra, apri_mra, chiudi_mra);
    if (!mra.ok()) return EsitoRitenuta::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoRitenuta::Fallito;
    // rec_mra_w is a shared buffer: clearing it keeps values of an earlier registration out of
    // this one.
    rec_mra_w = Ritenuta{};
    rec_mra_w.data = data_in_aaaammgg(data);
    rec_mra_w.fornitore = fornitore;
    // Supplier code followed by "yyyymmdd", so that a supplier's registrations sort by date.
    rec_mra_w.fornitore_data = fornitore + rec_mra_w.data;
    rec_mra_w.imponibile = dati.imponibile;
    rec_mra_w.non_soggetto = dati.non_soggetto;
    rec_mra_w.aliquota = dati.aliquota;
    rec_mra_w.ritenuta = c.ritenuta.in_double();
    rec_mra_w.corrisposto = c.corrisposto;
    rec_mra_w.causale = dati.causale.left(30);
    QString k;
    // A number already in the register is passed over, as "conto" does for its codes.
    for (int tentativi = 0; tentativi < 1000; ++tentativi) {
        k = prossimo_numero_ritenuta(8109);
        if (k.isEmpty()) return EsitoRitenuta::Fallito;
        // Only a duplicate key asks for another number; success and other failures both leave the
        // loop, and errore_archivi deals with the outcome.
        if (VmxPut(h_mra, k, rec_mra_w, 1) != vmx::VMX_CHIAVE_ESISTENTE) break;
    }
    errore_archivi(4, 28, 8852);
    if (!azione.concludi()) return EsitoRitenuta::Fallito;
    // Set only after the action is concluded, so a caller never receives the key of a registration
    // that was not kept.
    if (chiave) *chiave = k;
    return EsitoRitenuta::Fatto;
}

QStringList righe_ritenute(const QString& dal) {
    QStringList righe;
    ArchivioAperto mra(h_mra, apri_mra, chiudi_mra);
    ArchivioAperto ff(h_ff, apri_ff, chiudi_ff);
    if (!mra.ok()) return righe;
    const QString formato = flag_euro == 1 ? "###,##0.00" : "###,###,##0";
    QString ci, cp;
    Ritenuta r;
    for (auto st = VmxGet(h_mra, 1, 0, dal, ci, cp, r); st == vmx::VMX_OK;
         st = VmxGet(h_mra, 1, 2, QString(), ci, cp, r)) {
        Fornitore f;
        if (!ff.ok() || VmxGetEsatto(h_ff, 0, r.fornitore, f) != vmx::VMX_OK) f = Fornitore{};
        QString riga = aaaammgg_in_data(r.data) + " " + f.nominativo.leftJustified(30, ' ', true);
        accoda_a_destra(riga, formatta(r.ritenuta, formato), 13);
        // The key follows 10 + 1 + 30 + 13 + 30 = 84 characters; code that takes it from the line
        // depends on these widths.
        righe << riga + QString(30, ' ') + cp;
    }
    stato_archivi = vmx::VMX_OK;
    return righe;
}

EsitoRitenuta annulla_ritenuta(const QString& chiave) {
    if (chiave.isEmpty()) return EsitoRitenuta::NonTrovata;
    ArchivioAperto mra(h_mra, apri_mra, chiudi_mra);
    if (!mra.ok()) return EsitoRitenuta::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoRitenuta::Fallito;
    Ritenuta r;
    // A registration already gone is told apart from a read failure through stato_archivi, so no
    // other archive call may come between.
    if (VmxGetEsatto(h_mra, 0, chiave, r) != vmx::VMX_OK)
        return stato_archivi == vmx::VMX_NON_TROVATO ? EsitoRitenuta::NonTrovata : EsitoRitenuta::Fallito;
    VmxDelete(h_mra, chiave);
    errore_archivi(6, 28, 8539);
    return azione.concludi() ? EsitoRitenuta::Fatto : EsitoRitenuta::Fallito;
}
