// The expense registrations refuse, without a window, what the windows'
// lists and fields never let through: amounts that are no amounts, impossible
// dates, items of another kind, and codes of no supplier, account, unit or
// building. Nothing is written and every balance still equals its movements.

#include <gtest/gtest.h>

#include <functional>

#include "addebiti.h"
#include "spese.h"
#include "spese_prova.h"
#include "tesoreria_prova.h"
#include "valori_impossibili.h"

namespace {
const QString VOCE = "Non è stata inserita la voce di spesa";

Spesa spesa(const char* voce = "Pulizia", Valuta importo = Valuta::intero(120)) {
    Spesa s;
    s.data = "15/03/2024";
    s.voce = voce;
    s.descrizione = "Lavori";
    s.importo = importo;
    return s;
}
Spesa con(Spesa s, const std::function<void(Spesa&)>& cambia) {
    cambia(s);
    return s;
}
} // namespace

class ControlliSpese : public SpeseTest {
protected:
    QList<std::int64_t> contati() const {
        QList<std::int64_t> n;
        for (const char* f : {"mc", "sd", "sf", "mca", "mcc"})
            n << spese.chiavi(f).size();
        return n;
    }
};

TEST_F(ControlliSpese, IngressiRifiutati) {
    const auto individuale = [](const Spesa& s, const QString& unita = "01002") {
        Spesa copia = s;
        return registra_spesa_individuale(copia, unita, persone_alla_data("01002", "20240315"));
    };
    const auto tabellare = [](const Spesa& s) {
        Spesa copia = s;
        return registra_spesa(copia);
    };
    struct Caso {
        const char* nome;
        std::function<EsitoSpesa()> registra;
        CampoSpesa campo;
        QStringList messaggi;
    } casi[] = {
        {"amount out of range",
         [&] { return tabellare(spesa("Pulizia", Valuta::fuori_scala())); },
         CampoSpesa::Importo,
         {IMPORTO_RIFIUTATO}},
        {"amount of 15 digits",
         [&] { return tabellare(spesa("Pulizia", Valuta::intero(100000000000000))); },
         CampoSpesa::Importo,
         {IMPORTO_RIFIUTATO}},
        {"31 February",
         [&] { return tabellare(con(spesa(), [](Spesa& s) { s.data = "31/02/2024"; })); },
         CampoSpesa::Data,
         {"La data inserita non è valida"}},
        {"no such item", [&] { return tabellare(spesa("Nessuna")); }, CampoSpesa::Voce, {VOCE}},
        {"an individual item by table",
         [&] { return tabellare(spesa("Riparazioni")); },
         CampoSpesa::Voce,
         {VOCE}},
        {"no such supplier",
         [&] { return tabellare(con(spesa(), [](Spesa& s) { s.fornitore = "99999"; })); },
         CampoSpesa::Fornitore,
         {"Il fornitore non risulta registrato"}},
        {"no such account",
         [&] {
             return tabellare(con(spesa(), [](Spesa& s) {
                 s.pagamento = Pagamento::ContoCorrente;
                 s.conto = "99999";
                 s.descrizione_pagamento = "Bonifico";
             }));
         },
         CampoSpesa::Conto,
         {"Il conto corrente non risulta registrato"}},
        {"individual amount out of range",
         [&] { return individuale(spesa("Riparazioni", Valuta::grezzo(INT64_MAX))); },
         CampoSpesa::Importo,
         {IMPORTO_RIFIUTATO}},
        {"individual on no unit",
         [&] { return individuale(spesa("Riparazioni"), "09999"); },
         CampoSpesa::Unita,
         {"L'unità immobiliare non risulta registrata"}},
        {"individual with an item by table",
         [&] { return individuale(spesa("Pulizia")); },
         CampoSpesa::Voce,
         {VOCE}},
        {"individual of no supplier",
         [&] { return individuale(con(spesa("Riparazioni"), [](Spesa& s) { s.fornitore = "99999"; })); },
         CampoSpesa::Fornitore,
         {"Il fornitore non risulta registrato"}},
        {"collective with an item by table",
         [&] {
             Spesa s = spesa("Pulizia");
             return registra_spesa_collettiva(s, {"01001", "01002"});
         },
         CampoSpesa::Voce,
         {VOCE}},
        {"collective of 15 digits",
         [&] {
             Spesa s = spesa("Riparazioni", Valuta::intero(100000000000000));
             return registra_spesa_collettiva(s, {"01001", "01002"});
         },
         CampoSpesa::Importo,
         {IMPORTO_RIFIUTATO}},
    };
    const auto scarti = scarti_dei_saldi();
    const auto prima = contati();
    for (const auto& caso : casi) {
        u.messaggi.clear();
        const EsitoSpesa e = caso.registra();
        EXPECT_FALSE(e.registrata) << caso.nome;
        EXPECT_EQ(e.campo, caso.campo) << caso.nome;
        EXPECT_EQ(u.testi(), caso.messaggi) << caso.nome;
        EXPECT_EQ(contati(), prima) << caso.nome;
    }
    EXPECT_EQ(scarti_dei_saldi(), scarti);
    // The same registrations with good codes land.
    u.messaggi.clear();
    EXPECT_TRUE(tabellare(con(spesa(), [](Spesa& s) {
                    s.fornitore = "00201";
                    s.pagamento = Pagamento::ContoCorrente;
                    s.conto = "00301";
                    s.descrizione_pagamento = "Bonifico";
                })).registrata);
    EXPECT_TRUE(individuale(spesa("Riparazioni")).registrata);
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
}

class ControlliSpeseSupercondominio : public SpeseTest {
protected:
    ControlliSpeseSupercondominio() : SpeseTest(spese_supercondominio({2, 2})) {}
};

TEST_F(ControlliSpeseSupercondominio, UnEdificioCheNonCeERifiutato) {
    for (const char* edificio : {"07", "00", "1", "xx"}) {
        u.messaggi.clear();
        Spesa s = spesa();
        s.edificio_richiesto = true;
        s.edificio = edificio;
        const EsitoSpesa e = registra_spesa(s);
        EXPECT_EQ(e.campo, CampoSpesa::Edificio) << edificio;
        EXPECT_EQ(u.testi(), QStringList{"L'edificio non risulta registrato"}) << edificio;
    }
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
}
