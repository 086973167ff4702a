// The budget's save refuses, without a window, lines the window never lets
// through: amounts that are no amounts, a total past what a record keeps,
// more lines than a budget holds, a building that is not the condominium's.
// The saved budget stays as it was.

#include <gtest/gtest.h>

#include "preventivo_prova.h"
#include "righe_preventivo.h"

namespace {
LineaPreventivo linea(Valuta importo, const QString& edificio = {}) {
    LineaPreventivo l;
    l.descrizione = "Scale";
    l.voce = "Pulizia";
    l.importo = importo;
    l.edificio = edificio;
    return l;
}
} // namespace

class ControlliPreventivo : public ::testing::Test {
protected:
    PreventivoProva prev;
    UtenteDiProva& u = prev.utente;
};

TEST_F(ControlliPreventivo, LineeRifiutate) {
    const QString importo = "L'importo inserito non è valido";
    const QString totale = "Il totale degli importi supera il limite ammesso";
    const Valuta grande = Valuta::intero(100000000000); // a hundred thousand millions
    struct Caso {
        const char* nome;
        std::vector<LineaPreventivo> linee;
        QString messaggio;
    } casi[] = {
        {"out of range", {linea(Valuta::intero(10)), linea(Valuta::fuori_scala())}, importo},
        {"15 digits", {linea(Valuta::intero(100000000000000))}, importo},
        {"the widest amount of the field, a thousand times",
         std::vector<LineaPreventivo>(1000, linea(*Valuta::da_testo("99.999.999.999.999,99"))), totale},
        {"a total past what a record keeps", {linea(grande), linea(grande), linea(grande)}, totale},
        {"more lines than a budget holds", std::vector<LineaPreventivo>(1001, linea(Valuta::intero(1))),
         "Non si possono registrare più di 1000 voci"},
        {"no such building", {linea(Valuta::intero(10), "07")}, "L'edificio non risulta registrato"},
    };
    const auto salvate = chiavi_record(nome_file_gestione("bp"));
    for (const auto& caso : casi) {
        u.messaggi.clear();
        EXPECT_EQ(registra_preventivo(caso.linee), EsitoRegistrazionePreventivo::Rifiutato) << caso.nome;
        EXPECT_EQ(u.testi(), QStringList{caso.messaggio}) << caso.nome;
        EXPECT_EQ(chiavi_record(nome_file_gestione("bp")), salvate) << caso.nome;
        EXPECT_EQ(record_di<RigaPreventivo>(nome_file_gestione("bp"), "00000").importo, 1200) << caso.nome;
    }
    // The window's check of a new line keeps the total within the same bound.
    NuovaLinea n;
    n.descrizione = "Facciata";
    n.voce = "Pulizia";
    n.importo = grande;
    n.totale = grande + grande;
    const auto r = verifica_linea(n, 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->testo, totale);
    EXPECT_EQ(r->campo, CampoLinea::Importo);
    // A line whose item was removed since (kept by a recall) is saved again.
    u.messaggi.clear();
    LineaPreventivo rimossa = linea(Valuta::intero(5));
    rimossa.voce = "Rimossa";
    EXPECT_EQ(registra_preventivo({linea(grande), rimossa}), EsitoRegistrazionePreventivo::Registrato);
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
}
