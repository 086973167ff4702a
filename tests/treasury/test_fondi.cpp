// Funds and their movements: REGFON, VARFON, REGMOVFO, ANNMOVFO.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ANNMOVFO.h"
#include "REGFON.h"
#include "REGMOVFO.h"
#include "VARFON.h"
#include "aiuti_tesoreria.h"
#include "archivi.h"
#include "archivio_aperto.h"
#include "campo_data.h"
#include "campo_importo.h"
#include "cassa.h"
#include "fondi.h"

class Fondi : public TesoreriaTest {
protected:
    Fondi() : TesoreriaTest(tesoreria_in_lire()) {}
};

TEST_F(Fondi, RegistrazioneDelFondo) {
    registra_fondo_prova("Fondo riserva straordinaria");
    REGFON f;
    auto* nome = figlio<QLineEdit>(&f, "text1");
    auto* saldo = figlio<campo_importo>(&f, "text2");
    auto* registra = figlio<QPushButton>(&f, "command1");
    nome->setText("   ");
    registra->click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stata inserita la descrizione "});

    // A name that only begins an existing one is a name of its own.
    u.messaggi.clear();
    nome->setText("  Fondo riserva  ");
    saldo->setText("-250");
    esci_da(nome);
    registra->click();
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(fondo_su_file("Fondo riserva"), (Fondo{"Fondo riserva", 0, -250, 0, {}}));
    EXPECT_TRUE(nome->text().isEmpty());
    EXPECT_EQ(saldo->text(), "0");

    // The exact name of a fund: refused when the field is left and again at "&Registra",
    // the inputs kept, nothing written.
    nome->setText("Fondo riserva ");
    saldo->setText("10");
    esci_da(nome);
    registra->click();
    EXPECT_EQ(u.testi(), QStringList({"Fondo già registrato", "Fondo già registrato"}));
    EXPECT_EQ(saldo->text(), "10");
    EXPECT_EQ(fondo_su_file("Fondo riserva").saldo_precedente, -250);
    EXPECT_EQ(conta_in("fon"), 2);
}

TEST_F(Fondi, VariazioneEdEliminazione) {
    registra_fondo_prova("Fondo lavori", 100);
    registra_fondo_prova("Fondo lavori tetto");
    registra_fondo_prova("Fondo spese legali");
    VARFON f;
    auto* combo = figlio<QComboBox>(&f, "combo1");
    auto* saldo = figlio<campo_importo>(&f, "text2");
    ASSERT_EQ(voci(combo), QStringList({"Fondo lavori", "Fondo lavori tetto", "Fondo spese legali"}));
    scegli_voce(combo, 0);
    EXPECT_EQ(saldo->text(), "100");
    saldo->setText("250");
    figlio<QPushButton>(&f, "command1")->click();
    EXPECT_EQ(fondo_su_file("Fondo lavori"), (Fondo{"Fondo lavori", 0, 250, 0, {}}));
    EXPECT_TRUE(combo->currentText().isEmpty());

    // A typed name that is no fund changes nothing and creates nothing.
    digita_voce(combo, "Fondo");
    saldo->setText("5");
    figlio<QPushButton>(&f, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito nessun fondo"});
    EXPECT_EQ(conta_in("fon"), 3);

    // A fund moved by a supplier payment stays; one whose name only begins it can go.
    {
        ArchivioAperto fon(h_fon, apri_fon, chiudi_fon), mfo(h_mfo, apri_mfo, chiudi_mfo);
        ASSERT_FALSE(registra_fondo("Fondo lavori tetto", "01/04/2024", "Pagamento Edil", 30).isEmpty());
    }
    u.messaggi.clear();
    scegli_voce(combo, 1);
    figlio<QPushButton>(&f, "Command3")->click();
    EXPECT_EQ(u.testi(), QStringList{"Il fondo non può essere eliminato perchè è stato movimentato"});
    scegli_voce(combo, 0);
    u.risposte = {7};
    figlio<QPushButton>(&f, "Command3")->click();
    EXPECT_EQ(conta_in("fon"), 3) << "answered NO";
    figlio<QPushButton>(&f, "Command3")->click();
    EXPECT_EQ(u.messaggi.back().testo, "Cancellare il fondo registrato?");
    EXPECT_EQ(conta_in("fon"), 2);
    EXPECT_EQ(voci(combo), QStringList({"Fondo lavori tetto", "Fondo spese legali"}));
}

TEST_F(Fondi, RegistrazioneMovimentiEAnnullamento) {
    registra_fondo_prova("Fondo riserva");
    muovi_fondo("Fondo riserva", 40, 0);
    imposta_contatore("mfo", 41);
    REGMOVFO f;
    auto* combo = figlio<QComboBox>(&f, "combo1");
    auto* data = figlio<campo_data>(&f, "text1");
    auto* descrizione = figlio<QLineEdit>(&f, "text2");
    auto* dare = figlio<campo_importo>(&f, "text3");
    auto* avere = figlio<campo_importo>(&f, "text4");
    auto* registra = figlio<QPushButton>(&f, "command1");

    // Refusals take no number.
    scegli_voce(combo, 0);
    descrizione->setText("x");
    data->setText("10/05/2024");
    dare->setText("100");
    avere->setText("50");
    registra->click();
    EXPECT_EQ(u.testi(), QStringList{"E' stato inserito sia un importo in dare che in avere"});
    // A typed name is a fund not registered; an empty list names no fund.
    for (const auto& [digitato, messaggio] : {std::pair{"Fondo", "Il fondo non risulta registrato"},
                                              std::pair{"", "Non è stato inserito nessun fondo"}}) {
        digita_voce(combo, digitato);
        registra->click();
        EXPECT_EQ(u.testi().back(), QString::fromUtf8(messaggio));
    }
    EXPECT_EQ(registra_movimento_fo("Fondo", {"10/05/2024", "x", 100, 0}), EsitoTesoreria::NonTrovato);
    EXPECT_EQ(valore_contatore("mfo"), 41);

    // With the counter at 41 the movement is number 42; a description of
    // blanks is a description, kept as typed.
    u.messaggi.clear();
    scegli_voce(combo, 0);
    descrizione->setText("   ");
    avere->setText("0");
    registra->click();
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, 140);
    EXPECT_EQ(record_di<MovimentoFondo>(nome_file_gestione("mfo"), "00000042").descrizione, "   ");
    EXPECT_EQ(valore_contatore("mfo"), 42);
    EXPECT_EQ(combo->currentText(), "Fondo riserva");
    EXPECT_EQ(data->testo(), "__/__/____");
    EXPECT_TRUE(descrizione->text().isEmpty());

    // Number 42 taken (by another workstation): 1042, and the counter at 1042.
    imposta_contatore("mfo", 41);
    QString chiave;
    ASSERT_EQ(registra_movimento_fo("Fondo riserva", {"11/05/2024", "Prelievo", 0, 50}, &chiave),
              EsitoTesoreria::Fatto);
    EXPECT_EQ(chiave, "00001042");
    EXPECT_EQ(valore_contatore("mfo"), 1042);
    EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, 90);

    ANNMOVFO a;
    scegli_voce(figlio<QComboBox>(&a, "combo1"), 0);
    auto* lista = figlio<QListWidget>(&a, "List1");
    ASSERT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->item(1)->text().size(), 92);
    EXPECT_EQ(lista->item(1)->text().right(8), "00000042");
    // Cancelling money taken out gives it back.
    lista->item(2)->setSelected(true);
    figlio<QPushButton>(&a, "command1")->click();
    EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, 140);
    ASSERT_EQ(lista->count(), 2);
    lista->item(1)->setSelected(true);
    u.risposte = {7};
    figlio<QPushButton>(&a, "command1")->click();
    EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, 140);
    figlio<QPushButton>(&a, "command1")->click();
    EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, 40);
    EXPECT_EQ(lista->count(), 1);
    verifica_saldi();
}

// Index 3 puts "Fondo 1" + date among the keys of "Fondo 12": each list holds its own fund alone.
TEST_F(Fondi, IMovimentiDiUnFondoSoltanto) {
    registra_fondo_prova("Fondo 1");
    registra_fondo_prova("Fondo 12");
    for (const auto& [nome, data] : {std::pair{"Fondo 12", "10/01/2024"}, std::pair{"Fondo 1", "20/01/2024"},
                                     std::pair{"Fondo 12", "05/02/2024"}, std::pair{"Fondo 1", "01/03/2024"}})
        ASSERT_EQ(registra_movimento_fo(nome, {data, nome, 10, 0}), EsitoTesoreria::Fatto);
    const QStringList uno = righe_scelta_fondo("Fondo 1");
    ASSERT_EQ(uno.size(), 2);
    EXPECT_TRUE(uno[0].startsWith("20/01/2024 Fondo 1 "));
    EXPECT_TRUE(uno[1].startsWith("01/03/2024 Fondo 1 "));
    EXPECT_EQ(righe_scelta_fondo("Fondo 12").size(), 2);
    verifica_saldi();
}

// Money put into "Dare" needs no "Avere": leaving it with an amount, by any
// key (Return, Tab, Shift+Tab) or by a click into another field, goes on to
// "&Registra"; with no amount the focus goes where the user sent it.
TEST_F(Fondi, DalDareSiPassaARegistra) {
    registra_fondo_prova("Fondo riserva");
    REGMOVFO f;
    f.show();
    QApplication::setActiveWindow(&f);
    auto* dare = figlio<campo_importo>(&f, "text3");
    auto* avere = figlio<campo_importo>(&f, "text4");
    auto* descrizione = figlio<QLineEdit>(&f, "text2");
    enum Uscita { Invio, Tab, IndietroTab, ClicSuAvere, ClicSuDescrizione };
    const struct Caso {
        const char* dare;
        Uscita uscita;
        const char* atteso;
    } casi[] = {
        {"100", Invio, "command1"},       {"100", Tab, "command1"},
        {"100", ClicSuAvere, "command1"}, {"100", IndietroTab, "command1"},
        {"", IndietroTab, "text2"},       {"", Tab, "text4"},
        {"0", ClicSuAvere, "text4"},      {"100", ClicSuDescrizione, "command1"},
        {"", ClicSuDescrizione, "text2"},
    };
    for (const Caso& caso : casi) {
        dare->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(dare->hasFocus());
        dare->setText(caso.dare);
        switch (caso.uscita) {
        case Invio:
            QTest::keyClick(dare, Qt::Key_Return);
            break;
        case Tab:
            QTest::keyClick(dare, Qt::Key_Tab);
            break;
        case IndietroTab:
            QTest::keyClick(dare, Qt::Key_Tab, Qt::ShiftModifier);
            break;
        case ClicSuAvere:
            QTest::mouseClick(avere, Qt::LeftButton);
            break;
        case ClicSuDescrizione:
            QTest::mouseClick(descrizione, Qt::LeftButton);
            break;
        }
        QApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget()) << caso.dare << " " << caso.uscita;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), caso.atteso) << caso.dare << " " << caso.uscita;
    }
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();

    // A window that goes with the focus in "Dare" reads none of its controls on the way.
    auto* altra = new REGMOVFO;
    altra->show();
    QApplication::setActiveWindow(altra);
    auto* dare_altra = figlio<campo_importo>(altra, "text3");
    dare_altra->setFocus();
    QApplication::processEvents();
    dare_altra->setText("100");
    delete altra;
    QApplication::processEvents();
}
