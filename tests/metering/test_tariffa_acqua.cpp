#include <gtest/gtest.h>

#include "archivi.h"
#include "cartelle.h"
#include "record_prova.h"
#include "spese_prova.h"
#include "tariffa_acqua.h"

namespace test_tariffa_acqua_cpp {

// L1 = 100 at 1, band 2 from 101 to 200 at 2, band 6 from 201 at 3.
ParametriAcqua tariffa_base() {
    // The limits belong to their bands, so 100 is still in the first and 101 opens the second,
    // with no gap between them. The switches for extras, minimum and VAT stay off, and a test that
    // needs one turns it on.
    ParametriAcqua t;
    t.limite_fascia1 = 100;
    t.prezzo_fascia1 = 1;
    t.inizio_fascia2 = 101;
    t.limite_fascia2 = 200;
    t.prezzo_fascia2 = 2;
    t.inizio_fascia6 = 201;
    t.prezzo_fascia6 = 3;
    t.modo_calcolo = 1;
    t.accessorie1_modo = 1;
    t.accessorie2_modo = 1;
    return t;
}

RigaContatore riga(double consumo) {
    RigaContatore r;
    // The calculation reads the consumption from importo, the field that holds money for an
    // ordinary meter.
    r.importo = Valuta::da_double(consumo);
    return r;
}

TEST(TariffaAcqua, Scaglioni) {
    // The band is picked by the whole consumption, then the lower bands are charged in full: 101
    // gives 100 * 1 + 1 * 2 = 102, and 250 gives 100 + 100 * 2 + 50 * 3 = 450. With band 2
    // starting at 150, a consumption of 120 falls in the gap and costs 0. In the overlap, 60
    // agrees with 100 * 1 + (80 - 100) * 2.
    struct CasoScaglione {
        const char* nome;
        double inizio2, consumo, atteso;
    } casi[] = {
        {"fascia 1", 101, 100, 100},
        {"fascia 2", 101, 101, 102},
        {"fascia 6", 101, 250, 450},
        {"nessuna fascia", 150, 120, 0},
        {"fasce sovrapposte: decide la 2", 50, 80, 60},
    };
    for (const auto& c : casi) {
        ParametriAcqua t = tariffa_base();
        t.inizio_fascia2 = c.inizio2;
        EXPECT_EQ(importo_scaglioni(t, Valuta::da_double(c.consumo)), Valuta::da_double(c.atteso)) << c.nome;
    }
}

TEST(TariffaAcqua, IvaArrotondata) {
    // This is not rounding to the nearest: the first digit past the kept ones rounds up whenever
    // it is not 0, and later digits are ignored. So 12,31 gives 1,231 and becomes 1,24, while
    // 12,309 gives 1,2309 and stays 1,23. In lire no decimals are kept: 34,1 becomes 35, but 12,09
    // becomes 12.
    struct CasoIva {
        double imponibile, aliquota;
        bool euro;
        double atteso;
    } casi[] = {
        {123.456, 10, true, 12.35}, {12345, 10, false, 1235}, {120.9, 10, false, 12},
        {12.309, 10, true, 1.23},   {12.31, 10, true, 1.24},  {341, 10, false, 35},
    };
    for (const auto& c : casi)
        EXPECT_EQ(iva_acqua(Valuta::da_double(c.imponibile), c.aliquota, c.euro), Valuta::da_double(c.atteso))
            << c.imponibile;
}

class CalcoloAcqua : public ::testing::Test {
protected:
    InstallazioneProva installazione{false};
    UtenteDiProva u;
};

TEST_F(CalcoloAcqua, IncongruenzeEOpzioni) {
    struct CasoErrore {
        const char* nome;
        void (*cambia)(ParametriAcqua&);
        const char* messaggio;
    } casi[] = {
        {"L1 = 0", [](ParametriAcqua& t) { t.limite_fascia1 = 0; },
         "Ci sono incongruenze nella tabella scaglioni"},
        {"fascia 2 da 101 a 100", [](ParametriAcqua& t) { t.limite_fascia2 = 100; },
         "Ci sono incongruenze nella tabella scaglioni"},
        {"consumo minimo 0", [](ParametriAcqua& t) { t.consumo_minimo_attivo = 1; },
         "Non è stato inserito il valore del consumo minimo"},
        {"percentuale", [](ParametriAcqua& t) { t.accessorie1_attive = 1; },
         "Non è stata inserita la percentuale delle spese accessorie"},
        {"iva", [](ParametriAcqua& t) { t.iva_attiva = 1; }, "Non è stata inserita l'aliquota iva"},
    };
    for (const auto& c : casi) {
        u.messaggi.clear();
        ParametriAcqua t = tariffa_base();
        c.cambia(t);
        std::vector<RigaContatore> righe{riga(10)};
        EXPECT_FALSE(calcola_tariffa_acqua(righe, t, true)) << c.nome;
        ASSERT_EQ(u.messaggi.size(), 1u) << c.nome;
        EXPECT_EQ(u.messaggi[0].testo, QString::fromUtf8(c.messaggio));
        // The tariff is checked before the rows are worked on, so a refusal leaves the total empty
        // and not half calculated.
        EXPECT_FALSE(righe[0].totale.has_value());
    }
    // A band 3 left at 0 with price 0 is not examined; a flag of 2.0 is no tick.
    ParametriAcqua t = tariffa_base();
    // The rate is still 0, so a flag taken as ticked would be refused like the last case above.
    // Success shows that this value does not switch VAT on; iva is then set to zero, not left
    // empty.
    t.iva_attiva = 2.0;
    std::vector<RigaContatore> righe{riga(10)};
    u.messaggi.clear();
    EXPECT_TRUE(calcola_tariffa_acqua(righe, t, true));
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(*righe[0].iva, Valuta());
}

TEST_F(CalcoloAcqua, AccessorieMinimoEIva) {
    // Mode 1 takes a percentage of the consumption at a price of its own: 80 % of 100 is 80, at
    // 0,50 makes 40. Mode 2 takes a percentage of the amount: 10 % of 450 is 45.
    struct CasoAccessorie {
        const char* nome;
        void (*cambia)(ParametriAcqua&);
        double accessorie;
    } casi[] = {
        {"80 % del consumo a 0,50",
         [](ParametriAcqua& t) {
             t.accessorie1_valori_1 = 80;
             t.accessorie1_valori_3 = 0.5;
         },
         40},
        {"10 % dell'importo",
         [](ParametriAcqua& t) {
             t.accessorie1_modo = 2;
             t.accessorie1_valori_2 = 10;
         },
         45},
        {"con minimo 50",
         [](ParametriAcqua& t) {
             t.accessorie1_modo = 2;
             t.accessorie1_valori_2 = 10;
             t.accessorie1_minimo_attivo = 1;
             t.accessorie1_valori_4 = 50;
         },
         50},
        {"con minimo e fisso 5",
         [](ParametriAcqua& t) {
             t.accessorie1_modo = 2;
             t.accessorie1_valori_2 = 10;
             t.accessorie1_minimo_attivo = 1;
             t.accessorie1_valori_4 = 50;
             // The fixed part is added after the minimum is applied: 45 is raised to 50, then 5
             // makes 55. The other way round, 45 + 5 would just meet the minimum and give 50.
             t.accessorie1_fisso_attivo = 1;
             t.accessorie1_valori_5 = 5;
         },
         55},
    };
    for (const auto& c : casi) {
        ParametriAcqua t = tariffa_base();
        t.accessorie1_attive = 1;
        c.cambia(t);
        // The first case on a consumption of 100 (amount 100), the others on 250 (450).
        std::vector<RigaContatore> righe{riga(c.accessorie == 40 ? 100 : 250)};
        ASSERT_TRUE(calcola_tariffa_acqua(righe, t, true)) << c.nome;
        EXPECT_EQ(*righe[0].accessorie_1, Valuta::da_double(c.accessorie)) << c.nome;
        EXPECT_EQ(*righe[0].accessorie_2, Valuta());
    }
    // C = 250, 10 % of the amount, VAT 10 %: (450 + 45) + 49,50 = 544,50.
    ParametriAcqua t = tariffa_base();
    t.accessorie1_attive = 1;
    t.accessorie1_modo = 2;
    t.accessorie1_valori_2 = 10;
    t.iva_attiva = 1;
    t.aliquota_iva = 10;
    // Row 2 never consumed: untouched; row 3 negative with a minimum of 5.
    std::vector<RigaContatore> righe{riga(250), RigaContatore{}, riga(-3)};
    t.consumo_minimo_attivo = 1;
    t.consumo_minimo = 5;
    ASSERT_TRUE(calcola_tariffa_acqua(righe, t, true));
    EXPECT_EQ(*righe[0].totale, Valuta::da_double(544.5));
    EXPECT_FALSE(righe[1].totale.has_value());
    // The consumption of -3 is raised to the minimum of 5, which costs 5 * 1 in the first band.
    EXPECT_EQ(*righe[2].importo_consumo, Valuta::intero(5));

    // Row 1's consumption retyped to 0: only its fixed share remains.
    righe[0].quota_fissa = Valuta::intero(10);
    // A consumption of 0 is not raised to the minimum of 5. The row already has results, so it is
    // calculated again and not skipped as row 2 is, or the old 544,50 would remain. VAT applies to
    // the fixed share too: 10 + 1 = 11.
    righe[0].importo = Valuta();
    ASSERT_TRUE(calcola_tariffa_acqua(righe, t, true));
    EXPECT_EQ(*righe[0].importo_consumo, Valuta());
    EXPECT_EQ(*righe[0].accessorie_1, Valuta());
    EXPECT_EQ(*righe[0].totale, Valuta::intero(11));
}

TEST_F(CalcoloAcqua, QuotaFissa) {
    // Mode 1 gives the full 100 to every row; mode 2 divides it, by all 7 rows or, with
    // solo_consumo at 1, by the 6 that consume. 100 / 7 is 14,29 in euro and 14 in lire; 100 / 6
    // is 16,67, and the idle row gets a share of 0.
    struct CasoQuota {
        const char* nome;
        double modo, solo_consumo;
        bool euro;
        double quota;       // of a consuming row
        double quota_ferma; // of the row at 0
    } casi[] = {
        {"singolo", 1, 0, true, 100, 100},
        {"diviso fra 7 in euro", 2, 0, true, 14.29, 14.29},
        {"diviso fra 7 in lire", 2, 0, false, 14, 14},
        {"diviso fra i 6 che consumano", 2, 1, true, 16.67, 0},
    };
    for (const auto& c : casi) {
        ParametriAcqua t = tariffa_base();
        t.importo_unitario = 100;
        t.modo_calcolo = c.modo;
        t.importo_unitario_attivo = c.solo_consumo;
        std::vector<RigaContatore> righe{riga(1), riga(1), riga(1), riga(1), riga(1), riga(1), riga(0)};
        inserisci_quota_fissa(righe, t, c.euro);
        EXPECT_EQ(*righe[0].quota_fissa, Valuta::da_double(c.quota)) << c.nome;
        EXPECT_EQ(*righe[6].quota_fissa, Valuta::da_double(c.quota_ferma)) << c.nome;
        // The total equals the share alone, because the tariff has not been calculated on these
        // rows and their consumption has no price yet.
        EXPECT_EQ(*righe[0].totale, Valuta::da_double(c.quota)) << c.nome;
    }
    // 100 to 3 consumers: 33,33 each; no amount: nothing.
    ParametriAcqua t = tariffa_base();
    t.importo_unitario = 100;
    t.modo_calcolo = 2;
    t.importo_unitario_attivo = 1;
    std::vector<RigaContatore> righe{riga(1), riga(0), riga(2), riga(3)};
    inserisci_quota_fissa(righe, t, true);
    // The last row gets the same share as the others: three times 33,33 is 99,99, and the missing
    // cent is not added to anyone.
    EXPECT_EQ(*righe[3].quota_fissa, Valuta::da_double(33.33));
    t.importo_unitario = 0;
    std::vector<RigaContatore> vuote{riga(1)};
    inserisci_quota_fissa(vuote, t, true);
    // With no amount to share, the field stays empty, which differs from the 0 given to an idle
    // row above.
    EXPECT_FALSE(vuote[0].quota_fissa.has_value());
}

TEST_F(CalcoloAcqua, ParametriSalvatiERiletti) {
    // First use: the file is created, no record "1".
    EXPECT_FALSE(carica_parametri_acqua().has_value());
    // Until a first save the load returns an empty optional, not a default tariff, so callers must
    // test it before use. The fields read back below cover texts, a price and a switch.
    ParametriAcqua t = tariffa_base();
    t.accessorie1_attive = 1;
    t.nome_accessorie1 = "Depurazione";
    t.note1 = "Pagare entro il mese";
    ASSERT_TRUE(salva_parametri_acqua(t));
    const auto letti = carica_parametri_acqua();
    ASSERT_TRUE(letti.has_value());
    EXPECT_EQ(letti->nome_accessorie1, "Depurazione");
    EXPECT_EQ(letti->note1, "Pagare entro il mese");
    EXPECT_EQ(letti->prezzo_fascia6, 3);
    EXPECT_EQ(letti->accessorie1_attive, 1);
}

} // namespace test_tariffa_acqua_cpp
