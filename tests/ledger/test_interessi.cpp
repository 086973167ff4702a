// Late-payment interest: the list of dues, the computation on a 360-day
// year, the registration of the charge and its journal movement.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTest>

#include "REGMORA.h"
#include "aiuti_scadenzario.h"
#include "campo_importo.h"
#include "contatori.h"
#include "contesto.h"
#include "interessi_mora.h"
#include "record_prova.h"
#include "scadenzario.h"
#include "scadenzario_prova.h"

namespace test_interessi {

DatiInteressiMora dati_interessi(const QString& scadenza, double importo, double interessi) {
    DatiInteressiMora d;
    d.nominativo = "ROSSI MARIO";
    d.fino = "31/08/2024";
    d.scadenza = scadenza;
    d.importo_scadenza = importo;
    d.interessi = interessi;
    d.descrizione_contabile = "Interessi mora ROSSI MARIO";
    d.descrizione_scadenza = "Interessi mora ";
    d.voce = "Acqua fredda";
    return d;
}

std::int64_t record_di_file(const char* base) {
    return conta_record(nome_file_gestione(base));
}

} // namespace test_interessi

using namespace test_interessi;

TEST(InteressiMora, CalcoloSuUnAnnoDi360Giorni) {
    struct CasoCalcolo {
        const char* da;
        const char* a;
        double tasso, importo, atteso;
    } casi[] = {
        {"01/01/2001", "31/12/2001", 10, 1000000, 364 * (10.0 / 360) * 1000000 / 100},
        {"15/03/2008", "14/06/2008", 7.5, 500, 91 * (7.5 / 360) * 500 / 100},
        {"14/06/2008", "15/03/2008", 7.5, 500, -91 * (7.5 / 360) * 500 / 100},
        {"01/03/2024", "31/03/2024", 12, 360, 30 * 0.12},
        {"01/03/2024", "01/03/2024", 12, 360, 0},
    };
    for (const auto& c : casi) {
        const auto i = calcola_interessi(c.da, c.a, c.tasso, c.importo);
        ASSERT_TRUE(i.has_value()) << c.da;
        EXPECT_DOUBLE_EQ(*i, c.atteso) << c.da << " " << c.a;
    }
    EXPECT_NEAR(*calcola_interessi("01/01/2001", "31/12/2001", 10, 1000000), 101111.11, 0.01);
    EXPECT_FALSE(calcola_interessi("", "31/12/2001", 10, 1000).has_value());

    // Cut, not rounded: to the lira, or downward to the cent.
    flag_euro = VALUTA_LIRE;
    EXPECT_EQ(interessi_da_registrare(101111.11111), Valuta::intero(101111));
    flag_euro = VALUTA_EURO;
    EXPECT_EQ(interessi_da_registrare(9.479166666), Valuta::grezzo(94700));
    EXPECT_EQ(interessi_da_registrare(-9.479166666), Valuta::grezzo(-94800));
}

TEST(InteressiMora, LeScadenzeElencateFinoAllaData) {
    ScadenzarioProva cond;
    const QStringList righe = elenca_scadenze(cond.rossi, "30/04/2024");
    QStringList chiavi;
    for (const QString& r : righe)
        chiavi << chiave_di_riga(r);
    // The balance, the manual due and the instalment due on the date itself;
    // not the settled instalment, the payments, the absorbed credit or what comes after.
    EXPECT_EQ(chiavi, (QStringList{cond.k.saldo_rossi, cond.k.manuale, cond.k.rata_rossi_2}));
    EXPECT_TRUE(righe[1].startsWith("15/03/2024 Spese legali")) << righe[1].toStdString();
    EXPECT_EQ(righe[1].mid(51, 11), "      80,50");
    EXPECT_EQ(elenca_scadenze(cond.rossi, "31/12/2024").size(), 4);
    // Credits of the tenant drop out: only her instalments.
    EXPECT_EQ(elenca_scadenze(cond.bianchi, "31/12/2024").size(), 2);
}

TEST(InteressiMora, RegistrazioneInLireEInEuro) {
    ScadenzarioProva cond;
    struct CasoRegistrazione {
        std::int16_t valuta;
        double interessi;
        double registrati;
    } casi[] = {
        {VALUTA_LIRE, 364 * (10.0 / 360) * 1000000 / 100, 101111},
        {VALUTA_EURO, 91 * (7.5 / 360) * 500 / 100, 9.47},
        {VALUTA_EURO, -91 * (7.5 / 360) * 500 / 100, -9.48},
        {VALUTA_EURO, 0, 0},
    };
    for (const auto& c : casi) {
        flag_euro = c.valuta;
        QString chiave_sd, chiave_mc;
        ASSERT_EQ(registra_interessi_mora(dati_interessi(cond.k.rata_rossi_3, 300, c.interessi), &chiave_sd,
                                          &chiave_mc),
                  EsitoInteressi::Registrati);
        const Scadenza s = cond.leggi_scadenza(chiave_sd);
        EXPECT_EQ(s.dare, c.registrati);
        EXPECT_EQ(s.avere, 0);
        EXPECT_EQ(s.tipo, TIPO_ADDEBITO_INDIVIDUALE);
        EXPECT_EQ(s.interessi_mora, 1);
        EXPECT_EQ(s.persona, cond.rossi);
        EXPECT_EQ(s.unita, "01001");
        EXPECT_EQ(s.ruolo, RUOLO_PROPRIETARIO);
        EXPECT_EQ(s.data, "20240831");
        EXPECT_EQ(s.data_riferimento, "20240831");
        EXPECT_EQ(s.persona_data, cond.rossi + "20240831");
        EXPECT_EQ(s.descrizione, "Interessi mora ");
        EXPECT_EQ(s.movimento, "");
        const Movimento m = record_di<Movimento>(nome_file_gestione("mc"), chiave_mc);
        EXPECT_EQ(m.avere, c.registrati);
        EXPECT_EQ(m.dare, 0);
        EXPECT_EQ(m.tipo, MOV_SPESA_INDIVIDUALE);
        EXPECT_EQ(m.lato, RUOLO_PROPRIETARIO);
        EXPECT_EQ(m.voce, "Acqua fredda");
        EXPECT_EQ(m.voce_data, "Acqua fredda20240831");
        EXPECT_EQ(m.persona, cond.rossi);
        EXPECT_EQ(m.unita, "01001");
        EXPECT_EQ(m.data, "20240831");
        EXPECT_EQ(m.descrizione, "Interessi mora ROSSI MARIO");
        EXPECT_EQ(m.scadenza, chiave_sd);
        EXPECT_EQ(m.fornitore, "");
        EXPECT_EQ(chiave_mc, chiave_progressivo("mc", valore_contatore("mc")));
    }
    // The due itself is left as it was.
    EXPECT_EQ(cond.leggi_scadenza(cond.k.rata_rossi_3).dare, 300);
    EXPECT_TRUE(cond.utente.messaggi.empty());
}

TEST(InteressiMora, LInteresseDiUnNuovoInquilinoHaIlSuoRuolo) {
    ScadenzarioProva cond;
    const QString rata =
        cond.scadenza("01002", cond.verdi, "20240731", TIPO_RATA_PREVENTIVO, RUOLO_NUOVO_INQUILINO, 90);
    QString chiave_sd, chiave_mc;
    ASSERT_EQ(registra_interessi_mora(dati_interessi(rata, 90, 1.5), &chiave_sd, &chiave_mc),
              EsitoInteressi::Registrati);
    EXPECT_EQ(cond.leggi_scadenza(chiave_sd).ruolo, RUOLO_NUOVO_INQUILINO);
    EXPECT_EQ(record_di<Movimento>(nome_file_gestione("mc"), chiave_mc).lato, RUOLO_NUOVO_INQUILINO);
}

TEST(InteressiMora, RifiutiNellOrdineDeiControlli) {
    ScadenzarioProva cond;
    struct CasoRifiutoInteressi {
        const char* nome;
        std::function<void(DatiInteressiMora&)> cambia;
        EsitoInteressi esito;
        const char* messaggio; // null: nothing said
    } casi[] = {
        {"nessun nominativo", [](auto& d) { d.nominativo.clear(); }, EsitoInteressi::SenzaNominativo,
         nullptr},
        {"data", [](auto& d) { d.fino = "__/__/____"; }, EsitoInteressi::Data,
         "La data inserita non è valida"},
        {"nessuna scadenza", [](auto& d) { d.scadenza.clear(); }, EsitoInteressi::Scadenza,
         "Non è stata selezionata nessuna scadenza"},
        {"importo", [](auto& d) { d.importo_scadenza = 0; }, EsitoInteressi::Importo,
         "Non è stato inserito l'importo"},
        {"descrizione contabile", [](auto& d) { d.descrizione_contabile.clear(); },
         EsitoInteressi::DescrizioneContabile, "Non è stata inserita la descrizione"},
        {"descrizione scadenza", [](auto& d) { d.descrizione_scadenza.clear(); },
         EsitoInteressi::DescrizioneScadenza, "Non è stata inserita la descrizione"},
        {"voce vuota", [](auto& d) { d.voce.clear(); }, EsitoInteressi::Voce,
         "Non è stata inserita la voce di spesa"},
        {"voce non individuale", [](auto& d) { d.voce = "Pulizia"; }, EsitoInteressi::Voce,
         "Non è stata inserita la voce di spesa"},
        {"voce inesistente", [](auto& d) { d.voce = "Qualsiasi testo"; }, EsitoInteressi::Voce,
         "Non è stata inserita la voce di spesa"},
    };
    const std::int64_t sd = record_di_file("sd"), mc = record_di_file("mc");
    for (const auto& c : casi) {
        cond.utente.messaggi.clear();
        DatiInteressiMora d = dati_interessi(cond.k.rata_rossi_3, 300, 5);
        c.cambia(d);
        EXPECT_EQ(registra_interessi_mora(d), c.esito) << c.nome;
        if (!c.messaggio) {
            EXPECT_TRUE(cond.utente.messaggi.empty()) << c.nome;
            continue;
        }
        ASSERT_EQ(cond.utente.messaggi.size(), 1u) << c.nome;
        EXPECT_EQ(cond.utente.messaggi[0].testo, QString::fromUtf8(c.messaggio)) << c.nome;
        EXPECT_EQ(cond.utente.messaggi[0].stile, 48) << c.nome;
    }
    EXPECT_EQ(record_di_file("sd"), sd);
    EXPECT_EQ(record_di_file("mc"), mc);
}

TEST(InteressiMora, AddebitoEMovimentoInsiemeONessunoDeiDue) {
    ScadenzarioProva cond;
    const std::int64_t sd = record_di_file("sd"), mc = record_di_file("mc");
    const std::int32_t contatore_sd = valore_contatore("sd"), contatore_mc = valore_contatore("mc");
    // Writes: counter "sd", charge, counter "mc", movement. Any failing undoes them all.
    for (int n = 1; n <= 4; ++n) {
        cond.utente.messaggi.clear();
        vmx::VmxGuastoScrittura(n, vmx::VMX_ERRORE_DISCO);
        EXPECT_EQ(registra_interessi_mora(dati_interessi(cond.k.rata_rossi_3, 300, 5)),
                  EsitoInteressi::Fallita)
            << n;
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_EQ(record_di_file("sd"), sd) << n;
        EXPECT_EQ(record_di_file("mc"), mc) << n;
        EXPECT_EQ(valore_contatore("sd"), contatore_sd) << n;
        EXPECT_EQ(valore_contatore("mc"), contatore_mc) << n;
        ASSERT_FALSE(cond.utente.messaggi.empty()) << n;
        EXPECT_EQ(cond.utente.messaggi.back().titolo, "Errore durante operazione sugli archivi") << n;
    }
}

TEST(InteressiMora, UnaChiaveOccupataPassaOltreEIlMovimentoPuntaAllAddebito) {
    ScadenzarioProva cond;
    imposta_contatore("sd", 2); // "00000003" is taken
    Movimento altro;
    altro.descrizione = "Spesa di un'altra postazione";
    scrivi_record(nome_file_gestione("mc"), "00000001", altro);
    QString chiave_sd, chiave_mc;
    ASSERT_EQ(registra_interessi_mora(dati_interessi(cond.k.rata_rossi_3, 300, 5), &chiave_sd, &chiave_mc),
              EsitoInteressi::Registrati);
    EXPECT_EQ(chiave_sd, "00001003");
    EXPECT_EQ(chiave_mc, "00001001");
    EXPECT_EQ(record_di<Movimento>(nome_file_gestione("mc"), chiave_mc).scadenza, "00001003");
    EXPECT_EQ(cond.leggi_scadenza("00000003").dare, 300); // untouched
    EXPECT_TRUE(cond.utente.messaggi.empty());
}

TEST(InteressiMora, LaFinestraCalcolaERegistra) {
    ScadenzarioProva cond;
    registra_voce_prova("Interessi", 0, VOCE_INDIVIDUALE);
    REGMORA w;
    auto* nomi = controllo<QComboBox>(&w, "combo1");
    auto* lista = controllo<QListWidget>(&w, "List1");
    auto* tasso = controllo<campo_importo>(&w, "text6");
    auto* fino = controllo<QLineEdit>(&w, "text1");
    auto* interessi = controllo<campo_importo>(&w, "text2");
    auto* voci = controllo<QComboBox>(&w, "combo2");
    auto* registra = controllo<QPushButton>(&w, "command1");
    EXPECT_EQ(voci_di(voci), (QStringList{"Acqua fredda", "Interessi"}));
    EXPECT_EQ(tasso->text(), "0,00");

    scegli_voce(nomi, nomi->findText("ROSSI MARIO"));
    ASSERT_EQ(lista->count(), 4);
    // Rate 0: clicking a due leaves the interest at 0.
    lista->setCurrentRow(3);
    emit lista->itemClicked(lista->item(3));
    EXPECT_EQ(controllo<QLabel>(&w, "Label9")->text(), "31/07/2024");
    EXPECT_EQ(controllo<campo_importo>(&w, "text10")->valore(), Valuta::intero(300));
    EXPECT_EQ(controllo<QLineEdit>(&w, "text3")->text(), "Interessi mora ROSSI MARIO");
    EXPECT_EQ(controllo<QLineEdit>(&w, "text4")->text(), "Interessi mora ");
    EXPECT_EQ(interessi->valore(), Valuta());

    // A rate typed and left: 300 × 7,5% over the 31 days to 31/08 on 360.
    tasso->setText("7,50");
    lascia(tasso);
    fino->setText("31/08/2024");
    lascia(fino);
    EXPECT_EQ(interessi->text(), "1,94");
    voci->setEditText("Interessi");
    registra->click();
    const QString chiave = chiave_progressivo("sd", valore_contatore("sd"));
    EXPECT_EQ(cond.leggi_scadenza(chiave).dare, 1.93); // 1,9375 cut to the cent
    EXPECT_EQ(controllo<QLineEdit>(&w, "text3")->text(), "");

    // Registering again: the due's amount was reset.
    registra->click();
    EXPECT_EQ(cond.utente.testi().last(), "Non è stato inserito l'importo");

    // An interest typed by hand is what is registered.
    emit lista->itemClicked(lista->item(3));
    interessi->setText("12,345");
    emit interessi->textEdited(interessi->text());
    registra->click();
    EXPECT_EQ(cond.leggi_scadenza(chiave_progressivo("sd", valore_contatore("sd"))).dare, 12.34);

    // Reloading the items does not repeat them.
    w.carica_voci();
    EXPECT_EQ(voci->count(), 2);
}

// The window shown and active, with ROSSI MARIO's dues listed: focus moves,
// and fields are left, only in the active window.
class MoraAttiva : public ::testing::Test {
protected:
    void SetUp() override {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        scegli_voce(nomi, nomi->findText("ROSSI MARIO"));
        ASSERT_EQ(lista->count(), 4);
    }
    // An interest of 5,00 typed by hand, registered on the due the window shows.
    void registra_5_euro() {
        controllo<campo_importo>(&w, "text2")->setText("5,00");
        emit controllo<campo_importo>(&w, "text2")->textEdited("5,00");
        controllo<QComboBox>(&w, "combo2")->setEditText("Acqua fredda");
        controllo<QLineEdit>(&w, "text1")->setText("31/08/2024");
        controllo<QPushButton>(&w, "command1")->click();
    }
    ScadenzarioProva cond;
    REGMORA w;
    QComboBox* nomi = controllo<QComboBox>(&w, "combo1");
    QListWidget* lista = controllo<QListWidget>(&w, "List1");
};

TEST_F(MoraAttiva, IlTastoDiAccessoControllaPrimaIlCampoLasciato) {
    auto* fino = controllo<QLineEdit>(&w, "text1");
    auto* interessi = controllo<campo_importo>(&w, "text2");
    auto* registra = controllo<QPushButton>(&w, "command1");
    lista->setCurrentRow(3);
    emit lista->itemClicked(lista->item(3));
    controllo<campo_importo>(&w, "text6")->setText("7,50");
    fino->setText("31/08/2024");
    w.calcola();
    EXPECT_EQ(interessi->text(), "1,94");

    // Alt+R from the date just typed: the date is left, and the interest
    // follows it, before the button is pressed.
    QStringList al_clic;
    QObject::connect(registra, &QPushButton::clicked, &w, [&] { al_clic << interessi->text(); });
    w.show();
    fino->setFocus();
    fino->setText("30/09/2024");
    QShortcutEvent tasto(QKeySequence("Alt+R"), 0);
    QCoreApplication::sendEvent(registra, &tasto);
    EXPECT_EQ(al_clic, QStringList{"3,81"}); // 300 × 7,5% × 61 / 360

    // A date refused on leaving keeps the button from being pressed.
    al_clic.clear();
    cond.utente.messaggi.clear();
    fino->setFocus();
    fino->setText("31/12/2025");
    EXPECT_TRUE(QCoreApplication::sendEvent(registra, &tasto));
    EXPECT_EQ(cond.utente.testi(),
              QStringList{"La data inserita non è compresa nel periodo di gestione del condominio"});
    EXPECT_EQ(w.focusWidget(), fino);
    EXPECT_TRUE(al_clic.isEmpty());
}

TEST_F(MoraAttiva, UnaScadenzaRaggiuntaConLeFrecceEScelta) {
    auto* importo = controllo<campo_importo>(&w, "text10");
    // Tab into the list marks its first line without choosing it.
    lista->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(importo->valore(), Valuta());
    // The manual due of 80,50, then with the arrow keys the instalment of 300 after it.
    lista->setCurrentRow(1);
    emit lista->itemClicked(lista->item(1));
    EXPECT_EQ(importo->valore(), Valuta::da_double(80.5));
    QTest::keyClick(lista, Qt::Key_Down);
    ASSERT_EQ(lista->currentRow(), 2);
    EXPECT_EQ(importo->valore(), Valuta::intero(300));
    EXPECT_EQ(controllo<QLabel>(&w, "Label9")->text(), "30/04/2024");
    registra_5_euro();
    // The charge stands on the instalment the window showed.
    const Scadenza s = cond.leggi_scadenza(chiave_progressivo("sd", valore_contatore("sd")));
    EXPECT_EQ(s.dare, 5);
    EXPECT_EQ(s.unita, "01001");
    EXPECT_TRUE(cond.utente.messaggi.empty()) << cond.utente.testi().join('|').toStdString();
}

// A list date typed and left builds the list again, with no line chosen
// (Alt+R then says so), however the date is left, and whatever line was
// chosen before; but for a line clicked in the list, which is what leaves the
// date: the click and the rebuild are one gesture, and that line stays
// chosen, the registration standing on the due the window shows.
TEST_F(MoraAttiva, LaListaCostruitaDiNuovoTieneSoloLaRigaCliccataLasciandoLaData) {
    enum Uscita { Tab, IndietroTab, ClicSulTasso, ClicSullaRiga0, ClicSullaRiga3 };
    const struct Caso {
        Uscita uscita;
        int scelta;        // the line chosen once the list is built again, -1 none
        const char* unita; // the unit of the charge registered, "" refused
    } casi[] = {
        {Tab, -1, ""},
        {IndietroTab, -1, ""},
        {ClicSulTasso, -1, ""},
        // The 31/07 instalment, after the new list date: gone from the list.
        {ClicSullaRiga3, -1, ""},
        // Last: the charge registered joins the list.
        {ClicSullaRiga0, 0, "01001"},
    };
    auto* data = controllo<QLineEdit>(&w, "text5");
    auto* registra = controllo<QPushButton>(&w, "command1");
    for (const Caso& c : casi) {
        SCOPED_TRACE(int(c.uscita));
        cond.utente.messaggi.clear();
        data->setText(oggi());
        w.elenca();
        ASSERT_EQ(lista->count(), 4);
        // The manual due of 15/03 chosen first.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->item(1)).center());
        ASSERT_EQ(controllo<QLabel>(&w, "Label9")->text(), "15/03/2024");
        data->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        data->setText("30/06/2024");
        switch (c.uscita) {
        case Tab:
            QTest::keyClick(data, Qt::Key_Tab);
            break;
        case IndietroTab:
            QTest::keyClick(data, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case ClicSulTasso:
            QTest::mouseClick(controllo<QLineEdit>(&w, "text6"), Qt::LeftButton);
            break;
        case ClicSullaRiga0:
        case ClicSullaRiga3: {
            QListWidgetItem* riga = lista->item(c.uscita == ClicSullaRiga0 ? 0 : 3);
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(riga).center());
        } break;
        }
        QApplication::processEvents();
        ASSERT_EQ(lista->count(), 3);
        QListWidgetItem* scelta = lista->currentItem();
        EXPECT_EQ(scelta && scelta->isSelected() ? lista->row(scelta) : -1, c.scelta);
        const int contatore = valore_contatore("sd");
        controllo<campo_importo>(&w, "text2")->setText("5,00");
        emit controllo<campo_importo>(&w, "text2")->textEdited("5,00");
        controllo<QComboBox>(&w, "combo2")->setEditText("Acqua fredda");
        controllo<QLineEdit>(&w, "text1")->setText("31/08/2024");
        controllo<QLineEdit>(&w, "text4")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !cond.utente.messaggi.empty() || valore_contatore("sd") != contatore; }, 2000));
        if (*c.unita) {
            EXPECT_TRUE(cond.utente.messaggi.empty()) << cond.utente.testi().join('|').toStdString();
            EXPECT_EQ(cond.leggi_scadenza(chiave_progressivo("sd", valore_contatore("sd"))).unita, c.unita);
        } else {
            EXPECT_EQ(cond.utente.testi(), QStringList{"Non è stata selezionata nessuna scadenza"});
            EXPECT_EQ(valore_contatore("sd"), contatore);
            EXPECT_EQ(QApplication::focusWidget(), registra);
        }
    }
}

// A line clicked on the way out of the list date is chosen before that date,
// once the focus has settled, builds the list again: the line stays chosen,
// and the registration stands on the due the window shows.
TEST_F(MoraAttiva, UnaRigaCliccataLasciandoLaDataDellElencoRestaScelta) {
    controllo<QLineEdit>(&w, "text5")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(2)).center());
    QApplication::processEvents();
    ASSERT_EQ(lista->count(), 4);
    ASSERT_NE(lista->currentItem(), nullptr);
    EXPECT_EQ(lista->currentRow(), 2);
    EXPECT_TRUE(lista->currentItem()->isSelected());
    EXPECT_EQ(controllo<QLabel>(&w, "Label9")->text(), "30/04/2024");
    registra_5_euro();
    EXPECT_TRUE(cond.utente.messaggi.empty()) << cond.utente.testi().join('|').toStdString();
    EXPECT_EQ(cond.leggi_scadenza(chiave_progressivo("sd", valore_contatore("sd"))).unita, "01001");
}
