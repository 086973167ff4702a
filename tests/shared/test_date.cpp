#include <gtest/gtest.h>

#include "contesto.h"
#include "date.h"
#include "utente.h"

namespace {

struct CasoData {
    const char* testo;
    bool valida;
    const char* dopo; // the caller's text afterwards
};

TEST(DataValida, TabellaDelleDate) {
    const CasoData casi[] = {
        {"__/__/____", false, ""},
        {"__/__/__", false, ""},
        {"00/05/2011", false, ""},
        {"ab/05/2011", false, ""},
        {"", false, ""},
        {"12/05/2011", true, "12/05/2011"},
        {"31/04/2011", false, "31/04/2011"},
        {"31/11/2011", false, "31/11/2011"},
        {"31/06/2011", false, "31/06/2011"},
        {"31/09/2011", false, "31/09/2011"},
        {"31/12/2011", true, "31/12/2011"},
        {"29/02/2011", false, "29/02/2011"},
        {"29/02/2012", true, "29/02/2012"},
        {"29/02/2024", true, "29/02/2024"},
        {"29/02/1996", true, "29/02/1996"},
        {"29/02/2000", true, "29/02/2000"},
        {"30/02/2000", false, "30/02/2000"},
        {"29/02/1900", false, "29/02/1900"},
        {"01/01/1900", false, "01/01/1900"},
        {"01/01/1901", true, "01/01/1901"},
        {"31/12/2050", true, "31/12/2050"},
        {"01/01/2051", false, "01/01/2051"},
        {"12x05x2011", true, "12x05x2011"},
        {"1a/05/2011", false, "1a/05/2011"},
        {"12/0a/2011", false, "12/0a/2011"},
        {"12/05/20_1", false, "12/05/20_1"},
        {"32/05/2011", false, "32/05/2011"},
        {"12/13/2011", false, "12/13/2011"},
        {"12/00/2011", false, "12/00/2011"},
        {"12/05/201", false, "12/05/201"},
        {"12/05/20111", false, "12/05/20111"},
    };
    for (const auto& c : casi) {
        UtenteDiProva u;
        QString t = c.testo;
        EXPECT_EQ(data_valida(t), c.valida) << c.testo;
        EXPECT_EQ(t, QString(c.dopo)) << c.testo;
        if (c.valida) {
            EXPECT_TRUE(u.messaggi.empty()) << c.testo;
            EXPECT_EQ(u.beep_suonati, 0) << c.testo;
        } else {
            ASSERT_EQ(u.messaggi.size(), 1u) << c.testo;
            EXPECT_EQ(u.messaggi[0].testo, "La data inserita non è valida");
            EXPECT_EQ(u.messaggi[0].stile, 48);
            EXPECT_EQ(u.messaggi[0].titolo, "Errore");
            EXPECT_GE(u.beep_suonati, 1);
        }
    }
}

TEST(DataValida, GregorianoInOgniAnno) {
    for (int anno = 1901; anno <= 2050; ++anno) {
        UtenteDiProva u;
        QString t = QString("29/02/%1").arg(anno);
        EXPECT_EQ(data_valida(t), anno % 4 == 0) << anno;
    }
    EXPECT_TRUE(anno_bisestile(2000));
    EXPECT_FALSE(anno_bisestile(1900));
    EXPECT_FALSE(anno_bisestile(2100));
    EXPECT_TRUE(anno_bisestile(2400));
}

TEST(DataInGestione, EstremiInclusi) {
    inizio_gestione = "20110101";
    fine_gestione = "20111231";
    const std::pair<const char*, bool> casi[] = {
        {"01/01/2011", true},  {"31/12/2011", true},  {"15/06/2011", true},
        {"31/12/2010", false}, {"01/01/2012", false},
    };
    for (auto [testo, dentro] : casi) {
        UtenteDiProva u;
        EXPECT_EQ(data_in_gestione(testo), dentro) << testo;
        if (!dentro) {
            ASSERT_EQ(u.messaggi.size(), 1u);
            EXPECT_EQ(u.messaggi[0].testo,
                      "La data inserita non è compresa nel periodo di gestione del condominio");
            EXPECT_EQ(u.messaggi[0].stile, 48);
            EXPECT_EQ(u.messaggi[0].titolo, "Errore");
            EXPECT_EQ(u.beep_suonati, 1);
        } else {
            EXPECT_TRUE(u.messaggi.empty());
        }
    }
}

TEST(Conversioni, AvantiEIndietro) {
    EXPECT_EQ(data_in_aaaammgg("12/05/2011"), "20110512");
    EXPECT_EQ(aaaammgg_in_ggmmaaaa("20110512"), "12052011");
    EXPECT_EQ(ggmmaaaa_in_data("12052011"), "12/05/2011");
    EXPECT_EQ(aaaammgg_in_data("20110512"), "12/05/2011");
    EXPECT_EQ(ggmmaaaa_in_data(""), "//");
    EXPECT_EQ(data_in_aaaammgg(""), "");
}

} // namespace
