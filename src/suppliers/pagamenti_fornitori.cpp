/*
 * Registers supplier payments in full or in part, from cash, an account or a fund. Both procedures
 * check the typed data first, open the files, start an atomic action and only then read the dues
 * again, since another workstation may have changed them after the window listed them. A payment
 * in full marks each due and adds a payment record for it, then posts the total to the account or
 * fund; a partial one posts first and writes its single record last. Each return before concludi
 * gives up the whole action, so a new step must leave the same way when it fails.
 */
#include "pagamenti_fornitori.h"

#include "archivi.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "cassa.h"
#include "contatori.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "scadenze_fornitori.h"

namespace pagamenti_fornitori_cpp {

// The checks that both windows make in this order after their own first ones.
EsitoPagamento controlla_dati(const DatiPagamento& d) {
    // Checked on a copy, so the caller's date stays as typed. The first check that fails decides
    // the answer: an account payment with neither account nor description gives NessunConto, not
    // DescrizioneVuota.
    QString data = d.data;
    if (!data_valida(data)) return EsitoPagamento::DataRifiutata;
    if (d.fonte == FontePagamento::Conto && d.conto.isEmpty()) return EsitoPagamento::NessunConto;
    // Reached only with a code present, so a missing account and an unregistered one get different
    // answers.
    if (d.fonte == FontePagamento::Conto && !verifica_conto(d.conto))
        return EsitoPagamento::ContoNonRegistrato;
    if (d.fonte == FontePagamento::Fondo && d.fondo.isEmpty()) return EsitoPagamento::NessunFondo;
    if (d.descrizione.isEmpty()) return EsitoPagamento::DescrizioneVuota;
    if (!verifica_testo(d.descrizione)) return EsitoPagamento::TestoNonValido;
    return EsitoPagamento::Fatto;
}

// The files every payment touches, open across its action.
struct FilePagamento {
    // The seven files are opened whatever the source; ok() then asks only for those the source
    // needs, so a fund file that does not open does not stop a cash payment.
    ArchivioAperto cas{h_cas, apri_cas, chiudi_cas};
    ArchivioAperto mca{h_mca, apri_mca, chiudi_mca};
    ArchivioAperto sf{h_sf, apri_sf, chiudi_sf};
    ArchivioAperto mcc{h_mcc, apri_mcc, chiudi_mcc};
    ArchivioAperto cc{h_cc, apri_cc, chiudi_cc};
    ArchivioAperto mfo{h_mfo, apri_mfo, chiudi_mfo};
    ArchivioAperto fon{h_fon, apri_fon, chiudi_fon};
    bool ok(FontePagamento f) const {
        // The cash files are required for a fund payment too.
        if (!cas.ok() || !mca.ok() || !sf.ok()) return false;
        if (f == FontePagamento::Conto) return mcc.ok() && cc.ok();
        if (f == FontePagamento::Fondo) return mfo.ok() && fon.ok();
        return true;
    }
};

// The due of this key when it is still an open due of the supplier.
bool scadenza_ancora_aperta(const QString& fornitore, const QString& chiave, ScadenzaFornitore& s) {
    // False has two meanings, a due that can no longer be paid or a file failure. Callers must ask
    // errori_archivi_sospesi() straight afterwards to tell them apart.
    if (VmxGetEsatto(h_sf, 0, chiave, s) != vmx::VMX_OK) {
        // Gone is an answer; anything else is a failure that ends the action.
        if (stato_archivi != vmx::VMX_NON_TROVATO) errore_archivi(5, 26, 8200);
        return false;
    }
    // The supplier is compared as well, so a key that now belongs to another supplier's due is not
    // paid.
    return s.fornitore == fornitore && scadenza_aperta(s);
}

ScadenzaFornitore record_pagamento(const QString& data, const QString& fornitore,
                                   const QString& fornitore_data, const QString& descrizione, double importo,
                                   double scadenza) {
    ScadenzaFornitore p;
    p.data = data;
    p.fornitore = fornitore;
    p.fornitore_data = fornitore_data;
    // Cut to 40 characters: in a payment in full "Pagamento " takes 10 of them, leaving 30 for the
    // description of the due.
    p.descrizione = descrizione.left(40);
    // The payment goes in dare, while the amount of a due is read from avere.
    p.dare = importo;
    p.data_pagamento = data;
    p.pagata = 1;
    p.tipo = SF_PAGAMENTO;
    // Links the payment to its due through the key as a number: key "15" is stored as 15.
    p.scadenza_pagata = scadenza;
    return p;
}
} // namespace pagamenti_fornitori_cpp

EsitoPagamentoFornitore registra_pagamento_fornitore(const QString& fornitore, const QStringList& scadenze,
                                                     Valuta totale_scelto, const DatiPagamento& dati) {
    using namespace pagamenti_fornitori_cpp;
    EsitoPagamentoFornitore r;
    if (fornitore.isEmpty()) return r.esito = EsitoPagamento::NessunFornitore, r;
    // `totale_scelto` serves only for this test. If the window shows 300 for dues of 100 and 200
    // and the second is paid meanwhile elsewhere, 100 is posted.
    if (totale_scelto == Valuta() || scadenze.isEmpty()) return r.esito = EsitoPagamento::NienteDaPagare, r;
    if ((r.esito = controlla_dati(dati)) != EsitoPagamento::Fatto) return r;
    // From here each early return means failure unless another result is set. `pagate` and
    // `totale` may then already hold dues whose writes were given up, so they count only with
    // Fatto.
    r.esito = EsitoPagamento::Fallito;

    FilePagamento file;
    if (!file.ok(dati.fonte)) return r;
    // The payment records take this converted date; the movement procedures are given the date as
    // typed.
    const QString data = data_in_aaaammgg(dati.data);
    AzioneAtomica azione;
    if (!azione.iniziata()) return r;
    for (const QString& k : scadenze) {
        ScadenzaFornitore s;
        if (!scadenza_ancora_aperta(fornitore, k, s)) {
            // A file failure ends everything, while a due no longer open is only noted and the
            // others go on.
            if (errori_archivi_sospesi()) return r;
            r.saltate << k;
            continue;
        }
        rec_sf = s;
        // The write buffer starts as a copy of the due just read, so only the paid mark changes in
        // the rewrite.
        copia_rec_sf();
        rec_sf_w.pagata = 1;
        VmxPut(h_sf, k, rec_sf_w, 2);
        errore_archivi(4, 26, 8201);
        if (stato_archivi != vmx::VMX_OK) return r;
        const QString k_sf = prossimo_numero("sf", 8109);
        if (k_sf.isEmpty()) return r;
        // Replaces the whole write buffer, which still held the due; that is why the amount and
        // description come from the local copy `s`.
        rec_sf_w = record_pagamento(data, s.fornitore, s.fornitore_data, "Pagamento " + s.descrizione,
                                    s.avere, k.toDouble());
        VmxPut(h_sf, k_sf, rec_sf_w, 1);
        errore_archivi(4, 26, 8120);
        if (stato_archivi != vmx::VMX_OK) return r;
        // Account payments pass through the cash book too, one movement per due: three dues of
        // 100, 50 and 25 paid through an account make three cash movements and one bank movement
        // of 175.
        if (dati.fonte != FontePagamento::Fondo) {
            const QString k_mca = prossimo_numero("mca", 8105);
            if (k_mca.isEmpty() ||
                registra_movimento_cassa(dati.data, dati.descrizione, 0, s.avere, k_mca).isEmpty())
                return r;
        }
        r.pagate << k;
        r.totale += Valuta::da_double(s.avere);
    }
    // Every due was passed over, so nothing has been written and there is no total to post.
    if (r.pagate.isEmpty()) {
        r.esito = EsitoPagamento::ScadenzaNonAperta;
        return r;
    }
    const double totale = r.totale.in_double();
    if (dati.fonte == FontePagamento::Conto) {
        const QString k_mcc = prossimo_numero("mcc", 8008);
        if (k_mcc.isEmpty() ||
            registra_movimento_conto(dati.conto, dati.data, dati.descrizione.trimmed(), 0, totale, k_mcc)
                .isEmpty())
            return r;
    } else if (dati.fonte == FontePagamento::Fondo) {
        if (registra_fondo(dati.fondo, dati.data, dati.descrizione, totale).isEmpty()) return r;
    }
    // The only place where the result becomes Fatto: until the action is concluded nothing counts
    // as paid.
    if (azione.concludi()) r.esito = EsitoPagamento::Fatto;
    return r;
}

EsitoPagamento controlla_importo_pagamento(double importo) {
    // The range comes first, so that only an amount the field admits is converted; then 0 gives
    // NessunImporto and -5 gives ImportoNegativo.
    if (!importo_ammesso(importo)) return EsitoPagamento::ImportoNonValido;
    const Valuta v = Valuta::da_double(importo);
    if (v == Valuta()) return EsitoPagamento::NessunImporto;
    return v < Valuta() ? EsitoPagamento::ImportoNegativo : EsitoPagamento::Fatto;
}

EsitoPagamento registra_pagamento_parziale(const QString& fornitore, const QString& scadenza, double importo,
                                           const DatiPagamento& dati, QString* chiave) {
    using namespace pagamenti_fornitori_cpp;
    if (fornitore.isEmpty()) return EsitoPagamento::NessunFornitore;
    if (const EsitoPagamento e = controlla_importo_pagamento(importo); e != EsitoPagamento::Fatto) return e;
    const EsitoPagamento controllo = controlla_dati(dati);
    if (controllo != EsitoPagamento::Fatto) return controllo;
    // Tested last, so a wrong amount, date or description is reported before a missing due.
    if (scadenza.isEmpty()) return EsitoPagamento::NessunaScadenza;

    FilePagamento file;
    if (!file.ok(dati.fonte)) return EsitoPagamento::Fallito;
    const QString data = data_in_aaaammgg(dati.data);
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoPagamento::Fallito;
    ScadenzaFornitore s;
    // The due is read only to make sure it is still open; it is not rewritten, so further part
    // payments can follow.
    if (!scadenza_ancora_aperta(fornitore, scadenza, s))
        return errori_archivi_sospesi() ? EsitoPagamento::Fallito : EsitoPagamento::ScadenzaNonAperta;
    QString k_mca = prossimo_numero("mca", 8105);
    if (k_mca.isEmpty()) return EsitoPagamento::Fallito;
    QString k_mcc = prossimo_numero("mcc", 8008);
    if (k_mcc.isEmpty()) return EsitoPagamento::Fallito;
    const QString k_sf = prossimo_numero("sf", 8109);
    if (k_sf.isEmpty()) return EsitoPagamento::Fallito;
    // The postings first: the record keeps the keys their movements landed under.
    if (dati.fonte != FontePagamento::Fondo) {
        // The key returned replaces the number proposed, since the movement may land under another
        // one.
        k_mca = registra_movimento_cassa(dati.data, dati.descrizione, 0, importo, k_mca);
        if (k_mca.isEmpty()) return EsitoPagamento::Fallito;
    }
    if (dati.fonte == FontePagamento::Conto) {
        k_mcc =
            registra_movimento_conto(dati.conto, dati.data, dati.descrizione.trimmed(), 0, importo, k_mcc);
        if (k_mcc.isEmpty()) return EsitoPagamento::Fallito;
    } else {
        // No bank movement was made, so the record must not name one: the number taken above is
        // dropped.
        k_mcc.clear();
    }
    if (dati.fonte == FontePagamento::Fondo &&
        registra_fondo(dati.fondo, dati.data, dati.descrizione, importo).isEmpty())
        return EsitoPagamento::Fallito;
    // The supplier and date key is built from the date of this payment, whereas a payment in full
    // copies that of the due.
    rec_sf_w =
        record_pagamento(data, fornitore, fornitore + data, dati.descrizione, importo, scadenza.toDouble());
    rec_sf_w.movimento_cassa = k_mca;
    rec_sf_w.movimento_conto = k_mcc;
    rec_sf_w.parziale = 1;
    VmxPut(h_sf, k_sf, rec_sf_w, 1);
    errore_archivi(4, 26, 8120);
    if (!azione.concludi()) return EsitoPagamento::Fallito;
    // Set only after the action is concluded, so a key handed back belongs to a record that was
    // written.
    if (chiave) *chiave = k_sf;
    return EsitoPagamento::Fatto;
}
