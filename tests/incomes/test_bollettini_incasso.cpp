#include <gtest/gtest.h>

#include <QRegularExpression>

#include "bollettini_incasso.h"
#include "incassi.h"
#include "lettori_file.h"
#include "moduli.h"
#include "record_prova.h"
#include "scadenzario_prova.h"

namespace test_bollettini_incasso_cpp {

// A template whose rows show the codes the income slips fill differently.
Modulo modulo_incasso() {
    Modulo m;
    m.colonne = 150;
    m.tipo = MODULO_FOGLIO_SINGOLO;
    m.orientamento = ORIENTAMENTO_VERTICALE;
    for (int r = 0; r <= RIGHE_MODULO; ++r) {
        m.testo[r] = " ";
        m.dimensione[r] = 10;
    }
    const QStringList righe = {"Nome [01]                          |", "Scad [15]      |Rif [16]   |",
                               "Data [20]      |", "Euro [18]      |"};
    m.righe = std::int16_t(righe.size());
    for (int r = 0; r < righe.size(); ++r)
        m.testo[r + 1] = righe[r];
    return m;
}

class BollettiniIncasso : public ScadenzarioTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(registra_modulo("Ricevuta", modulo_incasso()));
        s.nome_modulo = "Ricevuta";
    }
    static int pagine(const QString& pdf) {
        const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(info_pdf(pdf));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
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
