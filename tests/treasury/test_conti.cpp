// The bank-account registry: REGCC, VARCC, VISCC, ANNCC through their controls.

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include "ANNCC.h"
#include "ANNMOVC.h"
#include "REGCC.h"
#include "VARCC.h"
#include "VISCC.h"
#include "campo_importo.h"
#include "conti.h"
#include "fondi.h"
#include "contesto.h"
#include "aiuti_tesoreria.h"

namespace {
QLineEdit* testo(QWidget* f, const char* nome) {
    return figlio<QLineEdit>(f, nome);
}
void clic(QWidget* f, const char* nome) {
    figlio<QPushButton>(f, nome)->click();
}
} // namespace

class ContiCorrenti : public TesoreriaTest {
protected:
    ContiCorrenti() : TesoreriaTest(tesoreria_in_lire()) {}
};

TEST_F(ContiCorrenti, RegistraUnContoDopoLAltroColNumeroConto) {
    imposta_contatore("conto", 60); // persons and suppliers took numbers before
    REGCC f;
    testo(&f, "text1")->setText("  Banca Sella  ");
    testo(&f, "text4")->setText("IT60X0542811101000000123456");
    testo(&f, "text5")->setText("03268");
    figlio<QTextEdit>(&f, "RichTextBox1")->setPlainText("Filiale di Biella");
    // An overdrawn account carries a negative balance.
    testo(&f, "text10")->setText("-1.500");
    clic(&f, "command1");
    EXPECT_TRUE(u.messaggi.empty());
    const ContoCorrente c = conto_su_file("00061");
    EXPECT_EQ(c.descrizione, "Banca Sella");
    EXPECT_EQ(c.numero_conto, "IT60X0542811101000000123456");
    EXPECT_EQ(c.abi, "03268");
    EXPECT_EQ(c.note, "Filiale di Biella");
    EXPECT_EQ(c.saldo, 0);
    EXPECT_EQ(c.saldo_precedente, -1500);
    // Ready for the next account.
    EXPECT_TRUE(testo(&f, "text1")->text().isEmpty());
    EXPECT_EQ(testo(&f, "text10")->text(), "0");
    EXPECT_EQ(figlio<QTabWidget>(&f, "TabPro1")->currentIndex(), 0);

    // "Abi" and "Cab" take digits only.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(testo(&f, "text6"), &a);
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_TRUE(testo(&f, "text6")->text().isEmpty());
}

TEST_F(ContiCorrenti, NomeMancanteONomeGiaRegistrato) {
    registra_conto_prova("Banca Sella");
    REGCC f;
    testo(&f, "text1")->setText("   ");
    clic(&f, "command1");
    EXPECT_EQ(u.testi(), QStringList{"Non è stata inserita la descrizione "});

    // Leaving the name, and again at "&Registra" for a name typed and registered at once:
    // the inputs stay and no number is taken.
    u.messaggi.clear();
    testo(&f, "text1")->setText(" Banca Sella ");
    // A message box taking the focus is not leaving the field.
    QFocusEvent altra_finestra(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(testo(&f, "text1"), &altra_finestra);
    EXPECT_TRUE(u.messaggi.empty());
    esci_da(testo(&f, "text1"));
    testo(&f, "text2")->setText("Via Italia 2");
    clic(&f, "command1");
    EXPECT_EQ(u.testi(), QStringList({"Conto corrente già registrato", "Conto corrente già registrato"}));
    EXPECT_EQ(testo(&f, "text2")->text(), "Via Italia 2");
    EXPECT_EQ(valore_contatore("conto"), 51);
    EXPECT_EQ(conta_in("cc"), 1);
    EXPECT_EQ(registra_conto(ContoCorrente{}), EsitoTesoreria::NomeVuoto);
}

TEST_F(ContiCorrenti, CambiareIlSaldoPrecedenteLasciaIlSaldoDellAnno) {
    const QString codice = registra_conto_prova("Banca Sella", 1000);
    versa(codice, 200);
    VARCC v;
    auto* combo = figlio<QComboBox>(&v, "combo1");
    ASSERT_EQ(voci(combo), QStringList{"Banca Sella"});
    scegli_voce(combo, 0);
    auto* saldo = figlio<campo_importo>(&v, "text10");
    EXPECT_EQ(saldo->text(), "1.000");
    saldo->setText("1500");
    clic(&v, "command1");
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(conto_su_file(codice).saldo, 200);
    EXPECT_EQ(conto_su_file(codice).saldo_precedente, 1500);
    EXPECT_TRUE(combo->currentText().isEmpty());

    VISCC s;
    scegli_voce(figlio<QComboBox>(&s, "combo1"), 0);
    EXPECT_EQ(figlio<QLabel>(&s, "Label20")->text(), "1.700");
}

TEST_F(ContiCorrenti, LaSchedaInEuro) {
    flag_euro = VALUTA_EURO;
    const QString codice = registra_conto_prova("Banca Sella", 1000.50);
    ASSERT_EQ(registra_movimento_cc(codice, {"05/01/2024", "Prelevamento", 0, 200.25}), EsitoTesoreria::Fatto);
    VISCC s;
    scegli_voce(figlio<QComboBox>(&s, "combo1"), 0);
    EXPECT_EQ(figlio<QLabel>(&s, "Label11")->text(), "Banca Sella");
    EXPECT_EQ(figlio<QLabel>(&s, "Label20")->text(), "800,25");
}

// Index 1 admits equal names: every window addresses the account of the chosen position.
TEST_F(ContiCorrenti, ConNomiUgualiOgniFinestraAgisceSulContoScelto) {
    const QString primo = scrivi_conto("Banca");
    const QString secondo = scrivi_conto("Banca");
    const QString terzo = scrivi_conto("Credito");

    VARCC v;
    auto* combo = figlio<QComboBox>(&v, "combo1");
    ASSERT_EQ(voci(combo), QStringList({"Banca", "Banca", "Credito"}));
    scegli_voce(combo, 1);
    testo(&v, "text2")->setText("Via del secondo");
    clic(&v, "command1");
    EXPECT_EQ(conto_su_file(secondo).indirizzo, "Via del secondo");
    EXPECT_TRUE(conto_su_file(primo).indirizzo.isEmpty());

    // Renamed, it takes its place in name order; the next change in the same window
    // lands on the account chosen then.
    scegli_voce(combo, 0);
    testo(&v, "text1")->setText("Zeta");
    clic(&v, "command1");
    ASSERT_EQ(voci(combo), QStringList({"Banca", "Credito", "Zeta"}));
    scegli_voce(combo, 1);
    testo(&v, "text3")->setText("Torino");
    clic(&v, "command1");
    EXPECT_EQ(conto_su_file(terzo).citta, "Torino");
    EXPECT_EQ(conto_su_file(primo).descrizione, "Zeta");
    EXPECT_TRUE(conto_su_file(primo).citta.isEmpty());
    EXPECT_TRUE(conto_su_file(secondo).citta.isEmpty());

    // A name changed to another account's is refused, a change of case only is not.
    scegli_voce(combo, 2);
    testo(&v, "text1")->setText("Credito");
    clic(&v, "command1");
    EXPECT_EQ(u.testi(), QStringList{"Conto corrente già registrato"});
    EXPECT_EQ(conto_su_file(primo).descrizione, "Zeta");
    testo(&v, "text1")->setText("ZETA");
    clic(&v, "command1");
    EXPECT_EQ(conto_su_file(primo).descrizione, "ZETA");

    // The deletion takes the chosen one.
    ANNCC a;
    auto* scelta = figlio<QComboBox>(&a, "combo1");
    ASSERT_EQ(voci(scelta), QStringList({"Banca", "Credito", "ZETA"}));
    scegli_voce(scelta, 0);
    clic(&a, "command1");
    EXPECT_EQ(conta_in("cc"), 2);
    EXPECT_EQ(conto_su_file(primo).descrizione, "ZETA");
    EXPECT_EQ(conto_su_file(terzo).descrizione, "Credito");
}

TEST_F(ContiCorrenti, UnContoMovimentatoNonSiCancella) {
    const QString codice = registra_conto_prova("Banca Sella");
    DatiMovimento m{"10/02/2024", "Versamento", 100, 0};
    ASSERT_EQ(registra_movimento_cc(codice, m), EsitoTesoreria::Fatto);
    {
        ANNCC a;
        scegli_voce(figlio<QComboBox>(&a, "combo1"), 0);
        clic(&a, "command1");
        EXPECT_EQ(u.testi(), QStringList{"Il conto corrente non può essere cancellato perchè già movimentato"});
        EXPECT_EQ(u.beep_suonati, 1);
        EXPECT_EQ(conta_in("cc"), 1);
    }
    // Once its movements are cancelled it can go.
    {
        ANNMOVC m;
        scegli_voce(figlio<QComboBox>(&m, "combo1"), 0);
        auto* lista = figlio<QListWidget>(&m, "List1");
        ASSERT_EQ(lista->count(), 1);
        lista->item(0)->setSelected(true);
        clic(&m, "command1");
        EXPECT_EQ(lista->count(), 0);
    }
    ANNCC a;
    scegli_voce(figlio<QComboBox>(&a, "combo1"), 0);
    clic(&a, "command1");
    EXPECT_EQ(conta_in("cc"), 0);
    EXPECT_EQ(a.result(), QDialog::Accepted);
}

// A posting made meanwhile (here: while the change window shows the record) stays in the balance.
TEST_F(ContiCorrenti, UnaVariazioneNonCancellaIMovimentiRegistratiNelFrattempo) {
    const QString codice = registra_conto_prova("Banca Sella", 1000);
    versa(codice, 200);
    VARCC v;
    scegli_voce(figlio<QComboBox>(&v, "combo1"), 0);
    ASSERT_EQ(registra_movimento_cc(codice, {"10/02/2024", "Versamento", 30, 0}), EsitoTesoreria::Fatto);
    figlio<campo_importo>(&v, "text10")->setText("1500");
    clic(&v, "command1");
    EXPECT_EQ(conto_su_file(codice).saldo, 230);
    EXPECT_EQ(conto_su_file(codice).saldo_precedente, 1500);
}
