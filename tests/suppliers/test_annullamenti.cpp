// A supplier's previous balance entered by hand and the cancellations of
// dues, payments in full and partial payments: the records and balances they
// leave, the lists they show, and the failures that leave nothing behind.

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "aiuti_tesoreria.h"
#include "annullamenti_fornitori.h"
#include "campo_data.h"
#include "campo_importo.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fornitori_prova.h"
#include "pagamenti_fornitori.h"
#include "scadenze_fornitori.h"

namespace test_annullamenti {
// Reads the record back from the file, so the checks do not depend on what the functions under
// test report.
ScadenzaFornitore sf_letto(const QString& chiave) {
    return record_di<ScadenzaFornitore>(nome_file_gestione("sf"), chiave);
}
bool sf_esiste(const QString& chiave) {
    return esiste_record(nome_file_gestione("sf"), chiave);
}
// The window is created without a parent, so the returned pointer owns it and destroys it at the
// end of the test. An unregistered key makes at() throw, which fails the test at once.
std::unique_ptr<QWidget> finestra(const char* chiave) {
    return std::unique_ptr<QWidget>(finestre_registrate().at(chiave)(nullptr));
}
// Date and description are the same for all payments, so the lists can be compared with fixed
// texts. The account matters to payments from an account and the fund to those from a fund; the
// others leave them empty.
DatiPagamento pagato_con(FontePagamento fonte, const QString& conto = {}, const QString& fondo = {}) {
    return {"15/03/2024", "Acconto", fonte, conto, fondo};
}
} // namespace test_annullamenti

using namespace test_annullamenti;

// Names the fixture's first two suppliers and first bank account. ALFA is also the first entry of
// the windows' supplier combo, which is why the tests select index 0 for it.
class AnnullamentiFornitori : public FornitoriTest {
protected:
    QString alfa() const { return forn.codici_fornitori[0]; }
    QString beta() const { return forn.codici_fornitori[1]; }
    QString conto() const { return forn.codici_conti[0]; }
};

// The sign of the typed amount chooses the side: 150 is stored as 150 in dare, -150 as 150 in
// avere, with the other side at zero. The stored figure is never negative.
TEST_F(AnnullamentiFornitori, SaldoPrecedenteSecondoIlSegno) {
    struct CasoSaldo {
        double importo;
        double dare, avere;
    } casi[] = {{150, 150, 0}, {-150, 0, 150}};
    for (const auto& c : casi) {
        QString k;
        // Both rounds use the same supplier: with the third argument true, the second balance is
        // registered although one is already there.
        ASSERT_EQ(registra_saldo_precedente_fornitore(beta(), {"01/01/2024", "Saldo", c.importo}, true, &k),
                  EsitoSaldoPrecedente::Fatto);
        const ScadenzaFornitore s = sf_letto(k);
        EXPECT_EQ(s.dare, c.dare);
        EXPECT_EQ(s.avere, c.avere);
        EXPECT_EQ(s.tipo, SF_SALDO_PRECEDENTE);
        EXPECT_EQ(s.pagata, 0);
        EXPECT_EQ(s.fornitore_data, beta() + "20240101");
        EXPECT_EQ(s.data_pagamento, "");
    }
    // Refusals in the window's order, nothing written.
    const std::int64_t n = conta_in("sf");
    // Every call has a single wrong value, so the outcome can come from that check alone: no
    // supplier, zero amount, a date in 2023, an empty description.
    EXPECT_EQ(registra_saldo_precedente_fornitore("", {"01/01/2024", "x", 5}, true),
              EsitoSaldoPrecedente::NessunFornitore);
    EXPECT_EQ(registra_saldo_precedente_fornitore(alfa(), {"01/01/2024", "x", 0}, true),
              EsitoSaldoPrecedente::NessunImporto);
    EXPECT_EQ(registra_saldo_precedente_fornitore(alfa(), {"01/01/2023", "x", 5}, true),
              EsitoSaldoPrecedente::DataRifiutata);
    EXPECT_EQ(registra_saldo_precedente_fornitore(alfa(), {"01/01/2024", "", 5}, true),
              EsitoSaldoPrecedente::DescrizioneVuota);
    // A failed write leaves neither the record nor the counter.
    const std::int32_t contatore = valore_contatore("sf");
    // Failing the second write leaves one already made. The record and the counter that numbers it
    // must be undone together, or the next key would not match what is in the file. The count
    // compared below was taken before the refusals, so it covers those too.
    vmx::VmxGuastoScrittura(2, 14);
    EXPECT_EQ(registra_saldo_precedente_fornitore(alfa(), {"01/01/2024", "x", 5}, true),
              EsitoSaldoPrecedente::Fallito);
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_EQ(conta_in("sf"), n);
    EXPECT_EQ(valore_contatore("sf"), contatore);
}

TEST_F(AnnullamentiFornitori, IlSecondoSaldoChiedeConferma) {
    // A balance the year-end carry-over wrote counts as well.
    ScadenzaFornitore riportato;
    // Written straight to the file, without the registration function. The type and the supplier
    // mark it as a previous balance, even though its amount is in avere.
    riportato.data = "20240101";
    riportato.fornitore = alfa();
    riportato.fornitore_data = alfa() + "20240101";
    riportato.descrizione = "Saldo riportato";
    riportato.avere = 80;
    riportato.tipo = SF_SALDO_PRECEDENTE;
    scrivi_record(nome_file_gestione("sf"), "00000090", riportato);
    EXPECT_TRUE(saldo_precedente_registrato(alfa()));
    EXPECT_FALSE(saldo_precedente_registrato(beta()));

    auto w = finestra("e14");
    auto* combo1 = figlio<QComboBox>(w.get(), "combo1");
    auto* text1 = figlio<campo_data>(w.get(), "text1");
    auto* text2 = figlio<QLineEdit>(w.get(), "text2");
    auto* text3 = figlio<campo_importo>(w.get(), "text3");
    // The window opens with date and description already filled in, so choosing a supplier and
    // typing an amount is enough.
    EXPECT_EQ(text1->testo(), "01/01/2024");
    EXPECT_EQ(text2->text(), "Saldo precedente gestione");
    scegli_voce(combo1, 0);
    text3->imposta_valore(150.0);
    const std::int64_t n = conta_in("sf");
    // Queues the reply to the next question: 7 is the NO, 6 further down the YES.
    u.risposte = {7};
    figlio<QPushButton>(w.get(), "command1")->click();
    ASSERT_EQ(
        u.testi(),
        QStringList{"Risulta già registrato il saldo della precedente gestione. Registrare lo stesso?"});
    EXPECT_EQ(u.messaggi[0].stile, 292);
    EXPECT_EQ(conta_in("sf"), n);
    EXPECT_EQ(text2->text(), "Saldo precedente gestione"); // the fields as they were
    EXPECT_EQ(text3->valore_double(), 150.0);

    // With a YES the balance is added beside the existing one. Description and amount are then
    // cleared, while the date is again the opening one.
    u.risposte = {6};
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(conta_in("sf"), n + 1);
    EXPECT_EQ(text2->text(), "");
    EXPECT_EQ(text3->valore_double(), 0.0);
    EXPECT_EQ(text1->testo(), "01/01/2024");
    // The next one without a description stops there.
    u.messaggi.clear();
    // The description was cleared by the registration just made. Its check comes before the search
    // for an existing balance, so the confirmation is not asked although ALFA already has
    // balances.
    text3->imposta_valore(10.0);
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stata inserita la descrizione"});
    EXPECT_EQ(conta_in("sf"), n + 1);
    // A typed name that is not exactly a listed one writes nothing.
    u.messaggi.clear();
    // The description is filled in again so that it is not what stops this click; "ALF" is just
    // the beginning of a listed name.
    text2->setText("Saldo");
    digita_voce(combo1, "ALF");
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(conta_in("sf"), n + 1);
}

TEST_F(AnnullamentiFornitori, ScadenzeAperteENeEliminaUna) {
    const QString due = scadenza_fornitore_prova(alfa(), 1000, "10/01/2024", "Fattura 1");
    QString saldo;
    ASSERT_EQ(registra_saldo_precedente_fornitore(alfa(), {"01/01/2024", "Saldo", 200}, true, &saldo),
              EsitoSaldoPrecedente::Fatto);
    // Paid in full right after, so it must drop out of the list of open dues.
    const QString pagata = scadenza_fornitore_prova(alfa(), 30, "11/01/2024");
    ASSERT_EQ(registra_pagamento_fornitore(alfa(), {pagata}, Valuta::intero(30),
                                           pagato_con(FontePagamento::Contanti))
                  .esito,
              EsitoPagamento::Fatto);
    QString acconto;
    // A partial payment leaves its due open, and the due goes on being listed.
    ASSERT_EQ(registra_pagamento_parziale(alfa(), due, 100, pagato_con(FontePagamento::Contanti), &acconto),
              EsitoPagamento::Fatto);
    scadenza_fornitore_prova(beta(), 70);

    // The positive balance under "Dare", the due under "Avere"; paid dues and payments never.
    const QStringList righe = elenca_scadenze_aperte_fornitore(alfa());
    ASSERT_EQ(righe.size(), 2);
    // Row layout: the date and a blank take 11 characters and the description 41, so the first
    // amount starts at position 52. The two amounts are 12 wide each, then come ten blanks and the
    // record key, which the windows read back from the row. The balance comes first because its
    // date is earlier, although it was registered after the due.
    EXPECT_EQ(righe[0], "01/01/2024 " + QString("Saldo").leftJustified(41) + "      200,00" +
                            QString(12, ' ') + QString(10, ' ') + saldo);
    // Shown at its full 1.000,00: the partial payment of 100 is not deducted here.
    EXPECT_EQ(righe[1], "10/01/2024 " + QString("Fattura 1").leftJustified(41) + QString(12, ' ') +
                            "    1.000,00" + QString(10, ' ') + due);

    auto w = finestra("e15");
    auto* lista = figlio<QListWidget>(w.get(), "List1");
    // Nothing is listed until a supplier is chosen.
    EXPECT_EQ(lista->count(), 0);
    scegli_voce(figlio<QComboBox>(w.get(), "combo1"), 0);
    ASSERT_EQ(righe_della_lista(lista), righe);
    lista->setCurrentRow(1);
    // A NO leaves the due in the file. The reply is used up by that question, and the second click
    // gets the test user's default, which confirms.
    u.risposte = {7};
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_TRUE(sf_esiste(due));
    EXPECT_EQ(u.testi(), QStringList{"Cancellare la scadenza selezionata?"});
    lista->setCurrentRow(1);
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_FALSE(sf_esiste(due));
    EXPECT_TRUE(sf_esiste(acconto)); // its partial payment stays
    // The list is reloaded after the deletion, leaving the balance alone; the surviving partial
    // payment does not appear in it.
    EXPECT_EQ(righe_della_lista(lista), righe.mid(0, 1));
    // Gone meanwhile: nothing happens.
    EXPECT_EQ(annulla_scadenza_fornitore(due), EsitoAnnullamentoFornitore::NonTrovato);
    // A payment is no due, whatever key is passed.
    EXPECT_EQ(annulla_scadenza_fornitore(acconto), EsitoAnnullamentoFornitore::NonTrovato);
    // The refusal also has to leave the payment in place.
    EXPECT_TRUE(sf_esiste(acconto));
}

TEST_F(AnnullamentiFornitori, PagamentoInteroAnnullatoRiapreLaScadenza) {
    // Two dues for the same supplier, one paid in full from the account and one in part in cash,
    // so both kinds of payment exist when the lists are read.
    const QString due = scadenza_fornitore_prova(alfa(), 300, "10/01/2024", "Fattura 7");
    const QString parz_due = scadenza_fornitore_prova(alfa(), 90);
    ASSERT_EQ(registra_pagamento_fornitore(alfa(), {due}, Valuta::intero(300),
                                           pagato_con(FontePagamento::Conto, conto()))
                  .esito,
              EsitoPagamento::Fatto);
    ASSERT_EQ(registra_pagamento_parziale(alfa(), parz_due, 10, pagato_con(FontePagamento::Contanti)),
              EsitoPagamento::Fatto);
    // Read after the payments, because the cancellation is expected to leave these figures as they
    // are.
    const double cassa = cassa_su_file().saldo, banca = conto_su_file(conto()).saldo;
    // Kept to compare with the due once it has been reopened.
    const QString data_pagamento = sf_letto(due).data_pagamento;

    // Each list holds only its own kind.
    const QStringList interi = elenca_pagamenti(alfa());
    ASSERT_EQ(interi.size(), 1);
    // The text is made of the word "Pagamento" and the description of the due, not the "Acconto"
    // passed with the payment. The date is that of the payment.
    EXPECT_TRUE(interi[0].startsWith("15/03/2024 Pagamento Fattura 7")) << interi[0].toStdString();
    // 52 is the date, the blank and the 41 characters of description; the amount takes the next
    // 12.
    EXPECT_EQ(interi[0].mid(52, 12), "      300,00");
    ASSERT_EQ(elenca_pagamenti_parziali(alfa()).size(), 1);
    EXPECT_EQ(elenca_pagamenti_parziali(alfa())[0].mid(52, 12), "       10,00");
    EXPECT_NE(chiave_di_riga(elenca_pagamenti_parziali(alfa())[0]), chiave_di_riga(interi[0]));

    auto w = finestra("e11");
    auto* lista = figlio<QListWidget>(w.get(), "List1");
    scegli_voce(figlio<QComboBox>(w.get(), "combo1"), 0);
    ASSERT_EQ(righe_della_lista(lista), interi);
    lista->setCurrentRow(0);
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Cancellare il pagamento selezionato?"});
    // It was ALFA's one payment in full, so the reloaded list is empty.
    EXPECT_EQ(lista->count(), 0);
    EXPECT_FALSE(sf_esiste(chiave_di_riga(interi[0])));
    const ScadenzaFornitore riaperta = sf_letto(due);
    // Reopening resets the paid flag and leaves the payment date in the record. Whether a due is
    // open must therefore be read from the flag, not from an empty date.
    EXPECT_EQ(riaperta.pagata, 0);
    EXPECT_EQ(riaperta.data_pagamento, data_pagamento);
    // This differs from cancelling a partial payment, which does give the money back to the cash
    // and the account.
    EXPECT_EQ(cassa_su_file().saldo, cassa); // the movements stay
    EXPECT_EQ(conto_su_file(conto()).saldo, banca);
    EXPECT_EQ(annulla_pagamento(chiave_di_riga(interi[0])), EsitoAnnullamentoFornitore::NonTrovato);
}

TEST_F(AnnullamentiFornitori, PagamentiParzialiStornatiDallaCassaEDalConto) {
    const QString due = scadenza_fornitore_prova(alfa(), 1000);
    QString contanti, banca, fondo;
    // Three payments of 100 on the same due, one for each source of money, because each source is
    // reversed in its own way.
    ASSERT_EQ(registra_pagamento_parziale(alfa(), due, 100, pagato_con(FontePagamento::Contanti), &contanti),
              EsitoPagamento::Fatto);
    ASSERT_EQ(
        registra_pagamento_parziale(alfa(), due, 100, pagato_con(FontePagamento::Conto, conto()), &banca),
        EsitoPagamento::Fatto);
    ASSERT_EQ(registra_pagamento_parziale(alfa(), due, 100,
                                          pagato_con(FontePagamento::Fondo, {}, "Fondo riserva"), &fondo),
              EsitoPagamento::Fatto);
    // Balances with all three payments already taken off, so a reversal shows as an increase of
    // 100.
    const double cassa0 = cassa_su_file().saldo, conto0 = conto_su_file(conto()).saldo,
                 fondo0 = fondo_su_file("Fondo riserva").saldo;

    EXPECT_EQ(annulla_pagamento_parziale(contanti), EsitoAnnullamentoFornitore::Fatto);
    EXPECT_EQ(cassa_su_file().saldo, cassa0 + 100);
    // A payment from the account is reversed in both places: the cash goes up by another 100, to
    // cassa0 + 200, and the account by 100.
    EXPECT_EQ(annulla_pagamento_parziale(banca), EsitoAnnullamentoFornitore::Fatto);
    EXPECT_EQ(cassa_su_file().saldo, cassa0 + 200);
    EXPECT_EQ(conto_su_file(conto()).saldo, conto0 + 100);
    EXPECT_TRUE(u.messaggi.empty());
    // From a fund: no cash movement under its number, reported after the action; the fund stays.
    EXPECT_EQ(annulla_pagamento_parziale(fondo), EsitoAnnullamentoFornitore::Fatto);
    // The payment record is gone even though no cash movement was found: the error message does
    // not undo the cancellation.
    EXPECT_FALSE(sf_esiste(fondo));
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_EQ(u.messaggi.back().titolo, "Errore durante operazione sugli archivi");
    EXPECT_TRUE(u.messaggi.back().testo.contains("8502")) << u.messaggi.back().testo.toStdString();
    EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, fondo0);
    EXPECT_EQ(cassa_su_file().saldo, cassa0 + 200);
    // None of the partial payments had closed the due, and cancelling them does not touch its
    // flag.
    EXPECT_EQ(sf_letto(due).pagata, 0);
    verifica_saldi();
    // Gone meanwhile: no movement number followed, nothing reversed.
    EXPECT_EQ(annulla_pagamento_parziale(contanti), EsitoAnnullamentoFornitore::NonTrovato);
    // Cancelling the same payment twice must not credit the cash a second time.
    EXPECT_EQ(cassa_su_file().saldo, cassa0 + 200);
}

TEST_F(AnnullamentiFornitori, UnGuastoNellAnnullamentoNonLasciaNulla) {
    const QString due = scadenza_fornitore_prova(alfa(), 500);
    QString parziale;
    // Paid from the account because that cancellation touches the most files: the payment, a
    // movement and a balance for the cash, and the same for the account.
    ASSERT_EQ(
        registra_pagamento_parziale(alfa(), due, 100, pagato_con(FontePagamento::Conto, conto()), &parziale),
        EsitoPagamento::Fatto);
    const QString pagata = scadenza_fornitore_prova(alfa(), 40);
    ASSERT_EQ(registra_pagamento_fornitore(alfa(), {pagata}, Valuta::intero(40),
                                           pagato_con(FontePagamento::Contanti))
                  .esito,
              EsitoPagamento::Fatto);
    const QString intero = chiave_di_riga(elenca_pagamenti(alfa())[0]);
    const double cassa0 = cassa_su_file().saldo, conto0 = conto_su_file(conto()).saldo;
    // Counting the movements catches one left behind even if the balances happen to be right.
    const std::int64_t mca = conta_in("mca"), mcc = conta_in("mcc");
    // Every write of the cancellation in turn fails: the payment, the movements, the balances.
    for (int n : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(n);
        vmx::VmxGuastoScrittura(n, 14);
        EXPECT_EQ(annulla_pagamento_parziale(parziale), EsitoAnnullamentoFornitore::Fallito);
        // Switched off before the checks and before the next round, which sets the fault again for
        // a later write.
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_TRUE(sf_esiste(parziale));
        EXPECT_EQ(conta_in("mca"), mca);
        EXPECT_EQ(conta_in("mcc"), mcc);
        EXPECT_EQ(cassa_su_file().saldo, cassa0);
        EXPECT_EQ(conto_su_file(conto()).saldo, conto0);
    }
    // Cancelling a payment in full takes two writes, since no movement is reversed: one for the
    // payment and one for the due it reopens.
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        vmx::VmxGuastoScrittura(n, 14);
        EXPECT_EQ(annulla_pagamento(intero), EsitoAnnullamentoFornitore::Fallito);
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_TRUE(sf_esiste(intero));
        // The due must stay paid as long as its payment exists; if one write were kept without the
        // other, the two would contradict each other.
        EXPECT_EQ(sf_letto(pagata).pagata, 1);
    }
    verifica_saldi();
}

TEST_F(AnnullamentiFornitori, LaFinestraDelPagamentoParziale) {
    const QString due = scadenza_fornitore_prova(alfa(), 1000);
    QString contanti, banca, fondo;
    ASSERT_EQ(registra_pagamento_parziale(alfa(), due, 100, pagato_con(FontePagamento::Contanti), &contanti),
              EsitoPagamento::Fatto);
    ASSERT_EQ(
        registra_pagamento_parziale(alfa(), due, 100, pagato_con(FontePagamento::Conto, conto()), &banca),
        EsitoPagamento::Fatto);
    ASSERT_EQ(registra_pagamento_parziale(alfa(), due, 100,
                                          pagato_con(FontePagamento::Fondo, {}, "Fondo riserva"), &fondo),
              EsitoPagamento::Fatto);
    // This payment in full, and BETA's partial one after it, are there to be left out of the list.
    const QString intera = scadenza_fornitore_prova(alfa(), 40);
    ASSERT_EQ(registra_pagamento_fornitore(alfa(), {intera}, Valuta::intero(40),
                                           pagato_con(FontePagamento::Contanti))
                  .esito,
              EsitoPagamento::Fatto);
    const QString altro = scadenza_fornitore_prova(beta(), 50);
    ASSERT_EQ(registra_pagamento_parziale(beta(), altro, 10, pagato_con(FontePagamento::Contanti)),
              EsitoPagamento::Fatto);
    const double cassa0 = cassa_su_file().saldo, conto0 = conto_su_file(conto()).saldo,
                 fondo0 = fondo_su_file("Fondo riserva").saldo;

    auto w = finestra("e12");
    EXPECT_EQ(w->windowTitle(), "Annullamento registrazione pagamento parziale fornitore");
    auto* combo1 = figlio<QComboBox>(w.get(), "combo1");
    auto* lista = figlio<QListWidget>(w.get(), "List1");
    auto* elimina = figlio<QPushButton>(w.get(), "command1");
    EXPECT_EQ(lista->count(), 0);
    elimina->click(); // no supplier: nothing asked
    EXPECT_TRUE(u.messaggi.empty());

    // Makes sure that index 0 is ALFA before the selection relies on it.
    ASSERT_EQ(voci(combo1).value(0), "ALFA SRL");
    scegli_voce(combo1, 0);
    // Only ALFA's partial payments, never its payment in full nor BETA's.
    const QStringList righe = righe_della_lista(lista);
    ASSERT_EQ(righe, elenca_pagamenti_parziali(alfa()));
    QStringList chiavi;
    for (const QString& r : righe)
        chiavi << chiave_di_riga(r);
    // Sorted because the order of the rows is not what is checked here. Keys grow with each
    // registration, so sorting them gives the order in which the payments were made.
    chiavi.sort();
    EXPECT_EQ(chiavi, (QStringList{contanti, banca, fondo}));
    // "Acconto" is 7 characters and 34 blanks bring it to the 41 of the description column.
    EXPECT_TRUE(righe[0].startsWith("15/03/2024 Acconto" + QString(34, ' ') + "      100,00"))
        << righe[0].toStdString();
    elimina->click(); // no row selected: nothing asked
    EXPECT_TRUE(u.messaggi.empty());

    // Finds the row by its key, since positions change whenever the list is reloaded. If no row
    // has the key, the current selection stays as it is.
    const auto scegli_riga = [&](const QString& chiave) {
        for (int i = 0; i < lista->count(); ++i)
            if (chiave_di_riga(lista->item(i)->text()) == chiave) lista->setCurrentRow(i);
    };
    // "NO" changes nothing; "SI" reverses the bank payment from the cash and the account.
    scegli_riga(banca);
    u.risposte = {7};
    elimina->click();
    EXPECT_EQ(u.testi(), QStringList{"Cancellare il pagamento selezionato?"});
    EXPECT_TRUE(sf_esiste(banca));
    EXPECT_EQ(lista->count(), 3);
    u.messaggi.clear();
    // The row is selected again before the second attempt. No reply is queued this time, so the
    // default one confirms.
    scegli_riga(banca);
    elimina->click();
    EXPECT_EQ(u.testi(), QStringList{"Cancellare il pagamento selezionato?"});
    EXPECT_FALSE(sf_esiste(banca));
    // The payment came from the account, yet the cash rises too, because such a payment is
    // recorded in both.
    EXPECT_EQ(cassa_su_file().saldo, cassa0 + 100);
    EXPECT_EQ(conto_su_file(conto()).saldo, conto0 + 100);
    EXPECT_EQ(lista->count(), 2);

    // From a fund: cancelled and committed, the missing cash movement reported afterwards.
    u.messaggi.clear();
    scegli_riga(fondo);
    elimina->click();
    // First the confirmation question, then the error: the second message comes once the
    // cancellation is already done.
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_EQ(u.messaggi[1].titolo, "Errore durante operazione sugli archivi");
    EXPECT_TRUE(u.messaggi[1].testo.contains("8502")) << u.messaggi[1].testo.toStdString();
    EXPECT_FALSE(sf_esiste(fondo));
    EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, fondo0);
    EXPECT_EQ(cassa_su_file().saldo, cassa0 + 100);
    // The list has been reloaded despite the error, and the cash payment is the one left.
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(chiave_di_riga(lista->item(0)->text()), contanti);

    // Cancelled meanwhile at another workstation: the row's payment is gone,
    // no movement is followed, the list shows the file again.
    lista->setCurrentRow(0);
    // Cancelled behind the window's back, after its row was selected, so the window still shows a
    // payment that no longer exists. The cash balance is read after this, so that any change would
    // come from the click.
    ASSERT_EQ(annulla_pagamento_parziale(contanti), EsitoAnnullamentoFornitore::Fatto);
    const double cassa1 = cassa_su_file().saldo;
    u.messaggi.clear();
    elimina->click();
    // The question is still asked, as the window learns that the payment is gone only when it
    // tries to cancel it. No error message follows.
    EXPECT_EQ(u.testi(), QStringList{"Cancellare il pagamento selezionato?"});
    EXPECT_EQ(cassa_su_file().saldo, cassa1);
    EXPECT_EQ(lista->count(), 0);
    verifica_saldi();
}
