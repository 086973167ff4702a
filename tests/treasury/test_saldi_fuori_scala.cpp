// A balance never wraps around nor drifts from its movements: a posting, or a
// reversal, after which the cash, an account or a fund would leave what a
// record keeps exactly is refused before anything lands, with a message
// naming that balance; so is a movement of an amount beyond it.

#include <functional>
#include <tuple>

#include "aiuti_tesoreria.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "cassa.h"
#include "contatori.h"
#include "conti.h"
#include "fondi.h"
#include "libro_cassa.h"
#include "righe_tesoreria.h"

namespace {
// The largest amount the amount field takes, and a hundred thousand millions.
constexpr double MASSIMO_CAMPO = 99999999999999.99;
constexpr double GRANDE = 100000000000.00;
const QString OLTRE = " supererebbe il limite ammesso. Nessun dato è stato registrato.";

// A receipt or payment posted to the cash book (and the account, when given) in one action.
bool posta(double dare, double avere, const QString& conto = {}) {
    ArchivioAperto cas(h_cas, apri_cas, chiudi_cas), mca(h_mca, apri_mca, chiudi_mca);
    ArchivioAperto cc(h_cc, apri_cc, chiudi_cc), mcc(h_mcc, apri_mcc, chiudi_mcc);
    AzioneAtomica azione;
    const QString k_mca = prossimo_numero("mca", 1);
    const QString k_mcc = conto.isEmpty() ? QString() : prossimo_numero("mcc", 1);
    return registra_cassa("15/03/2024", "Incasso", dare, avere, conto, k_mca, k_mcc).has_value() &&
           azione.concludi();
}
} // namespace

class SaldiFuoriScala : public TesoreriaTest {};

TEST_F(SaldiFuoriScala, IVersamentiNonFannoGirareIlSaldo) {
    const QString codice = registra_conto_prova("Banca del Borgo");
    versa(codice, GRANDE);
    versa(codice, GRANDE);
    const double due = conto_su_file(codice).saldo;
    EXPECT_EQ(due, 2 * GRANDE);
    struct Caso {
        double importo;
        QString atteso;
    } casi[] = {
        {GRANDE, "Il saldo del conto corrente Banca del Borgo" + OLTRE},
        // The field's widest amount: no record keeps it to the ten-thousandth.
        {MASSIMO_CAMPO,
         "L'importo del movimento del conto corrente Banca del Borgo supera il limite ammesso. "
         "Nessun dato è stato registrato."},
    };
    for (const auto& caso : casi)
        for (int volte = 0; volte < 10; ++volte) {
            u.messaggi.clear();
            EXPECT_EQ(registra_movimento_cc(codice, {"02/01/2024", "Versamento", caso.importo, 0}),
                      EsitoTesoreria::Fallito);
            EXPECT_EQ(u.testi(), QStringList{caso.atteso});
        }
    EXPECT_EQ(conto_su_file(codice).saldo, due);
    EXPECT_EQ(conta_in("mcc"), 2);
    // A withdrawal still lands.
    EXPECT_EQ(registra_movimento_cc(codice, {"02/01/2024", "Prelevamento", 0, 5}), EsitoTesoreria::Fatto);
    verifica_saldi();
}

TEST_F(SaldiFuoriScala, CassaContoEFondoSonoNominati) {
    // Each balance one step from the edge: the account and the fund only with
    // their carried balances, which the shown balance adds in.
    const QString codice = registra_conto_prova("Posta", -GRANDE);
    registra_fondo_prova("Fondo riserva", GRANDE);
    ASSERT_TRUE(posta(GRANDE, 0));
    ASSERT_TRUE(posta(GRANDE, 0));
    EXPECT_EQ(registra_movimento_cc(codice, {"02/01/2024", "Prelevamento", 0, GRANDE}),
              EsitoTesoreria::Fatto);
    muovi_fondo("Fondo riserva", GRANDE, 0);

    const Cassa cassa = cassa_su_file();
    const double conto = conto_su_file(codice).saldo, fondo = fondo_su_file("Fondo riserva").saldo;
    const auto movimenti = std::make_tuple(conta_in("mca"), conta_in("mcc"), conta_in("mfo"));
    struct Caso {
        const char* nome;
        std::function<bool()> registra;
        QString atteso;
    } casi[] = {
        {"cash over the top", [] { return posta(GRANDE, 0); }, "Il saldo della cassa" + OLTRE},
        // The cash movement is written first, and goes with the rest.
        {"account with its carried balance below the bottom", [&] { return posta(0, GRANDE, codice); },
         "Il saldo del conto corrente Posta" + OLTRE},
        {"fund with its carried balance",
         [] {
             return registra_movimento_fo("Fondo riserva", {"02/01/2024", "Quota", 3e10, 0}) ==
                    EsitoTesoreria::Fatto;
         },
         "Il saldo del fondo Fondo riserva" + OLTRE},
        {"a payment from the fund of a negative amount",
         [] {
             ArchivioAperto fon(h_fon, apri_fon, chiudi_fon), mfo(h_mfo, apri_mfo, chiudi_mfo);
             return !registra_fondo("Fondo riserva", "02/01/2024", "Pagamento", -3e10).isEmpty();
         },
         "Il saldo del fondo Fondo riserva" + OLTRE},
        {"a carried balance that the running one takes past the edge",
         [] { return varia_saldo_cassa(3e10) == EsitoTesoreria::Fatto; }, "Il saldo della cassa" + OLTRE},
        {"an account's carried balance",
         [&] {
             ContoCorrente c = conto_su_file(codice);
             c.saldo_precedente = -2 * GRANDE;
             return varia_conto(codice, c) == EsitoTesoreria::Fatto;
         },
         "Il saldo del conto corrente Posta" + OLTRE},
        {"a fund's carried balance",
         [] { return varia_fondo("Fondo riserva", 2 * GRANDE) == EsitoTesoreria::Fatto; },
         "Il saldo del fondo Fondo riserva" + OLTRE},
    };
    for (const auto& caso : casi) {
        u.messaggi.clear();
        const int beep = u.beep_suonati;
        EXPECT_FALSE(caso.registra()) << caso.nome;
        EXPECT_EQ(u.testi(), QStringList{caso.atteso}) << caso.nome;
        EXPECT_EQ(u.beep_suonati, beep + 1) << caso.nome;
        EXPECT_EQ(std::make_tuple(conta_in("mca"), conta_in("mcc"), conta_in("mfo")), movimenti) << caso.nome;
        EXPECT_EQ(cassa_su_file(), cassa) << caso.nome;
        EXPECT_EQ(conto_su_file(codice).saldo, conto) << caso.nome;
        EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, fondo) << caso.nome;
    }
    verifica_saldi();
}

TEST_F(SaldiFuoriScala, UnAnnullamentoCheFarebbeUscireIlSaldoERifiutato) {
    const QString codice = registra_conto_prova("Banca del Borgo");
    versa(codice, GRANDE);
    versa(codice, GRANDE);
    EXPECT_EQ(registra_movimento_cc(codice, {"02/01/2024", "Prelevamento", 0, GRANDE}),
              EsitoTesoreria::Fatto);
    versa(codice, GRANDE);
    const double saldo = conto_su_file(codice).saldo;
    QString prelevamento;
    for (const QString& r : righe_scelta_conto(codice))
        if (r.contains("Prelevamento")) prelevamento = chiave_della_riga(r);
    ASSERT_FALSE(prelevamento.isEmpty());
    u.messaggi.clear();
    EXPECT_EQ(annulla_movimenti_conto({prelevamento}), EsitoTesoreria::Fallito);
    EXPECT_EQ(u.testi(), QStringList{"Il saldo del conto corrente Banca del Borgo" + OLTRE});
    EXPECT_EQ(conto_su_file(codice).saldo, saldo);
    EXPECT_EQ(conta_in("mcc"), 4);
    verifica_saldi();
}
