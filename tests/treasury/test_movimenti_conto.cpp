// Deposits and withdrawals (REGMOVCC) and their cancellation (ANNMOVC).

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "ANNMOVC.h"
#include "REGMOVCC.h"
#include "archivi.h"
#include "archivio_aperto.h"
#include "campo_data.h"
#include "campo_importo.h"
#include "conti.h"
#include "aiuti_tesoreria.h"

namespace {
struct CampiMovimento {
    QComboBox* conto;
    campo_data* data;
    QLineEdit* descrizione;
    campo_importo* dare;
    campo_importo* avere;
    QPushButton* registra;
};
CampiMovimento campi(QWidget* f) {
    return {figlio<QComboBox>(f, "combo1"), figlio<campo_data>(f, "text1"), figlio<QLineEdit>(f, "text2"),
            figlio<campo_importo>(f, "text3"), figlio<campo_importo>(f, "text4"),
            figlio<QPushButton>(f, "command1")};
}
} // namespace

class MovimentiConto : public TesoreriaTest {
protected:
    MovimentiConto() : TesoreriaTest(tesoreria_in_lire()) {}
};

TEST_F(MovimentiConto, VersamentoPrelevamentoEAnnullamento) {
    const QString codice = registra_conto_prova("Banca Sella");
    versa(codice, 50);
    REGMOVCC f;
    CampiMovimento c = campi(&f);
    EXPECT_EQ(c.data->testo(), "__/__/____") << "the date opens showing only the mask";
    EXPECT_EQ(c.descrizione->text(), "Versamento");
    EXPECT_FALSE(c.avere->isEnabled());
    scegli_voce(c.conto, 0);
    c.data->setText("10/02/2024");
    c.dare->setText("100");
    c.registra->click();
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    EXPECT_EQ(conto_su_file(codice).saldo, 150);
    // Ready for the next one: only the amounts are cleared.
    EXPECT_EQ(c.dare->text(), "0");
    EXPECT_EQ(c.conto->currentText(), "Banca Sella");
    EXPECT_EQ(c.data->testo(), "10/02/2024");

    figlio<QRadioButton>(&f, "Option2")->setChecked(true);
    EXPECT_EQ(c.descrizione->text(), "Prelevamento");
    EXPECT_FALSE(c.dare->isEnabled());
    EXPECT_FALSE(figlio<QLabel>(&f, "dareLabel")->isEnabled());
    c.avere->setText("80");
    c.registra->click();
    EXPECT_EQ(conto_su_file(codice).saldo, 70);

    ANNMOVC a;
    scegli_voce(figlio<QComboBox>(&a, "combo1"), 0);
    auto* lista = figlio<QListWidget>(&a, "List1");
    ASSERT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->item(1)->text().left(21), "10/02/2024 Versamento");
    lista->item(1)->setSelected(true);
    u.risposte = {7}; // "NO": nothing happens
    figlio<QPushButton>(&a, "command1")->click();
    EXPECT_EQ(conto_su_file(codice).saldo, 70);
    figlio<QPushButton>(&a, "command1")->click();
    EXPECT_EQ(u.messaggi.back().testo, "Cancellare il movimento selezionato?");
    EXPECT_EQ(u.messaggi.back().stile, 292);
    EXPECT_EQ(conto_su_file(codice).saldo, -30);
    ASSERT_EQ(lista->count(), 2);
    EXPECT_TRUE(lista->item(1)->text().contains("Prelevamento"));
}

TEST_F(MovimentiConto, ICinqueControlliInOrdineNonPrendonoNumeri) {
    registra_conto_prova("Banca Sella");
    imposta_contatore("mcc", 41);
    struct CasoControllo {
        bool conto;
        const char* data;
        const char* descrizione;
        const char* dare;
        const char* avere;
        QStringList messaggi;
    } casi[] = {
        {false, "", "", "", "", {"Non è stato inserito nessun conto corrente"}},
        {true, "", "", "", "", {"Non è stata inserita nessuna descrizione"}},
        {true, "", "x", "0", "0", {"Non è stato inserito nessun importo"}},
        {true, "", "x", "100", "30", {"E' stato inserito sia un importo in dare che in avere"}},
        // A date field never entered is only the mask.
        {true, "", "x", "100", "0", {"La data inserita non è valida"}},
        {true, "10/02/2023", "x", "100", "0", {"La data inserita non è compresa nel periodo di gestione del condominio"}},
    };
    for (const auto& k : casi) {
        REGMOVCC f;
        CampiMovimento c = campi(&f);
        if (k.conto) scegli_voce(c.conto, 0);
        c.data->setText(k.data);
        c.descrizione->setText(k.descrizione);
        c.dare->setText(k.dare);
        c.avere->setText(k.avere);
        u.messaggi.clear();
        u.beep_suonati = 0;
        c.registra->click();
        EXPECT_EQ(u.testi(), k.messaggi);
        EXPECT_EQ(u.beep_suonati, 1);
        EXPECT_EQ(u.messaggi.back().titolo, "Errore");
    }
    EXPECT_EQ(valore_contatore("mcc"), 41);
    EXPECT_EQ(conta_in("mcc"), 0);

    // A text that is no amount is never read as 0 or another amount.
    {
        REGMOVCC f;
        CampiMovimento c = campi(&f);
        scegli_voce(c.conto, 0);
        c.data->setText("10/02/2024");
        c.dare->setText("1.00,5");
        u.messaggi.clear();
        c.registra->click();
        ASSERT_EQ(u.messaggi.size(), 1u);
        EXPECT_TRUE(u.messaggi[0].testo.startsWith("L'importo inserito non è valido"));
        EXPECT_EQ(c.dare->text(), "1.00,5");
        EXPECT_EQ(valore_contatore("mcc"), 41);
    }

    // A typed name that is no listed account is refused, as such, before any number is taken.
    REGMOVCC f;
    CampiMovimento c = campi(&f);
    digita_voce(c.conto, "Banca");
    c.data->setText("10/02/2024");
    c.dare->setText("100");
    u.messaggi.clear();
    c.registra->click();
    EXPECT_EQ(u.testi(), QStringList{"Il conto corrente non risulta registrato"});
    EXPECT_EQ(registra_movimento_cc("00999", {"10/02/2024", "x", 100, 0}), EsitoTesoreria::NonTrovato);
    EXPECT_EQ(valore_contatore("mcc"), 41);
}

TEST_F(MovimentiConto, UnaChiavePresaPassaAMilleOltre) {
    const QString codice = registra_conto_prova("Banca Sella");
    imposta_contatore("mcc", 41);
    MovimentoConto occupante;
    occupante.conto = "99999";
    scrivi_record(nome_file_gestione("mcc"), "00000042", occupante);
    QString chiave;
    ASSERT_EQ(registra_movimento_cc(codice, {"10/02/2024", "Versamento", 100, 0}, &chiave), EsitoTesoreria::Fatto);
    EXPECT_EQ(chiave, "00001042");
    EXPECT_EQ(valore_contatore("mcc"), 1042);
    EXPECT_EQ(conto_su_file(codice).saldo, 100);
}

// A write failing half-way leaves nothing: no movement, no balance moved, no number used.
TEST_F(MovimentiConto, UnGuastoAMetaNonLasciaNulla) {
    const QString codice = registra_conto_prova("Banca Sella");
    versa(codice, 50);
    for (int n = 1; n <= 3; ++n) {
        u.messaggi.clear();
        vmx::VmxGuastoScrittura(n, vmx::VMX_ERRORE_DISCO);
        EXPECT_EQ(registra_movimento_cc(codice, {"10/02/2024", "Versamento", 100, 0}), EsitoTesoreria::Fallito) << n;
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_FALSE(u.messaggi.empty()) << n;
        EXPECT_EQ(conta_in("mcc"), 1);
        EXPECT_EQ(conto_su_file(codice).saldo, 50);
        EXPECT_EQ(valore_contatore("mcc"), 1);
    }
    const QString k = posta_cassa_prova("01/03/2024", "Incasso Rossi", 70, 0, codice);
    ASSERT_EQ(registra_movimento_cc(codice, {"10/02/2024", "Versamento", 100, 0}), EsitoTesoreria::Fatto);
    // A cancellation of two movements failing on its second leaves both.
    const QStringList chiavi = chiavi_record(nome_file_gestione("mcc"));
    ASSERT_EQ(chiavi.size(), 3);
    vmx::VmxGuastoScrittura(3, vmx::VMX_ERRORE_DISCO);
    EXPECT_EQ(annulla_movimenti_conto(chiavi), EsitoTesoreria::Fallito);
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_EQ(conta_in("mcc"), 3);
    EXPECT_EQ(conto_su_file(codice).saldo, 220);
}

// A bank movement written by an income is listed and cancelled like the others;
// only the movement and the account's running balance go.
TEST_F(MovimentiConto, AnnullaAncheIMovimentiDelleRegistrazioni) {
    const QString codice = registra_conto_prova("Banca Sella");
    const QString altro = scrivi_conto("Banca Sella"); // same name, other code
    posta_cassa_prova("01/03/2024", "Incasso Rossi Mario", 70, 0, codice);
    posta_cassa_prova("02/03/2024", "Incasso Bianchi", 30, 0, altro);
    ASSERT_EQ(registra_movimento_cc(codice, {"05/03/2024", "Prelevamento", 0, 20}), EsitoTesoreria::Fatto);
    ANNMOVC a;
    scegli_voce(figlio<QComboBox>(&a, "combo1"), 0);
    auto* lista = figlio<QListWidget>(&a, "List1");
    ASSERT_EQ(lista->count(), 2);
    // With nothing selected the question is still asked and nothing changes.
    figlio<QPushButton>(&a, "command1")->click();
    EXPECT_EQ(lista->count(), 2);
    lista->selectAll();
    figlio<QPushButton>(&a, "command1")->click();
    EXPECT_EQ(lista->count(), 0);
    EXPECT_EQ(conto_su_file(codice).saldo, 0);
    EXPECT_EQ(conto_su_file(altro).saldo, 30);
    EXPECT_EQ(cassa_su_file().saldo, 100) << "the cash book keeps the incomes";
    EXPECT_EQ(conta_in("mca"), 2);
    verifica_saldi();
}
