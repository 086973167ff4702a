/*
 * Tests the run that turns an extraordinary budget into owners' and tenants' shares and, when
 * definitive, into dated instalments, called both directly and through the GENSTRA window. The
 * fixture writes the budget "Tetto"; a test builds a plan, runs it, then reads back the shares,
 * the instalments, the budget record and the messages shown. A provisional run may be repeated,
 * while a definitive one closes the budget, so a test that needs another successful run writes a
 * new budget. Messages gather in u, which is why many tests clear them before the step they judge.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>

#include "campo_data.h"
#include "campo_importo.h"

#include "GENSTRA.h"
#include "finestre_prova.h"
#include "generazione_straordinaria.h"
#include "straordinari_prova.h"

using namespace finestre_prova;

namespace test_generazione_straordinaria_cpp {
// Compared word for word, both for the direct run and for the window.
const QString domanda =
    "E' stato scelto di generare il bilancio straordinario in modo definitivo. Non potrà più "
    "essere modificato. Confermare l'operazione.";

// Instalments are numbered from 1, so the first date goes to slot 1 and slot 0 is not filled. An
// empty perc means equal instalments; otherwise it needs a value for each date, since both lists
// are read with the same index.
PianoRate piano(std::vector<QString> date, std::vector<double> perc = {}, double arrotondamento = 0) {
    PianoRate p;
    p.numero_rate = int(date.size());
    p.percentuali = !perc.empty();
    p.arrotondamento = arrotondamento;
    for (std::size_t i = 0; i < date.size(); ++i) {
        p.date[i + 1] = date[i];
        if (!perc.empty()) p.percentuali_rate[i + 1] = perc[i];
    }
    return p;
}

class GenerazioneStraordinaria : public StraordinariTest {
protected:
    GenerazioneStraordinaria() {
        // 1000 of "Pulizia" (owners) and 1000 of "Ascensore" (70 % owner, 30 % tenant).
        scrivi_bilancio_prova("Tetto", {{"Pulizia", 1000}, {"Ascensore", 1000}});
    }
    // (unit, role, description, amount, date) of every entry, in key order.
    std::vector<std::tuple<QString, int, QString, double, QString>> rate() const {
        // The expectations in the loop make this usable only while every instalment belongs to
        // "Tetto": a test that also generates another budget has to call it before doing so.
        std::vector<std::tuple<QString, int, QString, double, QString>> v;
        for (const auto& [k, s] : scadenze_prova()) {
            EXPECT_EQ(s.tipo, TIPO_RATA_STRAORDINARIO);
            EXPECT_EQ(s.bilancio, "Tetto");
            v.emplace_back(s.unita, s.ruolo, s.descrizione, s.dare, s.data);
        }
        return v;
    }
};
using Quote = std::vector<std::pair<double, double>>;

// Shown and active, as the menu opens it: where the focus is can be asked.
void mostra(QWidget* w) {
    // A widget gets the keyboard focus only in an active window, so the events are run to let the
    // activation happen before the test goes on.
    w->show();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
}

// Types into the field and leaves it by Tab, as a user does, letting the focus settle.
void scrivi_e_lascia(campo_data* campo, const QString& testo) {
    // The field must really have the focus first, because losing it to the next widget is what
    // tells the window that the date was left. The text is set in between, so it is complete at
    // that moment.
    campo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    campo->setText(testo);
    campo->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}
} // namespace test_generazione_straordinaria_cpp

using namespace test_generazione_straordinaria_cpp;

TEST_F(GenerazioneStraordinaria, ProvvisoriaRipetibileSenzaRate) {
    // Unit 1 has 500 thousandths and no tenant: 500 of each item, 1000 for the owner. Unit 2 has
    // 300 of "Pulizia" for the owner and 300 of "Ascensore" split 210 and 90, so 510 and 90. Unit
    // 3 has 200 + 200 = 400.
    const Quote attese{{1000, 0}, {510, 90}, {400, 0}};
    EXPECT_EQ(genera_bilancio_straordinario("Tetto", piano({"31/01/2024", "29/02/2024"}), false),
              EsitoGenerazione::Effettuata);
    EXPECT_EQ(quote(), attese);
    EXPECT_EQ(genera_bilancio_straordinario("Tetto", piano({"31/01/2024"}), false),
              EsitoGenerazione::Effettuata);
    // The same shares as after the first run: they are replaced, not added up.
    EXPECT_EQ(quote(), attese);
    EXPECT_TRUE(scadenze_prova().empty());
    const BilancioStraordinario b = leggi_bilancio_prova("Tetto");
    EXPECT_EQ(b.definitivo, 0);
    // Taken from the second plan, so a provisional run too stores its plan in the budget.
    EXPECT_EQ(b.numero_rate, 1);
    EXPECT_EQ(b.rate_uguali, 1);
    EXPECT_EQ(u.testi(), QStringList({"Operazione effettuata", "Operazione effettuata"}));
}

TEST_F(GenerazioneStraordinaria, DefinitivaScriveLeRateEBlocca) {
    EXPECT_EQ(genera_bilancio_straordinario("Tetto", piano({"31/01/2024", "29/02/2024", "31/03/2024"}, {}, 1),
                                            true),
              EsitoGenerazione::Effettuata);
    EXPECT_EQ(u.testi(), QStringList({domanda, "Operazione effettuata"}));
    EXPECT_EQ(u.messaggi[0].stile, 292);
    const auto v = rate();
    // Three owners and one tenant have a share, each in three instalments: 4 x 3 = 12. In key
    // order unit 1 has indexes 0 to 2, the owner of unit 2 has 3 to 5, its tenant 6 to 8 and unit
    // 3 has 9 to 11.
    ASSERT_EQ(v.size(), 12u);
    // 1000 / 3 = 333.33 → 334 rounded up; 510 / 3 = 170; tenant 90 / 3 = 30; 400 / 3 = 133.33 → 134.
    EXPECT_EQ(v[0],
              std::make_tuple(QString("01001"), 1, QString("Tetto 1° rata"), 334.0, QString("20240131")));
    EXPECT_EQ(v[4],
              std::make_tuple(QString("01002"), 1, QString("Tetto 2° rata"), 170.0, QString("20240229")));
    EXPECT_EQ(v[6],
              std::make_tuple(QString("01002"), 2, QString("Tetto 1° rata"), 30.0, QString("20240131")));
    EXPECT_EQ(v[11],
              std::make_tuple(QString("01003"), 1, QString("Tetto 3° rata"), 134.0, QString("20240331")));
    EXPECT_EQ(leggi_bilancio_prova("Tetto").definitivo, 1);
    EXPECT_EQ(leggi_bilancio_prova("Tetto").arrotondamento, 1);

    // A definitive budget is refused: no second set of instalments.
    u.messaggi.clear();
    EXPECT_EQ(genera_bilancio_straordinario("Tetto", piano({"31/01/2024"}), true),
              EsitoGenerazione::Rifiutata);
    // The refusal is the only message, so it comes before the confirmation is asked.
    EXPECT_EQ(u.testi(), QStringList({"Il bilancio straordinario è stato già generato in modo definitivo"}));
    EXPECT_EQ(scadenze_prova().size(), 12u);
}

TEST_F(GenerazioneStraordinaria, UnaRataSoloIlNomeESubentroSullaSeconda) {
    Unita u1 = unita(1);
    // The change of owner falls on the second instalment's own date, and that day already belongs
    // to the new owner: instalment 1 keeps role 1, while 2 and 3 go to role 3.
    u1.subentro_proprietario = 1;
    u1.nuovo_proprietario = "00052";
    u1.data_subentro_proprietario = "20240229";
    p.scrivi_unita(chiave_unita("01", 1), u1);
    EXPECT_EQ(genera_bilancio_straordinario("Tetto", piano({"31/01/2024", "29/02/2024", "31/03/2024"}), true),
              EsitoGenerazione::Effettuata);
    const auto v = rate();
    EXPECT_EQ(v[0],
              std::make_tuple(QString("01001"), 1, QString("Tetto 1° rata"), 333.33, QString("20240131")));
    EXPECT_EQ(v[1],
              std::make_tuple(QString("01001"), 3, QString("Tetto 2° rata"), 333.33, QString("20240229")));
    EXPECT_EQ(v[2],
              std::make_tuple(QString("01001"), 3, QString("Tetto 3° rata"), 333.33, QString("20240331")));
    // The role alone does not say who pays; the record must also carry the new owner's code.
    EXPECT_EQ(p.leggi_scadenza(scadenze_prova()[1].first).persona, "00052");

    // With a single instalment the description is the budget's name, without "1° rata". This part
    // comes after rate(), which accepts only "Tetto".
    scrivi_bilancio_prova("Unica", {{"Pulizia", 90}});
    EXPECT_EQ(genera_bilancio_straordinario("Unica", piano({"15/06/2024"}), true),
              EsitoGenerazione::Effettuata);
    for (const auto& [k, s] : scadenze_prova())
        if (s.bilancio == "Unica") EXPECT_EQ(s.descrizione, "Unica");
}

TEST_F(GenerazioneStraordinaria, PercentualeZeroSaltaLaRataENumeriTenuti) {
    // The 0 in the middle writes no record, and the third instalment keeps its own number instead
    // of becoming the second.
    EXPECT_EQ(genera_bilancio_straordinario(
                  "Tetto", piano({"31/01/2024", "29/02/2024", "31/03/2024"}, {50, 0, 50}), true),
              EsitoGenerazione::Effettuata);
    QStringList descrizioni;
    for (const auto& e : rate())
        if (std::get<0>(e) == "01001") descrizioni << std::get<2>(e);
    EXPECT_EQ(descrizioni, QStringList({"Tetto 1° rata", "Tetto 3° rata"}));
    EXPECT_EQ(leggi_bilancio_prova("Tetto").rate_uguali, 0);
}

TEST_F(GenerazioneStraordinaria, ImportiZeroDefinitivoSenzaRate) {
    // Shares of zero leave no instalment to write, but the run still succeeds and closes the
    // budget.
    scrivi_bilancio_prova("Vuoto", {{"Pulizia", 0}, {"Ascensore", 0}});
    EXPECT_EQ(genera_bilancio_straordinario("Vuoto", piano({"31/01/2024"}), true),
              EsitoGenerazione::Effettuata);
    EXPECT_TRUE(scadenze_prova().empty());
    EXPECT_EQ(quote(), (Quote{{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(leggi_bilancio_prova("Vuoto").definitivo, 1);
}

TEST_F(GenerazioneStraordinaria, RigaSenzaVoceOTabellaFermaPrimaDiScrivere) {
    // This provisional run leaves shares other than zero, so the comparison with prima at the end
    // would show a refused run that had changed them.
    genera_bilancio_straordinario("Tetto", piano({"31/01/2024"}), false);
    const Quote prima = quote();
    u.messaggi.clear();
    // The first row is good and the second is not, so all the rows have to be resolved before any
    // share is written.
    scrivi_bilancio_prova("Rotto", {{"Pulizia", 10}, {"Sparita", 10}});
    EXPECT_EQ(genera_bilancio_straordinario("Rotto", piano({"31/01/2024"}), true),
              EsitoGenerazione::Rifiutata);
    EXPECT_EQ(u.testi(), QStringList({"La spesa Sparita non risulta più registrata"}));
    // This item exists but points to table 77, which is not registered, so the refusal now comes
    // from the table and names the item before it.
    scrivi_voce_prova("Senza tabella", 77);
    scrivi_bilancio_prova("Rotto", {{"Senza tabella", 10}});
    u.messaggi.clear();
    EXPECT_EQ(genera_bilancio_straordinario("Rotto", piano({"31/01/2024"}), true),
              EsitoGenerazione::Rifiutata);
    EXPECT_EQ(u.testi(),
              QStringList({"Senza tabella: La tabella corrispondente non risulta più registrata"}));
    EXPECT_EQ(quote(), prima);
    EXPECT_TRUE(scadenze_prova().empty());
    EXPECT_EQ(leggi_bilancio_prova("Rotto").definitivo, 0);
}

TEST_F(GenerazioneStraordinaria, RiscritturaFallitaNonLasciaNiente) {
    // The budget's rewrite is the run's last write: units and instalments go with it.
    const int scritture = 3 /*units*/ + 12 /*instalments*/ + 1 /*counter*/ + 1;
    // scritture comes to 17. A failure at write 1 stops the run before anything is stored; one at
    // 17 comes after all the rest was written, so only undoing those writes can give the empty
    // state checked below.
    for (int guasto : {1, scritture}) {
        u.messaggi.clear();
        vmx::VmxGuastoScrittura(guasto, 14);
        EXPECT_EQ(
            genera_bilancio_straordinario("Tetto", piano({"31/01/2024", "29/02/2024", "31/03/2024"}), true),
            EsitoGenerazione::Errore)
            << guasto;
        // Switched off before the checks, so the fault cannot reach anything after this run. The
        // second round relies on the first having left the budget open.
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_FALSE(u.testi().contains("Operazione effettuata"));
        EXPECT_TRUE(scadenze_prova().empty());
        EXPECT_EQ(leggi_bilancio_prova("Tetto").definitivo, 0);
        EXPECT_EQ(quote(), (Quote{{0, 0}, {0, 0}, {0, 0}}));
    }
}

TEST_F(GenerazioneStraordinaria, ControlliDelPiano) {
    // rata_errata is the number, from 1, of the date at fault; it is 0 when the plan passes or
    // when the percentages are refused.
    struct CasoPiano {
        std::vector<QString> date;
        std::vector<double> perc;
        int rata_errata;
        QString messaggio; // empty: the plan passes
    };
    // The running total of the percentages is rounded at each step: 33.3, 33.3 and 33.4 give 33,
    // then 66.3 as 66, then 99.4 as 99; 33.5, 33.5 and 33 give 34, 68 and 101. 49.6 twice gives 50
    // and 100 but is still refused, because the true sum is 99.2. Where two dates lie outside the
    // management, the first of them, number 3, is reported.
    const CasoPiano casi[] = {
        {{"31/01/2024", "28/02/2024"}, {}, 0, ""},
        {{"31/01/2024", "31/02/2024"}, {}, 2, "La data inserita non è valida"},
        {{"20/11/2024", "20/12/2024", "20/01/2025", "20/02/2025"},
         {},
         3,
         "La data inserita non è compresa nel periodo di gestione del condominio"},
        {{"31/01/2024", "28/02/2024", "31/03/2024", "30/04/2024"}, {25, 25, 25, 25}, 0, ""},
        {{"31/01/2024", "28/02/2024"}, {50, 50}, 0, ""},
        {{"31/01/2024", "28/02/2024"}, {50.4, 49.6}, 0, ""}, // 50, then 100
        // They make 100, but not step by step in whole per cents: said as it is.
        {{"31/01/2024", "28/02/2024", "31/03/2024"}, {33.3, 33.3, 33.4}, 0, "Le percentuali"},
        {{"31/01/2024", "28/02/2024", "31/03/2024"}, {33.5, 33.5, 33}, 0, "Le percentuali"},
        {{"31/01/2024", "28/02/2024"}, {49.6, 49.6}, 0, "La somma"},
    };
    for (const auto& c : casi) {
        u.messaggi.clear();
        PianoRate pr = piano(c.date, c.perc);
        int errata = 0;
        EXPECT_EQ(verifica_piano_straordinario(pr, &errata), c.messaggio.isEmpty())
            << c.date.back().toStdString();
        EXPECT_EQ(errata, c.rata_errata);
        if (!c.messaggio.isEmpty()) {
            ASSERT_EQ(u.messaggi.size(), 1u);
            EXPECT_TRUE(u.messaggi[0].testo.startsWith(c.messaggio)) << u.messaggi[0].testo.toStdString();
        }
    }
}

TEST_F(GenerazioneStraordinaria, ArrotondamentoPerRata) {
    struct CasoRata {
        double quota;
        int n;
        double arrotondamento;
        std::int16_t valuta;
        double attesa;
    };
    // Rounding goes up to the next whole euro or thousand lire: 333.33 gives 334 and 333333 gives
    // 334000. Less than a cent or a lira over does not count, so 10.005 stays at 10 and 1000.5 at
    // 1000, while 10.01 gives 11 and 1001 gives 2000. Without rounding, amounts go to the nearest
    // cent, so 10.005 gives 10.01.
    const CasoRata casi[] = {
        {1000, 3, 0, VALUTA_EURO, 333.33},    {1000, 3, 1, VALUTA_EURO, 334},
        {1000000, 3, 0, VALUTA_LIRE, 333333}, {1000000, 3, 1, VALUTA_LIRE, 334000},
        {10.01, 1, 1, VALUTA_EURO, 11},       {10.005, 1, 1, VALUTA_EURO, 10},
        {1000.5, 1, 1, VALUTA_LIRE, 1000},    {1001, 1, 1, VALUTA_LIRE, 2000},
        {10.005, 1, 0, VALUTA_EURO, 10.01},   {10.0049, 1, 0, VALUTA_EURO, 10},
    };
    for (const auto& c : casi) {
        // The unit has an owner's share and nothing else, so it yields exactly n instalments.
        // Their dates are all the same, since the amounts do not depend on them.
        Unita x;
        x.proprietario = "00051";
        x.straordinario_proprietario = c.quota;
        std::vector<QString> date(std::size_t(c.n), QString("31/01/2024"));
        const auto r = rate_unita(x, piano(date, {}, c.arrotondamento), c.valuta, ACCUMULATORI_STRAORDINARIO);
        ASSERT_EQ(int(r.size()), c.n) << c.quota;
        for (const auto& rr : r)
            EXPECT_EQ(rr.importo, Valuta::da_double(c.attesa)) << c.quota << " " << c.arrotondamento;
    }
}

TEST_F(GenerazioneStraordinaria, FinestraPianoMensileEDefinitivo) {
    auto w = apri<GENSTRA>("bmf2");
    ASSERT_TRUE(w);
    mostra(w.get());
    EXPECT_EQ(w->windowTitle(), "Generazione bilancio straordinario");
    EXPECT_EQ(testo_di(controllo<QCheckBox>(w.get(), "Check1")), "Arrotonda importi ad 1 Euro");
    EXPECT_EQ(testo_di(controllo<QLabel>(w.get(), "Label14")), "Numero rate:");
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "combo2")), QStringList({"Tetto"}));
    EXPECT_FALSE(w->Perc[1]->isEnabled());
    scegli(controllo<QComboBox>(w.get(), "combo1"), "4");
    // Leaving the first date fills in the others month by month. The day is taken from the first
    // date each time: 31 becomes 28 in February, is 31 again in March and 30 in April.
    scrivi_e_lascia(controllo<campo_data>(w.get(), "Text200"), "31/01/2024");
    QStringList date;
    for (int i = 1; i <= 4; ++i)
        date << w->Rata[i]->text();
    EXPECT_EQ(date, QStringList({"31/01/2024", "28/02/2024", "31/03/2024", "30/04/2024"}));
    // An empty date field still holds its slashes, so they are removed before asking whether
    // anything was typed.
    EXPECT_TRUE(w->Rata[5]->text().remove('/').trimmed().isEmpty());
    // A new number of instalments clears the plan.
    scegli(controllo<QComboBox>(w.get(), "combo1"), "3");
    EXPECT_TRUE(w->Rata[1]->text().remove('/').trimmed().isEmpty());
    scrivi_e_lascia(controllo<campo_data>(w.get(), "Text200"), "29/02/2024");
    EXPECT_EQ(w->Rata[3]->text(), "29/04/2024");

    scegli(controllo<QComboBox>(w.get(), "combo2"), "Tetto");
    // Ticking this makes the run definitive, so the question comes before the final message.
    controllo<QCheckBox>(w.get(), "check2")->setChecked(true);
    controllo<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), QStringList({domanda, "Operazione effettuata"}));
    EXPECT_EQ(scadenze_prova().size(), 12u);

    auto w2 = apri<GENSTRA>("bmf2");
    scegli(controllo<QComboBox>(w2.get(), "combo2"), "Tetto");
    // Choosing a budget already closed is enough to disable the button and show the refusal; no
    // click is needed.
    EXPECT_FALSE(controllo<QPushButton>(w2.get(), "command1")->isEnabled());
    EXPECT_EQ(u.testi().last(), "Il bilancio straordinario è stato già generato in modo definitivo");
}

// Leaving "Data 1° rata:" plans from what it holds every time: the same date
// left again after a new number of instalments plans anew; an incomplete date
// is refused like any bad date, the plan emptied and the focus back on the
// field; "OK" clicked straight after a good date plans before its checks.
TEST_F(GenerazioneStraordinaria, LaPrimaDataLasciataPianificaORifiuta) {
    auto w = apri<GENSTRA>("bmf2");
    mostra(w.get());
    auto* prima = controllo<campo_data>(w.get(), "Text200");
    scegli(controllo<QComboBox>(w.get(), "combo1"), "2");
    scrivi_e_lascia(prima, "31/01/2024");
    EXPECT_EQ(w->Rata[2]->text(), "28/02/2024");
    scegli(controllo<QComboBox>(w.get(), "combo1"), "3");
    scrivi_e_lascia(prima, "31/01/2024");
    EXPECT_EQ(w->Rata[3]->text(), "31/03/2024");
    EXPECT_EQ(u.testi(), QStringList{});

    scrivi_e_lascia(prima, "31/0");
    EXPECT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(QApplication::focusWidget(), prima);
    // Looks for digits and not for an empty text, because a cleared field keeps its slashes.
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(w->Rata[i]->text().contains(QRegularExpression("[0-9]"))) << i;

    scegli(controllo<QComboBox>(w.get(), "combo2"), "Tetto");
    prima->setFocus(Qt::TabFocusReason);
    prima->setText("15/02/2024");
    auto* ok = controllo<QPushButton>(w.get(), "command1");
    // No events are run between leaving the field and the click, so the plan from 15/02 must be
    // ready by the time the click checks it; one left to the event loop would come too late.
    ok->setFocus(Qt::MouseFocusReason);
    ok->click();
    EXPECT_EQ(w->Rata[3]->text(), "15/04/2024");
    // Entry 0 is the earlier message about the bad date. value() returns an empty string when the
    // entry is missing, so the test fails here without reading past the end.
    EXPECT_EQ(u.testi().value(1), "Operazione effettuata");
    EXPECT_EQ(leggi_bilancio_prova("Tetto").numero_rate, 3);
    // Runs whatever is still queued, to show that leaving the field brings no third message
    // afterwards.
    QApplication::processEvents();
    EXPECT_EQ(u.testi().size(), 2);
}

// Percentages typed in the window that miss 100 are refused, whether or not
// they are whole numbers, and nothing is written: with the window's text when
// their sum is not 100; when it is 100 and only their running total in whole
// per cents misses it, with words that say so.
TEST_F(GenerazioneStraordinaria, FinestraPercentualiRifiutateColTestoVero) {
    const QString somma = "La somma delle percentuali delle rate inserite manualmente non è uguale a 100%";
    // arg() fills in %1 and leaves the percent sign after it, so 101 reads "danno 101%".
    const auto arrotondate = [](int totale) {
        return QString("Le percentuali delle rate inserite manualmente, arrotondate all'unità rata per rata, "
                       "danno %1%: vanno corrette in modo che anche così diano 100%")
            .arg(totale);
    };
    // 49,6 twice runs to 50 and 100 when rounded step by step, yet the true sum of 99.2 decides,
    // so the message is the one about the sum, as for 50 + 40 + 0 = 90.
    const struct {
        QStringList perc;
        QString messaggio;
    } casi[] = {
        {{"33,5", "33,5", "33"}, arrotondate(101)},     // 34, 68, 101
        {{"33.5", "33,5", "33"}, arrotondate(101)},     // a point is the decimal point too
        {{"33,33", "33,33", "33,34"}, arrotondate(99)}, // 33, 66, 99
        {{"49,6", "49,6", "0"}, somma},
        {{"50", "40", "0"}, somma},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.perc.join(' ').toStdString());
        auto w = apri<GENSTRA>("bmf2");
        mostra(w.get());
        scegli(controllo<QComboBox>(w.get(), "combo2"), "Tetto");
        // The number is chosen before the date because choosing it clears the plan. The date then
        // fills all three instalments, which leaves the percentages as the only thing to refuse.
        scegli(controllo<QComboBox>(w.get(), "combo1"), "3");
        controllo<QCheckBox>(w.get(), "Check3")->click();
        scrivi_e_lascia(controllo<campo_data>(w.get(), "Text200"), "31/01/2024");
        for (int i = 1; i <= 3; ++i)
            w->Perc[i]->setText(c.perc[i - 1]);
        u.messaggi.clear();
        controllo<QPushButton>(w.get(), "command1")->click();
        ASSERT_EQ(u.messaggi.size(), 1u);
        EXPECT_EQ(u.messaggi[0].testo, c.messaggio);
        EXPECT_EQ(u.messaggi[0].stile, 48);
        EXPECT_EQ(u.messaggi[0].titolo, "");
        EXPECT_TRUE(scadenze_prova().empty());
        // Even a provisional run would have stored its plan, so 0 instalments shows that the
        // budget was not rewritten.
        EXPECT_EQ(leggi_bilancio_prova("Tetto").numero_rate, 0);
    }
}

// The plan is checked by the run itself, not only by its window: a number of
// instalments outside 1 to 12, or a date that is no date or lies outside the
// management, writes nothing.
TEST_F(GenerazioneStraordinaria, UnPianoImpossibileNonGeneraNulla) {
    struct Caso {
        const char* nome;
        PianoRate piano;
        QString messaggio;
    } casi[] = {
        {"no instalment", piano({}), "Il numero delle rate deve essere compreso fra 1 e 12"},
        {"thirteen instalments",
         [] {
             PianoRate p = piano({"31/01/2024"});
             // Only the number is set to 13 and the dates after the first stay empty. The expected
             // message is about the number, so that is checked before the dates.
             p.numero_rate = 13;
             return p;
         }(),
         "Il numero delle rate deve essere compreso fra 1 e 12"},
        {"31 February", piano({"31/01/2024", "31/02/2024"}), "La data inserita non è valida"},
        {"before the management", piano({"31/12/2023"}),
         "La data inserita non è compresa nel periodo di gestione del condominio"},
    };
    for (const auto& c : casi) {
        u.messaggi.clear();
        EXPECT_EQ(genera_bilancio_straordinario("Tetto", c.piano, true), EsitoGenerazione::Rifiutata)
            << c.nome;
        // The run asked for is definitive, yet its question is not among the messages: the plan is
        // checked before the user is asked to confirm.
        EXPECT_EQ(u.testi(), QStringList{c.messaggio}) << c.nome;
        EXPECT_TRUE(scadenze_prova().empty()) << c.nome;
        EXPECT_EQ(leggi_bilancio_prova("Tetto").definitivo, 0) << c.nome;
    }
}
