// The ledger's writing procedures refuse, without a window, amounts that are
// no amounts and impossible dates: nothing is written to the ledger or the
// journal.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "interessi_mora.h"
#include "record_prova.h"
#include "scadenzario_prova.h"
#include "scadenze_manuali.h"
#include "valori_impossibili.h"

// Hands impossible amounts and an impossible date to the two procedures that write dues, manual
// ones and default interest, and expects a refusal from both. Each row of a table pairs a closure
// with the one message it must raise; the loop runs it and compares the record counts of the sd
// and mc archives with those taken before the first row. Two negative amounts then go through the
// same lambdas and must be accepted, which shows that the rest of their data is valid.
class ControlliScadenzario : public ScadenzarioTest {};

TEST_F(ControlliScadenzario, IngressiRifiutati) {
    // Only the amount and the date vary, so a refusal can come from nothing else.
    auto manuale = [&](double importo, const QString& data = "15/03/2024") {
        DatiScadenzaManuale d;
        d.data = data;
        d.descrizione = "Rimborso spese";
        d.unita = "01001";
        d.persona = cond.rossi;
        d.importo = importo;
        return registra_scadenza_manuale(d) == EsitoScadenzaManuale::Registrata;
    };
    auto interessi = [&](double importo_scadenza, double interessi) {
        DatiInteressiMora d;
        d.nominativo = "ROSSI MARIO";
        d.fino = "31/08/2024";
        d.scadenza = cond.k.rata_rossi_3;
        d.importo_scadenza = importo_scadenza;
        d.interessi = interessi;
        d.descrizione_contabile = "Interessi mora ROSSI MARIO";
        d.descrizione_scadenza = "Interessi mora ";
        d.voce = "Acqua fredda";
        return registra_interessi_mora(d) == EsitoInteressi::Registrati;
    };
    struct Caso {
        const char* nome;
        std::function<bool()> registra;
        QString messaggio;
    } casi[] = {
        {"manual due NaN", [&] { return manuale(NAN_); }, IMPORTO_RIFIUTATO},
        {"manual due infinite", [&] { return manuale(-INFINITO); }, IMPORTO_RIFIUTATO},
        {"manual due 1e300", [&] { return manuale(1e300); }, IMPORTO_RIFIUTATO},
        {"manual due of 15 digits", [&] { return manuale(1e14); }, IMPORTO_RIFIUTATO},
        {"manual due on 31 February", [&] { return manuale(25, "31/02/2024"); },
         "La data inserita non è valida"},
        {"interest NaN", [&] { return interessi(300, NAN_); }, IMPORTO_RIFIUTATO},
        {"interest 1e300", [&] { return interessi(300, 1e300); }, IMPORTO_RIFIUTATO},
        {"interest on an infinite due", [&] { return interessi(INFINITO, 5); }, IMPORTO_RIFIUTATO},
    };
    // The pair is counted afresh at each call, so a due written without its journal record, or the
    // reverse, shows as a difference in one half.
    const auto contati = [] {
        return std::make_pair(conta_record(nome_file_gestione("sd")), conta_record(nome_file_gestione("mc")));
    };
    const auto prima = contati();
    for (const auto& caso : casi) {
        // Cleared for each case, because the list of texts is compared whole: a second message
        // would fail the case too.
        u.messaggi.clear();
        EXPECT_FALSE(caso.registra()) << caso.nome;
        EXPECT_EQ(u.testi(), QStringList{caso.messaggio}) << caso.nome;
        EXPECT_EQ(contati(), prima) << caso.nome;
    }
    // A negative interest and a credit are amounts all the same.
    u.messaggi.clear();
    EXPECT_TRUE(manuale(-25.5));
    // More than two decimals are no reason for refusal either.
    EXPECT_TRUE(interessi(300, -1.2345));
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
}
