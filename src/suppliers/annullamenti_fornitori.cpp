/*
 * Records a supplier's previous balance, lists the records that can be cancelled and cancels them.
 * The lists and the cancellations share the same tests (scadenza_da_annullare, pagamento_intero,
 * pagamento_parziale): a row is chosen by the key at its end, and the record is read again and
 * tested again inside the action before anything is deleted. Each writing procedure opens its
 * files, begins an AzioneAtomica and reports success only if concludi succeeds. Failures travel
 * through the shared stato_archivi, so the order in which it is set and read matters.
 */
#include "annullamenti_fornitori.h"

#include "archivi.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "cassa.h"
#include "contatori.h"
#include "contesto.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "formato.h"
#include "scadenze_fornitori.h"

// ------------------------------------------------------------ previous balance

namespace annullamenti_fornitori_cpp {
// The callback's result says whether to go on, so the scan ends at the first match. Going on would
// let the next record set trovato back to false.
bool saldo_in_archivio(const QString& fornitore) {
    bool trovato = false;
    scorri_fornitore(fornitore, [&](const QString&, const ScadenzaFornitore& s) {
        trovato = s.fornitore == fornitore && s.tipo == SF_SALDO_PRECEDENTE;
        return !trovato;
    });
    return trovato;
}

QString importo_riga(double valore) {
    return formatta(valore, flag_euro == 1 ? "###,##0.00" : "###,###,###");
}
// An amount in its 12-character column, 12 blanks at 0; a longer figure stays whole.
void colonna_importo(QString& riga, double valore) {
    if (valore == 0)
        riga += QString(12, ' ');
    else
        accoda_a_destra(riga, importo_riga(valore), 12);
}
// A date of ten characters, a blank and the description cut or padded to 41 make 52 characters, so
// the amounts begin at the same place in each row.
QString inizio_riga(const ScadenzaFornitore& s) {
    return aaaammgg_in_data(s.data) + " " + s.descrizione.leftJustified(41, ' ', true);
}

// Shared by both payment lists, which differ only in the test passed as scelta. Returning true for
// a record that is passed over keeps the scan going.
template <class Scelta> QStringList righe_pagamenti(const QString& fornitore, Scelta&& scelta) {
    QStringList righe;
    scorri_fornitore(fornitore, [&](const QString& k, const ScadenzaFornitore& s) {
        if (!scelta(s)) return true;
        QString riga = inizio_riga(s);
        // The amount is shown without its sign. A usual row has 52 + 12 + 10 + 8 = 82 characters,
        // the last eight being the key.
        accoda_a_destra(riga, importo_riga(std::abs(s.dare)), 12);
        righe << riga + QString(10, ' ') + k;
        return true;
    });
    return righe;
}
} // namespace annullamenti_fornitori_cpp
using namespace annullamenti_fornitori_cpp;

bool saldo_precedente_registrato(const QString& fornitore) {
    return saldo_in_archivio(fornitore);
}

EsitoSaldoPrecedente registra_saldo_precedente_fornitore(const QString& fornitore, const DatiSaldoPrecedente& dati,
                                                         bool anche_se_registrato, QString* chiave) {
    // All the checks on the input come before the file is opened and the action begins, so a
    // refusal has nothing to undo.
    if (fornitore.isEmpty()) return EsitoSaldoPrecedente::NessunFornitore;
    if (!verifica_importo(dati.importo)) return EsitoSaldoPrecedente::Rifiutato;
    if (importo_nullo(dati.importo)) return EsitoSaldoPrecedente::NessunImporto;
    QString data = dati.data;
    if (!data_valida(data) || !data_in_gestione(data)) return EsitoSaldoPrecedente::DataRifiutata;
    if (dati.descrizione.isEmpty()) return EsitoSaldoPrecedente::DescrizioneVuota;
    if (!verifica_testo(dati.descrizione)) return EsitoSaldoPrecedente::Rifiutato;
    if (!verifica_fornitore(fornitore)) return EsitoSaldoPrecedente::Rifiutato;

    ArchivioAperto sf(h_sf, apri_sf, chiudi_sf);
    if (!sf.ok()) return EsitoSaldoPrecedente::Fallito;
    // Declared after sf, so on every return the action is destroyed first and the file is closed
    // after it. The returns below that skip concludi depend on this order.
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoSaldoPrecedente::Fallito;
    if (!anche_se_registrato && saldo_in_archivio(fornitore)) return EsitoSaldoPrecedente::GiaRegistrato;
    // An empty key means that no number could be had, and it ends the procedure before the record
    // is built.
    const QString k = prossimo_numero("sf", 8109);
    if (k.isEmpty()) return EsitoSaldoPrecedente::Fallito;
    rec_sf_w = ScadenzaFornitore{};
    rec_sf_w.data = data_in_aaaammgg(data);
    rec_sf_w.fornitore = fornitore;
    // Supplier code and reversed date in one string: 00012 and 31/12/2024 give 0001220241231, so
    // one supplier's records sort by date.
    rec_sf_w.fornitore_data = fornitore + rec_sf_w.data;
    rec_sf_w.descrizione = dati.descrizione.left(40);
    // The sign picks the side and is then dropped: 150 is stored as dare 150 and avere 0, -150 as
    // dare 0 and avere 150.
    rec_sf_w.dare = dati.importo > 0 ? dati.importo : 0;
    rec_sf_w.avere = dati.importo < 0 ? -dati.importo : 0;
    rec_sf_w.tipo = SF_SALDO_PRECEDENTE;
    VmxPut(h_sf, k, rec_sf_w, 1);
    errore_archivi(4, 26, 8120);
    if (!azione.concludi()) return EsitoSaldoPrecedente::Fallito;
    // The key is handed back only after concludi has succeeded; a caller that does not need it
    // passes null.
    if (chiave) *chiave = k;
    return EsitoSaldoPrecedente::Fatto;
}

// ------------------------------------------------------------ lists

bool scadenza_da_annullare(const ScadenzaFornitore& s) {
    // An unpaid record with avere 100 is listed. One with only dare 100 is listed if it is a
    // previous balance, and left out if it is a payment.
    return s.pagata == 0 && (s.avere != 0 || (s.tipo == SF_SALDO_PRECEDENTE && s.dare != 0));
}
bool pagamento_intero(const ScadenzaFornitore& s) {
    // scadenza_pagata must be above 0 because annulla_pagamento uses it to find the due that was
    // settled.
    return s.dare != 0 && s.parziale == 0 && s.tipo == SF_PAGAMENTO && s.scadenza_pagata > 0;
}
bool pagamento_parziale(const ScadenzaFornitore& s) {
    // parziale is 1 here and 0 in pagamento_intero, so no payment appears in both lists.
    return s.dare != 0 && s.parziale == 1;
}

QStringList elenca_scadenze_aperte_fornitore(const QString& fornitore) {
    QStringList righe;
    scorri_fornitore(fornitore, [&](const QString& k, const ScadenzaFornitore& s) {
        if (!scadenza_da_annullare(s)) return true;
        QString riga = inizio_riga(s);
        // Unlike the payment rows, a due has two amount columns, and the one at 0 is left blank to
        // keep the other in its place.
        colonna_importo(riga, s.dare);
        colonna_importo(riga, std::abs(s.avere));
        righe << riga + QString(10, ' ') + k;
        return true;
    });
    return righe;
}
QStringList elenca_pagamenti(const QString& fornitore) {
    return righe_pagamenti(fornitore, pagamento_intero);
}
QStringList elenca_pagamenti_parziali(const QString& fornitore) {
    return righe_pagamenti(fornitore, pagamento_parziale);
}
QString chiave_di_riga(const QString& riga) {
    // Counted from the end, so an amount wider than its column, which shifts the rest of the row,
    // does no harm.
    return riga.right(8);
}

// ------------------------------------------------------------ cancellations

namespace annullamenti_fornitori_cpp {
// Reads the record of `chiave` inside the action; false when it is gone or not
// of the kind the window listed (another workstation changed it meanwhile).
bool rileggi(const QString& chiave, bool (*del_tipo)(const ScadenzaFornitore&), ScadenzaFornitore& s) {
    // No record can have such a key. The status is set to OK so that the callers answer NonTrovato
    // and not Fallito.
    if (chiave.size() != 8) {
        stato_archivi = vmx::VMX_OK;
        return false;
    }
    // The test of the kind runs only after a successful read, so it never judges an unfilled
    // record.
    const bool trovato = VmxGetEsatto(h_sf, 0, chiave, s) == vmx::VMX_OK && del_tipo(s);
    // A due that is there but cannot be read stays a failure (reported), not a missing due.
    if (stato_archivi == vmx::VMX_NON_TROVATO) stato_archivi = vmx::VMX_OK;
    return trovato;
}
bool cancella(const QString& chiave) {
    VmxDelete(h_sf, chiave);
    errore_archivi(4, 26, 8290);
    // The outcome is read from the shared status, so no other archive call may come between the
    // deletion and this line.
    return stato_archivi == vmx::VMX_OK;
}
} // namespace annullamenti_fornitori_cpp

EsitoAnnullamentoFornitore annulla_scadenza_fornitore(const QString& chiave) {
    ArchivioAperto sf(h_sf, apri_sf, chiudi_sf);
    if (!sf.ok()) return EsitoAnnullamentoFornitore::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoAnnullamentoFornitore::Fallito;
    ScadenzaFornitore s;
    // After a false, an OK status means that the record is gone or has changed kind; any other
    // status is a real failure.
    if (!rileggi(chiave, scadenza_da_annullare, s))
        return stato_archivi == vmx::VMX_OK ? EsitoAnnullamentoFornitore::NonTrovato
                                            : EsitoAnnullamentoFornitore::Fallito;
    if (!cancella(chiave)) return EsitoAnnullamentoFornitore::Fallito;
    return azione.concludi() ? EsitoAnnullamentoFornitore::Fatto : EsitoAnnullamentoFornitore::Fallito;
}

EsitoAnnullamentoFornitore annulla_pagamento(const QString& chiave) {
    ArchivioAperto sf(h_sf, apri_sf, chiudi_sf);
    if (!sf.ok()) return EsitoAnnullamentoFornitore::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoAnnullamentoFornitore::Fallito;
    ScadenzaFornitore pagamento;
    if (!rileggi(chiave, pagamento_intero, pagamento))
        return stato_archivi == vmx::VMX_OK ? EsitoAnnullamentoFornitore::NonTrovato
                                            : EsitoAnnullamentoFornitore::Fallito;
    // The payment goes first; its copy in memory still holds the number of the due to reopen.
    if (!cancella(chiave)) return EsitoAnnullamentoFornitore::Fallito;
    // The due's number is padded to the eight-digit form of the keys: 1234 becomes 00001234. The
    // cast makes it print as a whole number.
    const QString scadenza = QString::number(static_cast<qint64>(pagamento.scadenza_pagata)).rightJustified(8, '0');
    // A due deleted meanwhile: the payment goes all the same.
    if (VmxGetEsatto(h_sf, 0, scadenza, rec_sf) == vmx::VMX_OK) {
        // The due just read is carried over to rec_sf_w, so that the rewrite changes pagata and
        // leaves the other fields as they were.
        copia_rec_sf();
        rec_sf_w.pagata = 0;
        // The last argument is 2 for rewriting a record that exists, where the new balance above
        // is put with 1.
        VmxPut(h_sf, scadenza, rec_sf_w, 2);
        errore_archivi(4, 26, 8291);
        if (stato_archivi != vmx::VMX_OK) return EsitoAnnullamentoFornitore::Fallito;
    }
    // A missing due leaves its not-found status behind; it is cleared so that it does not pass for
    // a failure of the action.
    stato_archivi = vmx::VMX_OK;
    return azione.concludi() ? EsitoAnnullamentoFornitore::Fatto : EsitoAnnullamentoFornitore::Fallito;
}

EsitoAnnullamentoFornitore annulla_pagamento_parziale(const QString& chiave) {
    // Reversing the movements needs more files than sf. All five are opened before the action
    // begins, and one that fails to open stops everything while nothing has changed.
    ArchivioAperto sf(h_sf, apri_sf, chiudi_sf);
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc);
    ArchivioAperto mcc(h_mcc, apri_mcc, chiudi_mcc);
    ArchivioAperto mca(h_mca, apri_mca, chiudi_mca);
    ArchivioAperto cas(h_cas, apri_cas, chiudi_cas);
    if (!sf.ok() || !cc.ok() || !mcc.ok() || !mca.ok() || !cas.ok())
        return EsitoAnnullamentoFornitore::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoAnnullamentoFornitore::Fallito;
    ScadenzaFornitore pagamento;
    // A payment gone meanwhile follows no movement number: nothing is reversed.
    if (!rileggi(chiave, pagamento_parziale, pagamento))
        return stato_archivi == vmx::VMX_OK ? EsitoAnnullamentoFornitore::NonTrovato
                                            : EsitoAnnullamentoFornitore::Fallito;
    if (!cancella(chiave)) return EsitoAnnullamentoFornitore::Fallito;
    // Works from the copy read before the deletion. A false leaves without concludi, so the
    // payment is not cancelled without its movements.
    if (!storna_cassa(pagamento, {8502, 8503, 8504}, {8505, 8506, 8507}))
        return EsitoAnnullamentoFornitore::Fallito;
    return azione.concludi() ? EsitoAnnullamentoFornitore::Fatto : EsitoAnnullamentoFornitore::Fallito;
}
