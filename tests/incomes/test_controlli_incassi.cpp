// The income and credit registrations refuse, without a window, what the
// windows never let through: advances and credits that are no amounts,
// impossible dates and accounts that are not registered. Nothing is written
// and every balance still equals its movements.

#include <functional>
#include <limits>

#include "accrediti.h"
#include "controlli_ingresso.h"
#include "incassi.h"
#include "incassi_prova.h"
#include "tesoreria_prova.h"
#include "valori_impossibili.h"

namespace {
// Expected both for an unknown code such as "99999" and for codes spoiled by a line break or a NUL
// character, so a damaged code is reported as a missing account and not as bad text.
const QString CONTO = "Il conto corrente non risulta registrato";

// The helpers build requests against one unpaid instalment, rata_rossi_3, and change one thing at
// a time. That lets the loop below check the same due after every row.
class ControlliIncassi : public incassi_prova::IncassiProva {
protected:
    Incasso incasso(const QString& data = "20/08/2024", const QString& conto = {}) const {
        Incasso in;
        in.chiave = cond.k.rata_rossi_3;
        in.data = data;
        in.descrizione = "Incasso ROSSI MARIO";
        in.conto = conto;
        return in;
    }
    // Starts from incasso() with its valid date, so the amount is the only thing that differs
    // between the advance rows.
    Incasso acconto(double importo) const {
        Incasso in = incasso();
        in.tipo = MOV_INCASSO_ACCONTO;
        in.importo = importo;
        return in;
    }
};
} // namespace

TEST_F(ControlliIncassi, IngressiRifiutati) {
    // Registered before the table runs, so the credit rows name an existing item and only their
    // amount is wrong.
    registra_voce_prova("Interessi attivi", 1, VOCE_ACCREDITO);
    auto accredito = [](Valuta importo, const QString& data = "15/03/2024") {
        Accredito a;
        a.data = data;
        a.voce = "Interessi attivi";
        a.descrizione = "Interessi";
        a.importo = importo;
        return registra_accredito(a).registrato;
    };
    // Any outcome other than Registrato counts as a refusal here; the message list of the row
    // tells which refusal it was.
    auto incassato = [](const Incasso& in) { return registra_incasso(in).esito == EsitoIncasso::Registrato; };
    struct Caso {
        const char* nome;
        // The lambdas run only in the loop, after the snapshots are taken. The expected messages
        // tell two kinds of bad amount apart: 1e14, with its 15 digits, is refused as an amount,
        // while NaN and fractions as small as 0.00004 are treated as no amount entered.
        std::function<bool()> registra;
        QStringList messaggi;
    } casi[] = {
        {"advance 1e300", [&] { return incassato(acconto(1e300)); }, {IMPORTO_RIFIUTATO}},
        {"advance of infinity",
         [&] { return incassato(acconto(std::numeric_limits<double>::infinity())); },
         {IMPORTO_RIFIUTATO}},
        {"advance of 15 digits", [&] { return incassato(acconto(1e14)); }, {IMPORTO_RIFIUTATO}},
        {"advance NaN", [&] { return incassato(acconto(NAN_)); }, {"Non è stato inserito l'importo"}},
        {"income on 31 February", [&] { return incassato(incasso("31/02/2024")); }, {DATA_RIFIUTATA}},
        {"income on no date", [&] { return incassato(incasso("__/__/____")); }, {DATA_RIFIUTATA}},
        {"income through no account", [&] { return incassato(incasso("20/08/2024", "99999")); }, {CONTO}},
        {"selected incomes on 30 February",
         [&] {
             // The registration of several dues has its own entry point, so the date and the
             // account are tried through it as well as through registra_incasso.
             return registra_incassi_selezionati({cond.k.rata_rossi_3}, "30/02/2024", "ROSSI MARIO", {})
                 .registrati;
         },
         {DATA_RIFIUTATA}},
        {"selected incomes through no account",
         [&] {
             return registra_incassi_selezionati({cond.k.rata_rossi_3}, "20/08/2024", "ROSSI MARIO", "99999")
                 .registrati;
         },
         {CONTO}},
        {"advance 5e-324", [&] { return incassato(acconto(5e-324)); }, {"Non è stato inserito l'importo"}},
        {"advance 1e-300", [&] { return incassato(acconto(1e-300)); }, {"Non è stato inserito l'importo"}},
        {"advance 0,00001", [&] { return incassato(acconto(0.00001)); }, {"Non è stato inserito l'importo"}},
        {"advance 0,00004", [&] { return incassato(acconto(0.00004)); }, {"Non è stato inserito l'importo"}},
        {"income on a day with a blank", [&] { return incassato(incasso(" 2/08/2024")); }, {DATA_RIFIUTATA}},
        {"income on a day with a sign", [&] { return incassato(incasso("+1/08/2024")); }, {DATA_RIFIUTATA}},
        {"income on a day with a trailing blank",
         [&] { return incassato(incasso("1 /08/2024")); },
         {DATA_RIFIUTATA}},
        {"income in a month with a blank",
         [&] { return incassato(incasso("20/ 8/2024")); },
         {DATA_RIFIUTATA}},
        {"income described on two lines",
         [&] {
             Incasso in = incasso();
             // A line break in the description expects TESTO_NON_VALIDO, whereas one in the
             // account code further down expects the account message.
             in.descrizione = "Incasso\nROSSI";
             return incassato(in);
         },
         {TESTO_NON_VALIDO}},
        {"income through an account code with a line break",
         [&] { return incassato(incasso("20/08/2024", "00301\n")); },
         {CONTO}},
        {"income through an account code with a NUL",
         [&] { return incassato(incasso("20/08/2024", "003" + QString(QChar(0)) + "1")); },
         {CONTO}},
        {"credit out of range", [&] { return accredito(Valuta::fuori_scala()); }, {IMPORTO_RIFIUTATO}},
        {"credit of 15 digits",
         [&] { return accredito(Valuta::intero(100000000000000)); },
         {IMPORTO_RIFIUTATO}},
    };
    // The snapshots come after the item is registered, so that write is not taken for a change
    // made by a refused row.
    const auto scarti = scarti_dei_saldi();
    const Conteggi prima = conteggi();
    const auto cartella = contenuto_cartella(cartella_dati);
    for (const auto& caso : casi) {
        // The whole message list is compared, so a message left over from the previous row would
        // fail this one.
        u.messaggi.clear();
        EXPECT_FALSE(caso.registra()) << caso.nome;
        EXPECT_EQ(u.testi(), caso.messaggi) << caso.nome;
        EXPECT_EQ(conteggi(), prima) << caso.nome;
        // The snapshot is not renewed between rows: once one row writes something, the later ones
        // fail too, and the first failure is the one to read.
        EXPECT_TRUE(contenuto_cartella(cartella_dati) == cartella) << caso.nome << ": something was written";
        EXPECT_EQ(scadenza(cond.k.rata_rossi_3).saldata, 0) << caso.nome;
    }
    EXPECT_EQ(scarti_dei_saldi(), scarti);
    // The date stored is the one typed, a valid one.
    u.messaggi.clear();
    // 2024 is a leap year, so 29 February must pass the check that turns down the 30th and 31st.
    // The typed day comes first, while the stored form is year, month, day: 29/02/2024 becomes
    // 20240229.
    const RisultatoIncasso r = registra_incasso(incasso("29/02/2024", "00301"));
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << u.testi().join('|').toStdString();
    EXPECT_EQ(scadenza(r.pagamento).data, "20240229");
}
