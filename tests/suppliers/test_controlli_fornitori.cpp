// The suppliers' writing procedures refuse, without a window, what the
// windows' fields never let through: amounts that are no amounts, a rate out
// of its field, impossible dates and codes of no supplier or account. Nothing
// is written and every balance still equals its movements.

#include <functional>
#include <limits>

#include "annullamenti_fornitori.h"
#include "fornitori_prova.h"
#include "pagamenti_fornitori.h"
#include "ritenute.h"
#include "scadenze_fornitori.h"
#include "valori_impossibili.h"

namespace {
// Feeds bad input straight to the procedures that write dues, carried balances, withholding tax
// and payments, using one table of cases and one loop. Each case holds a lambda that calls a
// procedure and reduces its outcome to a number, next to the exact messages that the refusal must
// leave. Record counts from five archives are taken before the loop and compared after each case,
// while the balance discrepancies and the due's paid amount are compared once after it. Two
// registrations with good values close the test, to show that the limits do not refuse what they
// should accept.
const QString FORNITORE = "Il fornitore non risulta registrato";
} // namespace

class ControlliFornitori : public FornitoriTest {};

TEST_F(ControlliFornitori, IngressiRifiutati) {
    const QString alfa = forn.codici_fornitori.value(0);
    // The payment cases all point at this due of 100, so after the loop its paid amount shows
    // whether one of them got through.
    const QString dovuta = scadenza_fornitore_prova(alfa, 100);
    // The builders fill whatever a case does not name with valid values, so the argument under
    // test is the only possible reason for the refusal.
    auto scadenza = [](double importo, const QString& data = "10/01/2024") {
        return DatiScadenza{data, "Fattura", importo};
    };
    auto saldo = [](double importo) { return DatiSaldoPrecedente{"10/01/2024", "Saldo", importo}; };
    auto ritenuta = [](double imponibile, double non_soggetto, double aliquota,
                       const QString& data = "10/01/2024") {
        return DatiRitenuta{data, imponibile, non_soggetto, aliquota, "Parcella"};
    };
    // Cash needs no account, hence the empty default; the cases about a missing account pass both
    // Conto and a code.
    auto pagamento = [](FontePagamento fonte = FontePagamento::Contanti, const QString& conto = {}) {
        return DatiPagamento{"15/03/2024", "Pagamento", fonte, conto, {}};
    };
    // The procedures return outcomes of different types. The cast to int lets a single
    // std::function signature hold them all.
    const auto rifiutata = [](auto esito) { return int(esito); };
    struct Caso {
        const char* nome;
        // Nothing is written while the table is being built: the lambdas capture by reference and
        // run only in the loop below.
        std::function<int()> registra; // the outcome, Fatto being 0 for every kind
        QStringList messaggi;
    } casi[] = {
        {"due NaN", [&] { return rifiutata(registra_scadenza_fornitore(alfa, scadenza(NAN_))); }, {IMPORTO_RIFIUTATO}},
        {"due infinite",
         [&] { return rifiutata(registra_scadenza_fornitore(alfa, scadenza(INFINITO))); },
         {IMPORTO_RIFIUTATO}},
        {"due 1e300",
         [&] { return rifiutata(registra_scadenza_fornitore(alfa, scadenza(1e300))); },
         {IMPORTO_RIFIUTATO}},
        {"due of 15 digits",
         [&] { return rifiutata(registra_scadenza_fornitore(alfa, scadenza(-1e14))); },
         {IMPORTO_RIFIUTATO}},
        {"due on 31 February",
         [&] { return rifiutata(registra_scadenza_fornitore(alfa, scadenza(5, "31/02/2024"))); },
         {DATA_RIFIUTATA}},
        {"due of no supplier",
         [&] { return rifiutata(registra_scadenza_fornitore("99999", scadenza(5))); },
         {FORNITORE}},
        {"carried balance NaN",
         [&] { return rifiutata(registra_saldo_precedente_fornitore(alfa, saldo(NAN_), true)); },
         {IMPORTO_RIFIUTATO}},
        {"carried balance of no supplier",
         [&] { return rifiutata(registra_saldo_precedente_fornitore("99999", saldo(5), true)); },
         {FORNITORE}},
        {"tax on NaN", [&] { return rifiutata(registra_ritenuta(alfa, ritenuta(NAN_, 0, 20))); }, {IMPORTO_RIFIUTATO}},
        {"tax with NaN not subject",
         [&] { return rifiutata(registra_ritenuta(alfa, ritenuta(100, NAN_, 20))); },
         {IMPORTO_RIFIUTATO}},
        {"tax on seven digits",
         [&] { return rifiutata(registra_ritenuta(alfa, ritenuta(1e6, 0, 20))); },
         {IMPORTO_RIFIUTATO}},
        {"tax on a negative amount",
         [&] { return rifiutata(registra_ritenuta(alfa, ritenuta(-100, 0, 20))); },
         {IMPORTO_RIFIUTATO}},
        {"tax at 150 per cent",
         [&] { return rifiutata(registra_ritenuta(alfa, ritenuta(100, 0, 150))); },
         {"L'aliquota inserita non è valida"}},
        {"tax at an infinite rate",
         [&] { return rifiutata(registra_ritenuta(alfa, ritenuta(100, 0, INFINITO))); },
         {"L'aliquota inserita non è valida"}},
        {"tax on 31 February",
         [&] { return rifiutata(registra_ritenuta(alfa, ritenuta(100, 0, 20, "31/02/2024"))); },
         {DATA_RIFIUTATA}},
        {"tax of no supplier",
         [&] { return rifiutata(registra_ritenuta("99999", ritenuta(100, 0, 20))); },
         {FORNITORE}},
        // The payment window shows these refusals itself.
        {"partial payment NaN",
         [&] { return rifiutata(registra_pagamento_parziale(alfa, dovuta, NAN_, pagamento())); },
         {}},
        {"partial payment 1e300",
         [&] { return rifiutata(registra_pagamento_parziale(alfa, dovuta, 1e300, pagamento())); },
         {}},
        {"partial payment through no account",
         [&] {
             // 5 is well within the due of 100, so only the account can be refused here.
             return rifiutata(
                 registra_pagamento_parziale(alfa, dovuta, 5, pagamento(FontePagamento::Conto, "99999")));
         },
         {"Il conto corrente non risulta registrato"}},
        {"payment in full through no account",
         [&] {
             // Payment in full takes a list of dues and their total and returns a structure, so
             // the outcome has to be picked out before the cast. The total matches the due, which
             // leaves the account as the only fault.
             return rifiutata(registra_pagamento_fornitore(alfa, {dovuta}, Valuta::intero(100),
                                                           pagamento(FontePagamento::Conto, "99999"))
                                  .esito);
         },
         {"Il conto corrente non risulta registrato"}},
    };
    // Taken before the loop as the reference, since the test asks that the refusals change
    // nothing.
    const auto scarti = scarti_dei_saldi();
    // A lambda, so that the same five counts can be repeated after each case. Counts reveal added
    // or removed records but not one rewritten in place, which is why balances and the due are
    // compared as well.
    const auto contati = [] {
        return QList<std::int64_t>{conta_in("sf"), conta_in("mca"), conta_in("mcc"), conta_in("mfo"),
                                   conta_record(nome_file_condominio("mra"))};
    };
    const auto prima = contati();
    for (const auto& caso : casi) {
        // Without this a case would be compared with the messages of the cases before it too.
        u.messaggi.clear();
        EXPECT_NE(caso.registra(), 0) << caso.nome;
        EXPECT_EQ(u.testi(), caso.messaggi) << caso.nome;
        EXPECT_EQ(contati(), prima) << caso.nome;
    }
    EXPECT_EQ(scarti_dei_saldi(), scarti);
    EXPECT_EQ(record_di<ScadenzaFornitore>(nome_file_gestione("sf"), dovuta).pagata, 0);
    // Good input still lands.
    u.messaggi.clear();
    // Both values sit just inside the field: 999999.99 passes where 1e6 was refused, and 99.99 per
    // cent where 150 was.
    EXPECT_EQ(registra_ritenuta(alfa, ritenuta(999999.99, 0, 99.99)), EsitoRitenuta::Fatto);
    // The same due and the same 5 as in the refused case, now in cash, which shows that the due
    // itself could be paid all along.
    EXPECT_EQ(registra_pagamento_parziale(alfa, dovuta, 5, pagamento()), EsitoPagamento::Fatto);
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
}
