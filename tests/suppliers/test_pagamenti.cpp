// Supplier dues entered by hand and paid in full or in part, by procedure and
// through the windows: every record of the Parts' worked examples, the
// rechecks inside the action and the failures that leave nothing behind.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "aiuti_tesoreria.h"
#include "campo_data.h"
#include "campo_importo.h"
#include "contatori.h"
#include "finestre.h"
#include "fornitori_prova.h"
#include "libro_cassa.h"
#include "pagamenti_fornitori.h"
#include "scadenze_fornitori.h"

namespace test_pagamenti {

// Looked up afresh by key at each call, so a test can ask for the same due before and after a
// payment and see the change, as with pagata going from 0 to 1.
ScadenzaFornitore sf_su_file(const QString& chiave) {
    return record_di<ScadenzaFornitore>(nome_file_gestione("sf"), chiave);
}
MovimentoCassa mca_su_file(const QString& chiave) {
    return record_di<MovimentoCassa>(nome_file_gestione("mca"), chiave);
}
MovimentoConto mcc_su_file(const QString& chiave) {
    return record_di<MovimentoConto>(nome_file_gestione("mcc"), chiave);
}
// The window is built with no parent, so the returned pointer is its only owner and destroys it
// when the test ends. Pointers obtained through figlio must not outlive it.
std::unique_ptr<QWidget> apri_finestra(const char* chiave) {
    return std::unique_ptr<QWidget>(finestre_registrate().at(chiave)(nullptr));
}
// The date is fixed and lies in the management year 2024, so the tests can expect 20240315 in the
// records. Account and fund are empty unless given, which is how a caller leaves out the one its
// source does not need.
DatiPagamento pagamento(FontePagamento fonte, const QString& conto = {}, const QString& fondo = {}) {
    return {"15/03/2024", "Saldo fatture", fonte, conto, fondo};
}
} // namespace test_pagamenti

using namespace test_pagamenti;

class PagamentiFornitori : public FornitoriTest {
protected:
    // The window tests reach this same supplier as entry 0 of combo1, so the two ways of naming it
    // must stay aligned.
    QString alfa() const { return forn.codici_fornitori[0]; }
    QString conto() const { return forn.codici_conti[0]; }
};

TEST_F(PagamentiFornitori, LaScadenzaManualeEUnaScadenzaAperta) {
    QString k;
    // A negative amount is accepted and kept with its sign in avere, while the table below shows
    // that zero is refused.
    ASSERT_EQ(registra_scadenza_fornitore(alfa(), {"10/01/2024", "Fattura 12", -40}, &k),
              EsitoScadenza::Fatto);
    const ScadenzaFornitore s = sf_su_file(k);
    // The first due takes number 1, padded with zeros to eight digits.
    EXPECT_EQ(k, "00000001");
    // Supplier code followed by the date as year, month and day, so 10/01/2024 becomes 20240110.
    EXPECT_EQ(s.fornitore_data, alfa() + "20240110");
    EXPECT_EQ(s.avere, -40);
    EXPECT_EQ(s.tipo, SF_RATA_MANUALE);
    EXPECT_EQ(s.pagata, 0);
    ASSERT_EQ(scadenze_aperte(alfa()).size(), 1);
    // The list row has fixed widths: the description fills 40 characters (10 of text and 30 spaces
    // here), then comes the amount with its leading spaces, and the key stands last, after 30 more
    // spaces.
    EXPECT_EQ(riga_scadenza(scadenze_aperte(alfa())[0]),
              "10/01/2024 Fattura 12" + QString(30, ' ') + "     -40,00" + QString(30, ' ') + "00000001");

    // Each row breaks one rule and leaves the other values good, so the outcome can come only from
    // that rule.
    struct CasoScadenza {
        QString fornitore;
        DatiScadenza dati;
        EsitoScadenza esito;
        // Null where only the outcome is checked. The two date refusals share one outcome, and the
        // message alone tells an impossible date from one outside the year.
        const char* messaggio;
    } casi[] = {
        {"", {"10/01/2024", "x", 5}, EsitoScadenza::NessunFornitore, nullptr},
        {alfa(), {"10/01/2024", "x", 0}, EsitoScadenza::NessunImporto, nullptr},
        {alfa(), {"31/02/2024", "x", 5}, EsitoScadenza::DataRifiutata, "La data inserita non è valida"},
        {alfa(),
         {"10/01/2023", "x", 5},
         EsitoScadenza::DataRifiutata,
         "La data inserita non è compresa nel periodo di gestione del condominio"},
        {alfa(), {"10/01/2024", "", 5}, EsitoScadenza::DescrizioneVuota, nullptr},
    };
    for (const auto& c : casi) {
        // Emptied at each pass, so that the count of one below refers to this case alone.
        u.messaggi.clear();
        EXPECT_EQ(registra_scadenza_fornitore(c.fornitore, c.dati), c.esito) << c.dati.data.toStdString();
        if (c.messaggio) {
            ASSERT_EQ(u.messaggi.size(), 1u);
            EXPECT_EQ(u.messaggi[0].testo, QString::fromUtf8(c.messaggio));
        }
    }
    // Only the due entered at the start is there: none of the refusals wrote a record.
    EXPECT_EQ(conta_in("sf"), 1);
}

// The three sources run one after the other on the same data, so counters and balances are
// compared with their values at the start of each pass, not with fixed numbers.
TEST_F(PagamentiFornitori, SaldoDiDueScadenzeDaCassaContoEFondo) {
    struct CasoFonte {
        FontePagamento fonte;
        // Which balances the source must move. Paying through the account moves both cash and
        // bank, while a fund moves only itself.
        bool cassa, banca, fondo;
    } casi[] = {
        {FontePagamento::Contanti, true, false, false},
        {FontePagamento::Conto, true, true, false},
        {FontePagamento::Fondo, false, false, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(int(c.fonte));
        const QString k100 = scadenza_fornitore_prova(alfa(), 100, "10/01/2024", "Fattura 1");
        const QString k50 = scadenza_fornitore_prova(alfa(), 50, "20/01/2024", "Fattura 2");
        // Read after the two dues are created, since each of them takes a number of sf too.
        const std::int32_t sf0 = valore_contatore("sf"), mca0 = valore_contatore("mca"),
                           mcc0 = valore_contatore("mcc"), mfo0 = valore_contatore("mfo");
        // The balances carry over between passes: the second pass starts with the cash 150 lower
        // than the first did.
        const double cassa0 = cassa_su_file().saldo, banca0 = conto_su_file(conto()).saldo,
                     fondo0 = fondo_su_file("Fondo riserva").saldo;
        // Account and fund are both passed whatever the source, so the checks below also prove
        // that fonte alone decides which one is charged.
        const auto r = registra_pagamento_fornitore(alfa(), {k100, k50}, Valuta::intero(150),
                                                    pagamento(c.fonte, conto(), "Fondo riserva"));
        ASSERT_EQ(r.esito, EsitoPagamento::Fatto);
        EXPECT_EQ(r.totale, Valuta::intero(150));
        // Numbers in the order sf, mca, sf, mca (no mca from a fund).
        const int per_scadenza = c.cassa ? 2 : 1;
        // The payments are numbered in the order the dues are passed: sf0 + 1 pays the 100, sf0 +
        // 2 pays the 50.
        const QString p100 = chiave_progressivo("sf", sf0 + 1), p50 = chiave_progressivo("sf", sf0 + 2);
        EXPECT_EQ(valore_contatore("sf"), sf0 + 2);
        EXPECT_EQ(valore_contatore("mca"), mca0 + (c.cassa ? 2 : 0));
        // The bank gets a single movement for the whole payment, while the cash gets one for each
        // due.
        EXPECT_EQ(valore_contatore("mcc"), mcc0 + (c.banca ? 1 : 0));
        EXPECT_EQ(valore_contatore("mfo"), mfo0 + (c.fondo ? 1 : 0));
        (void)per_scadenza;
        for (const auto& [due, pag, importo, data] :
             {std::tuple{k100, p100, 100.0, "20240110"}, std::tuple{k50, p50, 50.0, "20240120"}}) {
            EXPECT_EQ(sf_su_file(due).pagata, 1);
            // The due is only marked as paid; the date of payment is kept on the payment record.
            EXPECT_EQ(sf_su_file(due).data_pagamento, "");
            const ScadenzaFornitore p = sf_su_file(pag);
            EXPECT_EQ(p.tipo, SF_PAGAMENTO);
            EXPECT_EQ(p.parziale, 0);
            EXPECT_EQ(p.pagata, 1);
            EXPECT_EQ(p.dare, importo);
            EXPECT_EQ(p.avere, 0);
            EXPECT_EQ(p.data, "20240315");
            EXPECT_EQ(p.data_pagamento, "20240315");
            EXPECT_EQ(p.fornitore_data, alfa() + data); // the due's date
            // The link to the due is stored as a number, so key 00000001 is compared as 1.
            EXPECT_EQ(p.scadenza_pagata, due.toDouble());
            // A payment in full does not name its cash movement, unlike a part payment, which
            // stores the key.
            EXPECT_EQ(p.movimento_cassa, "");
        }
        EXPECT_EQ(sf_su_file(p100).descrizione, "Pagamento Fattura 1");
        if (c.cassa) {
            EXPECT_EQ(mca_su_file(chiave_progressivo("mca", mca0 + 1)).avere, 100);
            EXPECT_EQ(mca_su_file(chiave_progressivo("mca", mca0 + 2)).avere, 50);
        }
        if (c.banca) {
            // 100 and 50 together, in one bank movement.
            EXPECT_EQ(mcc_su_file(chiave_progressivo("mcc", mcc0 + 1)).avere, 150);
        }
        EXPECT_EQ(cassa_su_file().saldo, cassa0 - (c.cassa ? 150 : 0));
        EXPECT_EQ(conto_su_file(conto()).saldo, banca0 - (c.banca ? 150 : 0));
        EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, fondo0 - (c.fondo ? 150 : 0));
        // Both dues must be closed here, or the next pass would find them still open beside its
        // own.
        EXPECT_TRUE(scadenze_aperte(alfa()).isEmpty());
    }
    verifica_saldi();
}

TEST_F(PagamentiFornitori, UnaScadenzaPagataAltroveNonSiPagaDueVolte) {
    const QString k100 = scadenza_fornitore_prova(alfa(), 100);
    const QString k50 = scadenza_fornitore_prova(alfa(), 50);
    // Paid meanwhile from another workstation, after the window listed it.
    ASSERT_EQ(
        registra_pagamento_fornitore(alfa(), {k50}, Valuta::intero(50), pagamento(FontePagamento::Contanti))
            .esito,
        EsitoPagamento::Fatto);
    // Three records at this point: two dues and the payment of the 50. The next call may add only
    // one more.
    const std::int64_t pagamenti = conta_in("sf");
    const auto r = registra_pagamento_fornitore(alfa(), {k100, k50}, Valuta::intero(150),
                                                pagamento(FontePagamento::Conto, conto()));
    // The outcome is Fatto even though one due was left out. A caller learns of it only from
    // saltate and from the total, 100 instead of the 150 asked for.
    ASSERT_EQ(r.esito, EsitoPagamento::Fatto);
    EXPECT_EQ(r.saltate, QStringList{k50});
    EXPECT_EQ(r.totale, Valuta::intero(100));
    EXPECT_EQ(conta_in("sf"), pagamenti + 1);
    EXPECT_EQ(conto_su_file(conto()).saldo, -100);
    // Each paid due has exactly one payment in full naming it.
    int per_k50 = 0;
    // Goes through the whole file rather than the known keys, so a second payment in full of the
    // same due would be counted under any number.
    for (const QString& k : chiavi_record(nome_file_gestione("sf"))) {
        const ScadenzaFornitore s = sf_su_file(k);
        if (s.tipo == SF_PAGAMENTO && s.parziale == 0 && s.scadenza_pagata == k50.toDouble()) ++per_k50;
    }
    EXPECT_EQ(per_k50, 1);
    // Nothing left open: nothing written.
    EXPECT_EQ(
        registra_pagamento_fornitore(alfa(), {k100}, Valuta::intero(100), pagamento(FontePagamento::Contanti))
            .esito,
        EsitoPagamento::ScadenzaNonAperta);
    // A cash movement of a payment cancelled in the cash book: every balance still its movements' net.
    ASSERT_EQ(annulla_movimenti_cassa({chiavi_record(nome_file_gestione("mca")).first()}),
              EsitoTesoreria::Fatto);
    // A new movement after the cancellation, so the final check also covers balances that went on
    // changing from there.
    ASSERT_EQ(registra_pagamento_parziale(alfa(), scadenza_fornitore_prova(alfa(), 80), 20,
                                          pagamento(FontePagamento::Conto, conto())),
              EsitoPagamento::Fatto);
    verifica_saldi();
}

TEST_F(PagamentiFornitori, UnGuastoAMetaNonLasciaNulla) {
    const QString k100 = scadenza_fornitore_prova(alfa(), 100);
    const QString k50 = scadenza_fornitore_prova(alfa(), 50);
    const std::int64_t sf = conta_in("sf"), mca = conta_in("mca");
    // Kept to prove that a failed registration gives back the numbers it took, not only its
    // records.
    const std::int32_t contatore_sf = valore_contatore("sf");
    // Every write of the registration in turn fails: the due, its payment, the counters, the movements.
    for (int n : {1, 2, 4, 7, 10, 12}) {
        SCOPED_TRACE(n);
        // Makes the n-th write fail. The same two dues serve every pass, which works only because
        // each failure leaves them open.
        vmx::VmxGuastoScrittura(n, 14);
        const auto r = registra_pagamento_fornitore(alfa(), {k100, k50}, Valuta::intero(150),
                                                    pagamento(FontePagamento::Conto, conto()));
        // Switched off before the checks, so the fault cannot reach anything that runs after the
        // registration.
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_EQ(r.esito, EsitoPagamento::Fallito);
        EXPECT_EQ(conta_in("sf"), sf);
        EXPECT_EQ(conta_in("mca"), mca);
        EXPECT_EQ(valore_contatore("sf"), contatore_sf);
        EXPECT_EQ(sf_su_file(k100).pagata, 0);
        EXPECT_EQ(conto_su_file(conto()).saldo, 0);
    }
    for (int n : {1, 3, 5, 6}) {
        SCOPED_TRACE(n);
        vmx::VmxGuastoScrittura(n, 14);
        // The same proof for a part payment from a fund, where the fund balance must stay at 0.
        EXPECT_EQ(registra_pagamento_parziale(alfa(), k100, 30,
                                              pagamento(FontePagamento::Fondo, {}, "Fondo riserva")),
                  EsitoPagamento::Fallito);
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_EQ(conta_in("sf"), sf);
        EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, 0);
    }
    verifica_saldi();
}

TEST_F(PagamentiFornitori, PagamentoParzialeDiTrentaSuCentoPerConto) {
    const QString k100 = scadenza_fornitore_prova(alfa(), 100, "10/01/2024");
    const std::int32_t sf0 = valore_contatore("sf"), mca0 = valore_contatore("mca"),
                       mcc0 = valore_contatore("mcc");
    QString k;
    ASSERT_EQ(registra_pagamento_parziale(alfa(), k100, 30, pagamento(FontePagamento::Conto, conto()), &k),
              EsitoPagamento::Fatto);
    EXPECT_EQ(k, chiave_progressivo("sf", sf0 + 1));
    const ScadenzaFornitore p = sf_su_file(k);
    EXPECT_EQ(p.dare, 30);
    EXPECT_EQ(p.parziale, 1);
    EXPECT_EQ(p.pagata, 1);
    EXPECT_EQ(p.tipo, SF_PAGAMENTO);
    EXPECT_EQ(p.scadenza_pagata, k100.toDouble());
    // A payment in full carries the due's date in this field instead.
    EXPECT_EQ(p.fornitore_data, alfa() + "20240315"); // the payment's date
    // The text given by the user, whereas a payment in full builds its own from the due, as in
    // "Pagamento Fattura 1".
    EXPECT_EQ(p.descrizione, "Saldo fatture");
    EXPECT_EQ(p.movimento_cassa, chiave_progressivo("mca", mca0 + 1));
    EXPECT_EQ(p.movimento_conto, chiave_progressivo("mcc", mcc0 + 1));
    EXPECT_EQ(mca_su_file(p.movimento_cassa).avere, 30);
    EXPECT_EQ(mcc_su_file(p.movimento_conto).avere, 30);
    EXPECT_EQ(cassa_su_file().saldo, -30);
    EXPECT_EQ(conto_su_file(conto()).saldo, -30);
    EXPECT_EQ(sf_su_file(k100).pagata, 0); // the due untouched, still listed for 100
    ASSERT_EQ(scadenze_aperte(alfa()).size(), 1);
    // Still 100, not 70: a part payment is recorded beside the due and is not taken off its
    // amount.
    EXPECT_EQ(scadenze_aperte(alfa())[0].scadenza.avere, 100);

    // From a fund: three numbers all the same, the cash untouched, no bank key.
    ASSERT_EQ(registra_pagamento_parziale(alfa(), k100, 20,
                                          pagamento(FontePagamento::Fondo, {}, "Fondo riserva"), &k),
              EsitoPagamento::Fatto);
    // One number from the account payment above and one from this fund payment, although the
    // latter writes no cash movement.
    EXPECT_EQ(valore_contatore("mca"), mca0 + 2);
    EXPECT_EQ(valore_contatore("mcc"), mcc0 + 2);
    EXPECT_EQ(sf_su_file(k).movimento_conto, "");
    // The payment holds a cash key with no record behind it, so code that follows movimento_cassa
    // must expect to find nothing.
    EXPECT_FALSE(esiste_record(nome_file_gestione("mca"), sf_su_file(k).movimento_cassa));
    EXPECT_EQ(cassa_su_file().saldo, -30);
    EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, -20);
    verifica_saldi();
}

// Most rows carry several faults at once, and the outcome shows which is checked first: amount,
// date, account or fund, description, then the due. The first row has a bad date, no account and
// no due, yet reports only the amount.
TEST_F(PagamentiFornitori, RifiutiDelPagamentoParzialeNelLoroOrdine) {
    const QString k100 = scadenza_fornitore_prova(alfa(), 100);
    const DatiPagamento buono = pagamento(FontePagamento::Contanti);
    struct CasoParziale {
        double importo;
        DatiPagamento dati;
        QString scadenza;
        EsitoPagamento esito;
    } casi[] = {
        {0, {"xx", "", FontePagamento::Conto, {}, {}}, "", EsitoPagamento::NessunImporto},
        {-5, buono, k100, EsitoPagamento::NessunImporto},
        {5, {"31/02/2024", "", FontePagamento::Conto, {}, {}}, "", EsitoPagamento::DataRifiutata},
        {5, {"15/03/2024", "", FontePagamento::Conto, {}, {}}, "", EsitoPagamento::NessunConto},
        {5, {"15/03/2024", "", FontePagamento::Fondo, {}, {}}, "", EsitoPagamento::NessunFondo},
        {5, {"15/03/2024", "", FontePagamento::Contanti, {}, {}}, "", EsitoPagamento::DescrizioneVuota},
        {5, buono, "", EsitoPagamento::NessunaScadenza},
        {5, buono, "99999999", EsitoPagamento::ScadenzaNonAperta},
    };
    for (const auto& c : casi)
        EXPECT_EQ(registra_pagamento_parziale(alfa(), c.scadenza, c.importo, c.dati), c.esito)
            << int(c.esito);
    // A due paid in full is no longer open.
    ASSERT_EQ(registra_pagamento_fornitore(alfa(), {k100}, Valuta::intero(100), buono).esito,
              EsitoPagamento::Fatto);
    EXPECT_EQ(registra_pagamento_parziale(alfa(), k100, 5, buono), EsitoPagamento::ScadenzaNonAperta);
    // The one cash movement is that of the payment in full; the refusals wrote none.
    EXPECT_EQ(conta_in("mca"), 1);
}

TEST_F(PagamentiFornitori, PagamentoDallaFinestra) {
    scadenza_fornitore_prova(alfa(), 100, "10/01/2024", "Fattura 1");
    scadenza_fornitore_prova(alfa(), 50, "20/01/2024", "Fattura 2");
    auto w = apri_finestra("e9");
    auto* fornitori = figlio<QComboBox>(w.get(), "combo1");
    // The account box and its label start disabled, since no source that needs them has been
    // chosen yet.
    EXPECT_FALSE(figlio<QComboBox>(w.get(), "Combo4")->isEnabled());
    EXPECT_FALSE(figlio<QLabel>(w.get(), "Label12")->isEnabled());
    // Choosing the supplier fills the list, the total of its open dues and the proposed
    // description.
    scegli_voce(fornitori, 0);
    auto* lista = figlio<QListWidget>(w.get(), "List1");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label3")->text(), "150,00");
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text4")->text(), "Pagamento ALFA SRL");
    lista->item(0)->setSelected(true);
    lista->item(1)->setSelected(true);
    // This label follows the selection: 100 and 50 selected give the same 150 as the total above.
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label7")->text(), "150,00");
    figlio<QRadioButton>(w.get(), "Option2")->setChecked(true);
    figlio<QPushButton>(w.get(), "command1")->click();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Non è stato inserito il conto corrente");
    scegli_voce(figlio<QComboBox>(w.get(), "Combo4"), 0);
    figlio<campo_data>(w.get(), "text1")->setText("15/03/2024");
    figlio<QPushButton>(w.get(), "command1")->click();
    // Still the one message of the first click, so the second went through. The selected rows had
    // survived the refusal.
    EXPECT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(conto_su_file(conto()).saldo, -150);
    EXPECT_EQ(lista->count(), 0);
    // After a payment the window is cleared for another supplier, but the chosen source stays.
    EXPECT_EQ(fornitori->currentText(), "");
    EXPECT_TRUE(figlio<QRadioButton>(w.get(), "Option2")->isChecked());
    verifica_saldi();
}

TEST_F(PagamentiFornitori, PagamentoParzialeDallaFinestra) {
    scadenza_fornitore_prova(alfa(), 100);
    auto w = apri_finestra("e10");
    // The amount box does not take negatives here, in line with the procedure, which refuses -5 as
    // no amount.
    EXPECT_FALSE(figlio<campo_importo>(w.get(), "text2")->negativi());
    auto* fornitori = figlio<QComboBox>(w.get(), "combo1");
    // A typed text naming no supplier.
    digita_voce(fornitori, "ALF");
    figlio<campo_importo>(w.get(), "text2")->setText("30");
    figlio<QPushButton>(w.get(), "command1")->click();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Non è stato selezionato nessun fornitore");
    scegli_voce(fornitori, 0);
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text4")->text(), "Pagamento acconto");
    figlio<campo_data>(w.get(), "text1")->setText("15/03/2024");
    figlio<QPushButton>(w.get(), "command1")->click();
    // The last message is read because the earlier refusal is still in the list.
    EXPECT_EQ(u.messaggi.back().testo, "Non è stata selezionata nessuna scadenza");
    figlio<QListWidget>(w.get(), "List1")->setCurrentRow(0);
    figlio<QRadioButton>(w.get(), "Option3")->setChecked(true);
    // The fund box takes the place of the account box, and the shared label changes its text to
    // match.
    EXPECT_TRUE(figlio<QComboBox>(w.get(), "combo1F")->isVisibleTo(w.get()));
    EXPECT_FALSE(figlio<QComboBox>(w.get(), "Combo4")->isVisibleTo(w.get()));
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label12")->text(), "Fondo");
    scegli_voce(figlio<QComboBox>(w.get(), "combo1F"), 0);
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, -30);
    // The amount is emptied after a successful payment, so a second click cannot repeat it.
    EXPECT_EQ(figlio<campo_importo>(w.get(), "text2")->valore(), Valuta());
    verifica_saldi();
}

TEST_F(PagamentiFornitori, LaScadenzaManualeDallaFinestra) {
    auto w = apri_finestra("e13");
    scegli_voce(figlio<QComboBox>(w.get(), "combo1"), 1);
    figlio<QLineEdit>(w.get(), "text2")->setText("Fattura 7");
    // The comma is the decimal sign: 12,5 is stored as 12.5.
    figlio<campo_importo>(w.get(), "text3")->setText("12,5");
    // Today, untouched, lies outside the management year 2024.
    figlio<QPushButton>(w.get(), "command1")->click();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "La data inserita non è compresa nel periodo di gestione del condominio");
    // A refusal keeps what was typed, so only the date has to be corrected.
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text2")->text(), "Fattura 7");
    figlio<campo_data>(w.get(), "text1")->setText("05/05/2024");
    figlio<QPushButton>(w.get(), "command1")->click();
    ASSERT_EQ(conta_in("sf"), 1);
    EXPECT_EQ(sf_su_file("00000001").fornitore, forn.codici_fornitori[1]);
    EXPECT_EQ(sf_su_file("00000001").avere, 12.5);
    // After a successful entry the description is emptied while supplier and date stay, ready for
    // another due of the same supplier.
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text2")->text(), "");
    EXPECT_EQ(figlio<QComboBox>(w.get(), "combo1")->currentText(), "BETA SNC");
    EXPECT_EQ(figlio<campo_data>(w.get(), "text1")->testo(), "05/05/2024");
}

// Typing a supplier's beginning makes it the box's choice, the arrow key goes
// on to the next supplier, and the due is written to the supplier shown.
TEST_F(PagamentiFornitori, LaFrecciaProsegueDalFornitoreCompletato) {
    // Both suppliers are registered before the window opens, so that its box lists them.
    registra_fornitore_prova("IDRAULICA SRL");
    const QString zeta = registra_fornitore_prova("ZETA SPA");
    auto w = apri_finestra("e13");
    w->show();
    // The typing below needs a shown, active window with the focus on the box; the pending events
    // are processed first so that this has taken effect.
    QApplication::setActiveWindow(w.get());
    auto* fornitori = figlio<QComboBox>(w.get(), "combo1");
    fornitori->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(fornitori, "IDRA");
    EXPECT_EQ(fornitori->currentText(), "IDRAULICA SRL");
    // The arrow must start from the completed supplier. If completion changed only the text and
    // not the choice, it would move from another entry.
    QTest::keyClick(fornitori, Qt::Key_Down);
    EXPECT_EQ(fornitori->currentText(), "ZETA SPA");
    figlio<campo_data>(w.get(), "text1")->setText("05/05/2024");
    figlio<QLineEdit>(w.get(), "text2")->setText("Fattura 8");
    figlio<campo_importo>(w.get(), "text3")->setText("20");
    figlio<QPushButton>(w.get(), "command1")->click();
    ASSERT_EQ(conta_in("sf"), 1);
    // The record must name the supplier reached with the arrow, not the one completed by typing.
    EXPECT_EQ(sf_su_file("00000001").fornitore, zeta);
}
