#include <gtest/gtest.h>

#include <optional>

#include "ripartizione.h"
#include "ripartizione_tabelle.h"
#include "unita.h"

namespace test_ripartizione_cpp {
// A condominium of buildings with the given units in memory: unit u of
// building b has values[b][u] in table 1 (and in table 3, the rest of the
// mixed table 2, and as its reading in the meter table 5, the rest of the
// mixed table 6), persons[b][u] persons, and a tenant where tenants says so.
struct CasoUnita {
    CasoUnita(double v = 0, double p = 0, bool i = false) : valore(v), persone(p), inquilino(i) {}
    double valore;
    double persone;
    bool inquilino;
};

Tabella tabella_di(const QString& descrizione, std::int16_t tipo, double fissa = 0,
                   const QString& resto = {}) {
    Tabella t;
    t.descrizione = descrizione;
    t.tipo = tipo;
    t.percentuale_fissa = fissa;
    t.tabella_resto = resto;
    return t;
}

using Edifici = std::vector<std::vector<CasoUnita>>;

class Prova {
public:
    explicit Prova(std::vector<std::vector<CasoUnita>> edifici,
                   std::map<int, RipartizioneEdificio> pesi = {}) {
        Condominio c;
        c.supercondominio = edifici.size() > 1 ? 1 : 0;
        c.numero_edifici = std::int16_t(edifici.size());
        std::vector<std::pair<QString, Unita>> unita;
        for (std::size_t b = 0; b < edifici.size(); ++b) {
            c.unita_per_edificio[b + 1] = std::int16_t(edifici[b].size());
            for (std::size_t u = 0; u < edifici[b].size(); ++u) {
                Unita x;
                x.edificio = codice_edificio(int(b + 1));
                x.proprietario = "00051";
                if (edifici[b][u].inquilino) x.inquilino = "00052";
                x.valori_tabelle[1] = edifici[b][u].valore;
                x.valori_tabelle[3] = edifici[b][u].valore;
                x.valori_tabelle[5] = edifici[b][u].valore;
                x.persone = edifici[b][u].persone;
                unita.emplace_back(chiave_unita(x.edificio, int(u + 1)), x);
            }
        }
        std::map<int, Tabella> tabelle;
        tabelle[1] = tabella_di("Generale", TABELLA_MILLESIMALE);
        tabelle[2] = tabella_di("Riscaldamento", TABELLA_MISTA, 20, "003");
        tabelle[3] = tabella_di("Consumi", TABELLA_MILLESIMALE);
        tabelle[4] = tabella_di("Persone", TABELLA_PERSONE);
        tabelle[5] = tabella_di("Acqua", TABELLA_CONTATORE);
        tabelle[6] = tabella_di("Acqua e quota fissa", TABELLA_MISTA, 20, "005");
        r.imposta(c, std::move(unita), tabelle, std::move(pesi));
    }
    EsitoRipartizione ripartisci(double importo, int tabella, double proprietario = 70, double inquilino = 30,
                                 std::int16_t ambito = AMBITO_EDIFICIO, const QString& edificio = "01") {
        VoceSpesa v;
        v.descrizione = "Voce";
        v.tabella = std::int16_t(tabella);
        v.ambito = ambito;
        v.percentuale_proprietario = proprietario;
        v.percentuale_inquilino = inquilino;
        return r.ripartisci_importo(Valuta::da_double(importo), v, edificio, ACCUMULATORI_PREVENTIVO);
    }
    double p(std::size_t i) const { return r.unita()[i].second.preventivo_proprietario; }
    double q(std::size_t i) const { return r.unita()[i].second.preventivo_inquilino; }

    Ripartizione r;
};

RipartizioneEdificio peso(int tabella, double quota) {
    RipartizioneEdificio e;
    e.quote[std::size_t(tabella)] = quota;
    return e;
}
} // namespace test_ripartizione_cpp

using namespace test_ripartizione_cpp;

// The engine's worked examples: owner 70 %, tenant 30 %.
TEST(Ripartizione, EsempiDellaRegola) {
    struct CasoEsempio {
        const char* nome;
        std::vector<CasoUnita> unita;
        double importo;
        int tabella;
        std::vector<double> proprietario, inquilino;
    } casi[] = {
        {"millesimi 500/300/200", {{500, 0, true}, {300}, {200}}, 1200, 1, {420, 360, 240}, {180, 0, 0}},
        {"millesimi 250/150/100", {{250, 0, true}, {150}, {100}}, 1200, 1, {420, 360, 240}, {180, 0, 0}},
        {"mista 20 % su quattro", {{100}, {100}, {200}, {600}}, 1000, 2, {130, 130, 210, 530}, {0, 0, 0, 0}},
        {"mista 20 % su contatore", {{100}, {100}, {200}, {600}}, 1000, 6, {130, 130, 210, 530}, {0, 0, 0, 0}},
        {"persone 2/0/3", {{0, 2}, {0, 0}, {0, 3}}, 500, 4, {200, 0, 300}, {0, 0, 0}},
        {"contatore", {{500, 1, true}, {500, 1}}, 500, 5, {0, 0}, {0, 0}},
    };
    for (const auto& c : casi) {
        Prova p(Edifici{c.unita});
        EXPECT_EQ(p.ripartisci(c.importo, c.tabella), EsitoRipartizione::Ripartito) << c.nome;
        for (std::size_t i = 0; i < c.unita.size(); ++i) {
            EXPECT_NEAR(p.p(i), c.proprietario[i], 1e-9) << c.nome << " unità " << i + 1;
            EXPECT_EQ(p.q(i), c.inquilino[i]) << c.nome << " unità " << i + 1;
        }
    }
}

// The owner's part is a double never rounded, the tenant's is currency.
TEST(Ripartizione, ParteInquilinoArrotondataProprietarioNo) {
    Prova p(Edifici{{{100, 0, true}, {100, 0, true}, {100, 0, true}}});
    p.ripartisci(100, 1, 50, 50);
    const double q = 100.0 / 300.0 * 100.0;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p.p(i), q * 50 / 100);
        EXPECT_NE(p.p(i), 16.6667);
        EXPECT_EQ(p.q(i), 16.6667);
    }
    // A second line adds in the same arithmetic: owner in double, tenant as currency.
    p.ripartisci(100, 1, 50, 50);
    EXPECT_EQ(p.p(0), q * 50 / 100 + q * 50 / 100);
    EXPECT_EQ(p.q(0), 33.3334);
}

TEST(Ripartizione, PercentualiEInquilino) {
    // Without a tenant the owner takes all, whatever the percentages; with
    // one, 60 + 30 leaves 10 % unallocated.
    Prova p(Edifici{{{500, 0, false}, {500, 0, true}}});
    p.ripartisci(1000, 1, 60, 30);
    EXPECT_DOUBLE_EQ(p.p(0), 500);
    EXPECT_EQ(p.q(0), 0);
    EXPECT_DOUBLE_EQ(p.p(1), 300);
    EXPECT_EQ(p.q(1), 150);
}

TEST(Ripartizione, SupercondominioPerPesiDegliEdifici) {
    Prova p(Edifici{{{500}, {500}}, {{1000}}}, {{1, peso(1, 600)}, {2, peso(1, 400)}});
    EXPECT_EQ(p.ripartisci(1000, 1, 100, 0, AMBITO_SUPERCONDOMINIO), EsitoRipartizione::Ripartito);
    EXPECT_DOUBLE_EQ(p.p(0), 300);
    EXPECT_DOUBLE_EQ(p.p(1), 300);
    EXPECT_DOUBLE_EQ(p.p(2), 400);

    // No weight anywhere (a building without its record counts 0): nothing allocated.
    Prova senza(Edifici{{{500}}, {{500}}}, {{1, peso(4, 10)}});
    senza.ripartisci(1000, 1, 100, 0, AMBITO_SUPERCONDOMINIO);
    EXPECT_EQ(senza.p(0), 0);
    EXPECT_EQ(senza.p(1), 0);

    // A missing weight record counts 0 beside a building that has one.
    Prova uno(Edifici{{{500}}, {{500}}}, {{2, peso(1, 400)}});
    uno.ripartisci(1000, 1, 100, 0, AMBITO_SUPERCONDOMINIO);
    EXPECT_EQ(uno.p(0), 0);
    EXPECT_DOUBLE_EQ(uno.p(1), 1000);
}

TEST(Ripartizione, EdificioDellaRiga) {
    // In a simple condominium a building-scope line goes to "01" whatever it names.
    Prova semplice(Edifici{{{500}, {500}}});
    semplice.ripartisci(100, 1, 100, 0, AMBITO_EDIFICIO, "07");
    EXPECT_DOUBLE_EQ(semplice.p(0), 50);
    // In a supercondominium only the named building.
    Prova super(Edifici{{{500}}, {{500}}}, {{1, peso(1, 1)}, {2, peso(1, 1)}});
    super.ripartisci(100, 1, 100, 0, AMBITO_EDIFICIO, "02");
    EXPECT_EQ(super.p(0), 0);
    EXPECT_DOUBLE_EQ(super.p(1), 100);
    // Another scope allocates nothing.
    EXPECT_EQ(super.ripartisci(100, 1, 100, 0, 7, "02"), EsitoRipartizione::AmbitoSconosciuto);
    EXPECT_DOUBLE_EQ(super.p(1), 100);
}

TEST(Ripartizione, SommaZeroEMistaSenzaResto) {
    Prova zero(Edifici{{{0}, {0}}});
    zero.ripartisci(100, 1);
    EXPECT_EQ(zero.p(0), 0);
    // A mixed table whose rest table is all 0 (thousandths, or meter readings)
    // gives only the fixed part, in equal slices.
    for (int tabella : {2, 6}) {
        Prova mista(Edifici{{{0}, {0}, {0}, {0}}});
        mista.ripartisci(1000, tabella, 100, 0);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(mista.p(i), 50) << tabella;
    }
}

TEST(Ripartizione, TabellaMancanteEUnitaMancante) {
    Prova p(Edifici{{{500}, {500}}});
    EXPECT_EQ(p.ripartisci(100, 9), EsitoRipartizione::TabellaMancante);
    EXPECT_EQ(p.p(0), 0);
    EXPECT_EQ(p.p(1), 0);

    // The building counts four units but unit 3 has no record: it is skipped,
    // while the mixed table's slice still divides by four.
    Condominio c;
    c.numero_edifici = 1;
    c.unita_per_edificio[1] = 4;
    std::vector<std::pair<QString, Unita>> unita;
    for (int u : {1, 2, 4}) {
        Unita x;
        x.edificio = "01";
        x.valori_tabelle[3] = 100;
        unita.emplace_back(chiave_unita("01", u), x);
    }
    Ripartizione r;
    r.imposta(c, unita, {{2, tabella_di("Mista", TABELLA_MISTA, 20, "003")}}, {});
    VoceSpesa v;
    v.tabella = 2;
    v.percentuale_proprietario = 100;
    r.ripartisci_importo(Valuta::intero(1000), v, "01", ACCUMULATORI_PREVENTIVO);
    for (const auto& [k, u] : r.unita())
        EXPECT_NEAR(u.preventivo_proprietario, 800.0 / 300 * 100 + 50, 1e-9) << k.toStdString();
}

TEST(Ripartizione, AccumulatoriDelChiamante) {
    Prova p(Edifici{{{500, 0, true}, {500}}});
    VoceSpesa v;
    v.tabella = 1;
    v.percentuale_proprietario = 70;
    v.percentuale_inquilino = 30;
    p.r.ripartisci_importo(Valuta::intero(100), v, "01", ACCUMULATORI_TABELLE);
    p.r.ripartisci_importo(Valuta::intero(100), v, "01", ACCUMULATORI_PREVENTIVO_STAMPA);
    const Unita& u = p.r.unita()[0].second;
    EXPECT_DOUBLE_EQ(u.consuntivo_tabelle_proprietario, 35);
    EXPECT_EQ(u.consuntivo_tabelle_inquilino, 15);
    EXPECT_EQ(u.preventivo_inquilino, 15);
    EXPECT_EQ(u.preventivo_inquilino_copia, 15);
    p.r.azzera_quote_unita({&Unita::consuntivo_tabelle_proprietario});
    EXPECT_EQ(p.r.unita()[0].second.consuntivo_tabelle_proprietario, 0);
    EXPECT_EQ(p.r.unita()[0].second.consuntivo_tabelle_inquilino, 15);
}

// A unit is found by its key as a stored record holds it (UTF-8) exactly as by
// its text, in and out of an accumulation: keys of another form, a unit past
// its building's count and missing ones included.
TEST(Ripartizione, PosizioneDallaChiaveRegistrata) {
    Condominio c;
    c.supercondominio = 1;
    c.numero_edifici = 2;
    c.unita_per_edificio[1] = 3;
    c.unita_per_edificio[2] = 1;
    std::vector<std::pair<QString, Unita>> unita;
    for (const char* k : {"01001", "01003", "01009", "02001", "1001", "A0001"})
        unita.emplace_back(k, Unita{});
    Ripartizione r;
    r.imposta(c, std::move(unita), {}, {});
    const char* chiavi[] = {"01001", "01002", "01003", "01009", "02001", "02002", "1001", "A0001",
                            "",      "99001", "00001", "01000", "010011", "0100", "01 01"};
    for (bool accumulo : {false, true}) {
        if (accumulo) r.inizia_accumulo();
        for (const char* k : chiavi)
            EXPECT_EQ(r.posizione(std::string_view(k)), r.posizione(QString::fromLatin1(k))) << k << accumulo;
        EXPECT_EQ(r.posizione(std::string_view("01003")), 1);
        EXPECT_EQ(r.posizione(std::string_view("01009")), 2);
        EXPECT_EQ(r.posizione(std::string_view("01002")), -1);
    }
    r.concludi_accumulo();
}

// A mixed table divides its rest by the units' values at its rest table's
// number, whatever that table's type. Four units valued 100, 100, 200 and 600
// in a thousandths table (3) and with those readings in a meter table (5),
// persons 1, 2, 3 and 4, 1000.00 with 20 % fixed: F = 200, f = 50, R = 800,
// shares 130, 130, 210 and 530 by either rest (unit 1 with a tenant: 91 and
// 39). A persons table and a mixed one hold no values (only tables of types 1
// to 3 are given values, a meter table its readings), nor does a thousandths
// table all of 0: only the fixed part, 50 each. Every caller's run (one
// allocation, or a year's accumulation) divides the same way.
TEST(Ripartizione, IlRestoDellaMistaSecondoIValoriDellaSuaTabella) {
    Condominio c;
    c.numero_edifici = 1;
    c.unita_per_edificio[1] = 4;
    std::vector<std::pair<QString, Unita>> unita;
    const double valori[] = {100, 100, 200, 600};
    for (int n = 1; n <= 4; ++n) {
        Unita x;
        x.edificio = "01";
        x.proprietario = "00051";
        if (n == 1) x.inquilino = "00052";
        x.persone = n;
        x.valori_tabelle[3] = valori[n - 1];
        x.valori_tabelle[5] = valori[n - 1];
        unita.emplace_back(chiave_unita("01", n), x);
    }
    std::map<int, Tabella> tabelle{
        {3, tabella_di("Millesimi", TABELLA_MILLESIMALE)},
        {4, tabella_di("Persone", TABELLA_PERSONE)},
        {5, tabella_di("Acqua", TABELLA_CONTATORE)},
        {6, tabella_di("Scale", TABELLA_MISTA, 20, "003")},
        {7, tabella_di("Acqua e quota fissa", TABELLA_MISTA, 20, "005")},
        {8, tabella_di("Scale per persone", TABELLA_MISTA, 20, "004")},
        {9, tabella_di("Mista di mista", TABELLA_MISTA, 20, "006")},
        {10, tabella_di("Vuota", TABELLA_MILLESIMALE)},
        {11, tabella_di("Mista su vuota", TABELLA_MISTA, 20, "010")},
    };
    struct Caso {
        int tabella;
        double proprietario[4];
        double inquilino;
    } casi[] = {
        {6, {91, 130, 210, 530}, 39},  {7, {91, 130, 210, 530}, 39}, {8, {35, 50, 50, 50}, 15},
        {9, {35, 50, 50, 50}, 15},     {11, {35, 50, 50, 50}, 15},
    };
    for (bool accumulo : {false, true})
        for (const Caso& caso : casi) {
            Ripartizione r;
            r.imposta(c, unita, tabelle, {});
            VoceSpesa v;
            v.tabella = std::int16_t(caso.tabella);
            v.percentuale_proprietario = 70;
            v.percentuale_inquilino = 30;
            {
                std::optional<AccumuloRipartizione> a;
                if (accumulo) a.emplace(r);
                EXPECT_EQ(r.ripartisci_importo(Valuta::intero(1000), v, "01", ACCUMULATORI_PREVENTIVO),
                          EsitoRipartizione::Ripartito);
            }
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(r.unita()[i].second.preventivo_proprietario, caso.proprietario[i], 1e-9)
                    << "tabella " << caso.tabella << " unità " << i + 1 << (accumulo ? " in accumulo" : "");
            EXPECT_EQ(r.unita()[0].second.preventivo_inquilino, caso.inquilino) << caso.tabella;
        }

    // The prints by table show the value the rest goes by: at the rest table's
    // number, whatever its type; a persons table shows its persons.
    const Unita& u4 = unita[3].second;
    EXPECT_EQ(valore_in_tabella(u4, 6, tabelle[6]), "600,000");
    EXPECT_EQ(valore_in_tabella(u4, 7, tabelle[7]), "600,000");
    EXPECT_EQ(valore_in_tabella(u4, 8, tabelle[8]), "0,000");
    EXPECT_EQ(valore_in_tabella(u4, 4, tabelle[4]), "4");
    TestiValoriTabelle testi;
    EXPECT_EQ(testi.testo(u4, 7, tabelle[7]), "600,000");
    EXPECT_EQ(testi.testo(u4, 4, tabelle[4]), "4");
}
