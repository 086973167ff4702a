#include <gtest/gtest.h>

#include <QRegularExpression>

#include "bollettini_incasso.h"
#include "incassi.h"
#include "incassi_prova.h"

namespace test_bollettini_incasso_cpp {

class BollettiniIncasso : public incassi_prova::IncassiProva {
protected:
    void SetUp() override {
        IncassiProva::SetUp();
        s.nome_modulo = "Ricevuta";
    }
    StatoModulo s;
};

// The template is checked before anything is written.
TEST_F(BollettiniIncasso, ModuloControllato) {
    struct CasoModulo {
        QString nome;
        bool valido;
        QString messaggio;
    } casi[] = {
        {"", false, "Non è stato inserito il modulo di stampa"},
        {"Mancante", false, "Il modulo di stampa non risulta registrato"},
        {"Ricevuta", true, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        u.messaggi.clear();
        EXPECT_EQ(modulo_incasso_valido(c.nome), c.valido);
        EXPECT_EQ(u.testi(), c.messaggio.isEmpty() ? QStringList() : QStringList{c.messaggio});
    }
}

// The reference income's slip: "3" copies are one document of three pages;
// the due date in [15], the reference without zeros in [16], the income date in [20].
TEST_F(BollettiniIncasso, BollettinoDaRiferimento) {
    s.copie = "3";
    const QString k = cond.k.rata_rossi_3;
    stampa_bollettino_incasso(s, k, "20/08/2024");
    ASSERT_EQ(s.documenti.size(), 1);
    EXPECT_EQ(pagine(s.documenti[0]), 3);
    const QString testo = testo_pdf(s.documenti[0]);
    EXPECT_TRUE(testo.contains("ROSSI MARIO"));
    EXPECT_TRUE(testo.contains("Scad 31/07/2024")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Rif " + QString::number(k.toInt()) + " ")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Data 20/08/2024"));
}

// The manual income's receipts: one document per instalment, each of its
// copies; the unit and due codes blank, the amount paid.
TEST_F(BollettiniIncasso, RicevutePerRata) {
    s.copie = "2";
    for (const double importo : {300.0, 80.5, 150.0})
        stampa_ricevuta_incasso(s, cond.rossi, importo, "Rata", "__/__/____");
    ASSERT_EQ(s.documenti.size(), 3);
    for (const QString& d : s.documenti)
        EXPECT_EQ(pagine(d), 2);
    const QString testo = testo_pdf(s.documenti[1]);
    EXPECT_TRUE(testo.contains("Euro      80,50")) << testo.toStdString();
    EXPECT_FALSE(testo.contains("31/07/2024"));
    EXPECT_TRUE(testo.contains(QRegularExpression("Data\\s+\\|")));
}

} // namespace test_bollettini_incasso_cpp

namespace test_bollettini_incasso_cpp {

// The manual income with receipts: three lines × "2" copies give three
// two-page documents in list order, each of its own instalment; a line paid
// meanwhile gets neither payment nor receipt and is named.
TEST_F(BollettiniIncasso, RicevuteDellIncassoManuale) {
    s.copie = "2";
    const QStringList scelte{cond.k.manuale, cond.k.rata_rossi_2, cond.k.rata_rossi_3};
    const auto e = registra_incassi_con_ricevute(s, scelte, "20/08/2024", "ROSSI MARIO", "00301");
    ASSERT_TRUE(e.registrati);
    ASSERT_EQ(e.pagati.size(), 3u);
    ASSERT_EQ(s.documenti.size(), 3);
    const char* attesi[] = {"Euro      80,50", "Euro     300,00", "Euro     300,00"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scadenza(scelte[i]).saldata, 1);
        EXPECT_EQ(pagine(s.documenti[i]), 2);
        const QString testo = testo_pdf(s.documenti[i]);
        EXPECT_TRUE(testo.contains(attesi[i])) << testo.toStdString();
        EXPECT_TRUE(testo.contains("Desc " + scadenza(scelte[i]).descrizione)) << testo.toStdString();
        EXPECT_TRUE(testo.contains("Data 20/08/2024"));
        // The due's codes are blank on a receipt.
        EXPECT_TRUE(testo.contains(QRegularExpression("Scad\\s+\\|Rif\\s+\\|"))) << testo.toStdString();
    }

    s.documenti.clear();
    u.messaggi.clear();
    const auto ancora = registra_incassi_con_ricevute(s, {cond.k.rata_rossi_3, cond.k.saldo_rossi}, "21/08/2024",
                                                      "ROSSI MARIO", "");
    ASSERT_TRUE(ancora.registrati);
    ASSERT_EQ(ancora.pagati.size(), 1u);
    EXPECT_EQ(ancora.pagati[0].dovuta.descrizione, scadenza(cond.k.saldo_rossi).descrizione);
    ASSERT_EQ(ancora.saltati.size(), 1u);
    EXPECT_EQ(ancora.saltati[0].chiave, cond.k.rata_rossi_3);
    EXPECT_EQ(s.documenti.size(), 1);
    ASSERT_EQ(avvisi().size(), 1);
    EXPECT_TRUE(avvisi()[0].contains(cond.k.rata_rossi_3));
}

// A receipt whose person cannot be read is reported and printed with the
// person's codes blank, never with the previous slip's name.
TEST_F(BollettiniIncasso, PersonaMancanteStampataVuota) {
    stampa_ricevuta_incasso(s, cond.rossi, 10, "Prima", "20/08/2024");
    u.messaggi.clear();
    stampa_ricevuta_incasso(s, "00999", 20, "Seconda", "20/08/2024");
    ASSERT_EQ(s.documenti.size(), 2);
    const QString testo = testo_pdf(s.documenti[1]);
    EXPECT_FALSE(testo.contains("ROSSI")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Desc Seconda"));
    ASSERT_EQ(avvisi().size(), 1);
    EXPECT_TRUE(avvisi()[0].contains("7801"));
}

} // namespace test_bollettini_incasso_cpp
