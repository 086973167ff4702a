// The withholding-tax register: the tax rounded by currency, registrations
// numbered past the register's highest key, the cancellation list.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "aiuti_tesoreria.h"
#include "campo_data.h"
#include "campo_importo.h"
#include "contesto.h"
#include "date.h"
#include "finestre.h"
#include "fornitori_prova.h"
#include "ritenute.h"

// The tax is taken on the amount subject alone and rounded to the cent in euro and to the unit in
// lire; the amount paid is both amounts less the rounded tax. For 1001 and 10 at 4 per cent in
// lire, 40,04 becomes 40 and 1001 + 10 - 40 = 971 is paid.
TEST(ArrotondaRitenuta, CasiDellaValuta) {
    struct CasoRitenuta {
        double imponibile, non_soggetto, aliquota;
        int valuta;
        double ritenuta, corrisposto;
    } casi[] = {
        {10.025, 0, 20, VALUTA_EURO, 2.01, 8.015}, // 2,005 half up to the cent
        {1004, 0, 12.5, VALUTA_LIRE, 126, 878},    // 125,5 half up to the lira
        {1000, 200, 20, VALUTA_EURO, 200, 1000},   {1000, 0, 0, VALUTA_EURO, 0, 1000},
        {33.33, 0, 20, VALUTA_EURO, 6.67, 26.66}, // 6,666
        {1001, 10, 4, VALUTA_LIRE, 40, 971},      // 40,04 down
    };
    for (const auto& c : casi) {
        const CalcoloRitenuta r = arrotonda_ritenuta(c.imponibile, c.non_soggetto, c.aliquota, c.valuta);
        EXPECT_EQ(r.ritenuta, Valuta::da_double(c.ritenuta)) << c.imponibile;
        // The tax is compared exactly, the amount paid within a tolerance because it is a
        // floating-point number. It is not rounded to the cent: 10.025 - 2.01 leaves 8.015.
        EXPECT_NEAR(r.corrisposto, c.corrisposto, 1e-9) << c.imponibile;
    }
}

class RegistroRitenute : public FornitoriTest {
protected:
    QString alfa() const { return forn.codici_fornitori[0]; }
};

TEST_F(RegistroRitenute, IlNumeroVaOltreLaChiavePiuAltaDelRegistro) {
    QString k;
    // The values are the date, the amount subject, the amount not subject, the rate and the
    // description. At 20 per cent of 1000 the tax is 200, and 1000 + 100 - 200 = 900 is paid.
    ASSERT_EQ(registra_ritenuta(alfa(), {"15/03/2024", 1000, 100, 20, "Compenso"}, &k), EsitoRitenuta::Fatto);
    EXPECT_EQ(k, "00000001");
    Ritenuta r = record_di<Ritenuta>(nome_file_condominio("mra"), k);
    EXPECT_EQ(r.data, "20240315");
    EXPECT_EQ(r.fornitore_data, alfa() + "20240315");
    EXPECT_EQ(r.ritenuta, 200);
    EXPECT_EQ(r.corrisposto, 900);
    EXPECT_EQ(r.causale, "Compenso");
    // A registration of an earlier year under a number this year's counter has not reached.
    scrivi_record(nome_file_condominio("mra"), "00000205", r);
    // The highest key is 205, so the new record takes 206 and the counter is brought up to it,
    // instead of going on from its own lower value.
    ASSERT_EQ(registra_ritenuta(alfa(), {"16/03/2025", 500, 0, 20, ""}, &k), EsitoRitenuta::Fatto);
    EXPECT_EQ(k, "00000206");
    EXPECT_EQ(valore_contatore("mra"), 206);

    // No supplier or a rate of zero means nothing to register, while a thirteenth month is a
    // refused date. None of them stores anything: the three records are 1, 205 and 206.
    EXPECT_EQ(registra_ritenuta("", {"15/03/2024", 1000, 0, 20, ""}), EsitoRitenuta::Niente);
    EXPECT_EQ(registra_ritenuta(alfa(), {"15/03/2024", 1000, 0, 0, ""}), EsitoRitenuta::Niente);
    EXPECT_EQ(registra_ritenuta(alfa(), {"15/13/2024", 1000, 0, 20, ""}), EsitoRitenuta::DataRifiutata);
    EXPECT_EQ(conta_record(nome_file_condominio("mra")), 3);
}

TEST_F(RegistroRitenute, ListaEAnnullamento) {
    QString k1, k2;
    ASSERT_EQ(registra_ritenuta(alfa(), {"15/03/2024", 1000, 0, 20, ""}, &k1), EsitoRitenuta::Fatto);
    ASSERT_EQ(registra_ritenuta(forn.codici_fornitori[1], {"01/02/2024", 50, 0, 20, ""}, &k2),
              EsitoRitenuta::Fatto);
    const QStringList righe = righe_ritenute("20240101");
    ASSERT_EQ(righe.size(), 2);
    // The earlier date comes first although it was registered second. The line holds the date, the
    // name padded, the tax of 10 on 50 ending at column 54, and the key in its last 8 characters,
    // 84 + 8 = 92.
    EXPECT_EQ(righe[0], "01/02/2024 BETA SNC" + QString(22, ' ') + "        10,00" + QString(30, ' ') + k2);
    EXPECT_EQ(righe[0].size(), 92);
    // The date given is where the list starts: from the second of February only the registration
    // of March is left.
    EXPECT_EQ(righe_ritenute("20240202").size(), 1);
    EXPECT_EQ(annulla_ritenuta(k2), EsitoRitenuta::Fatto);
    // Cancelling the same key twice is harmless: the second time it is reported as not found.
    EXPECT_EQ(annulla_ritenuta(k2), EsitoRitenuta::NonTrovata);
    EXPECT_EQ(righe_ritenute("20240101").size(), 1);
}

TEST_F(RegistroRitenute, RegistrazioneEAnnullamentoDalleFinestre) {
    auto w = std::unique_ptr<QWidget>(finestre_registrate().at("fj1")(nullptr));
    EXPECT_EQ(figlio<campo_importo>(w.get(), "text4")->valore(), Valuta::intero(20));
    scegli_voce(figlio<QComboBox>(w.get(), "combo1"), 0);
    figlio<campo_data>(w.get(), "text1")->setText("10/04/2024");
    figlio<campo_importo>(w.get(), "text2")->setText("10,05");
    // Leaving the amount field computes the tax at the rate of 20 the window proposes: 10,05 gives
    // 2,01.
    esci_da(figlio<campo_importo>(w.get(), "text2"));
    EXPECT_EQ(figlio<campo_importo>(w.get(), "text5")->valore(), Valuta::da_double(2.01));
    // The registration's number is taken: the next one is used and nothing is lost.
    scrivi_record(nome_file_condominio("mra"), "00000001", Ritenuta{});
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(conta_record(nome_file_condominio("mra")), 2);
    EXPECT_EQ(record_di<Ritenuta>(nome_file_condominio("mra"), "00000002").ritenuta, 2.01);
    // After a registration the supplier and the tax are cleared, but the rate goes back to its
    // proposed 20.
    EXPECT_EQ(figlio<QComboBox>(w.get(), "combo1")->currentText(), "");
    EXPECT_EQ(figlio<campo_importo>(w.get(), "text5")->valore(), Valuta());
    EXPECT_EQ(figlio<campo_importo>(w.get(), "text4")->valore(), Valuta::intero(20));
    // A typed text naming no supplier is refused, the inputs kept.
    digita_voce(figlio<QComboBox>(w.get(), "combo1"), "ZZZ");
    figlio<campo_importo>(w.get(), "text2")->setText("100");
    figlio<QPushButton>(w.get(), "command1")->click();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Non è stato selezionato nessun fornitore");
    EXPECT_EQ(figlio<campo_importo>(w.get(), "text2")->valore(), Valuta::intero(100));

    auto a = std::unique_ptr<QWidget>(finestre_registrate().at("fj5")(nullptr));
    EXPECT_EQ(figlio<campo_data>(a.get(), "text1")->testo(),
              "01/01/" + QString::number(data_di_oggi().year()));
    // The window opens on the first of January of the current year, so the date is moved back to
    // reach the registration of 2024; leaving the field reloads the list.
    figlio<campo_data>(a.get(), "text1")->setText("01/01/2024");
    esci_da(figlio<campo_data>(a.get(), "text1"));
    auto* lista = figlio<QListWidget>(a.get(), "List1");
    // Two records are stored, but the empty one written above has no date and is not listed.
    ASSERT_EQ(lista->count(), 1);
    lista->setCurrentRow(0);
    u.risposte = {6};
    figlio<QPushButton>(a.get(), "command1")->click();
    EXPECT_EQ(u.messaggi.back().testo, "Cancellare la registrazione selezionata?");
    EXPECT_EQ(lista->count(), 0);
    EXPECT_FALSE(esiste_record(nome_file_condominio("mra"), "00000002"));
}
