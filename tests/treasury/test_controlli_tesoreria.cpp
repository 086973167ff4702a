// The treasury's writing procedures refuse, without a window, what the
// windows' fields never let through: amounts that are no amounts (NaN,
// infinity, 1e300, wider than the field), impossible dates and unknown codes. Nothing is written and every
// balance still equals its movements.

#include <functional>
#include <limits>

#include "aiuti_tesoreria.h"
#include "conti.h"
#include "controlli_ingresso.h"
#include "fondi.h"
#include "libro_cassa.h"
#include "valori_impossibili.h"

namespace {
// Compared letter for letter with what the procedures report, so a change of wording there has to
// be made here too. It belongs to a date that exists but lies outside the management, such as
// 31/12/2023; a date that does not exist, such as 31/02/2024, expects DATA_RIFIUTATA instead.
const QString FUORI_GESTIONE = "La data inserita non è compresa nel periodo di gestione del condominio";
} // namespace

// Fixture for tests that call the treasury procedures directly, with no window. Each table of
// cases stores its calls as functions, and the loop below it runs them, comparing the outcome and
// the messages collected in u with the expected ones, then reading the files again. Cases in one
// table share the same data, so a refused call that wrote something would also disturb the cases
// after it.
class ControlliTesoreria : public TesoreriaTest {
protected:
    // The lambda is called on the spot because the base class is constructed before the body of
    // this constructor runs, so the data must be complete by then. The carried balances 100, 50
    // and 20 are all different and none is zero, which makes a balance that was cleared or mixed
    // up with another show in the comparisons.
    ControlliTesoreria()
        : TesoreriaTest([] {
              DatiTesoreriaProva d;
              d.conti = {{"Banca del Borgo", 100}};
              d.fondi = {{"Fondo riserva", 50}};
              d.saldo_cassa_precedente = 20;
              return d;
          }()) {}
};

// Every case has one fault and is otherwise acceptable, so the refusal can be put down to that
// fault.
TEST_F(ControlliTesoreria, IngressiRifiutati) {
    const QString conto = tes.codici_conti.value(0);
    // One movement on the account and one on the fund, made before the snapshots, so that the
    // balances checked later rest on movements and not on carried amounts alone.
    versa(conto, 10);
    muovi_fondo("Fondo riserva", 5, 0);
    // The default date lies within the management and the other side is zero; a case that passes
    // only an amount is therefore tested on the amount, and a case that passes a date with 5 is
    // tested on the date.
    auto movimento = [](double dare, const QString& data = "02/01/2024") {
        return DatiMovimento{data, "Versamento", dare, 0};
    };
    // Starts from the account as stored and replaces just the carried balance, so the changed
    // account differs from the file in the field under test and in nothing else.
    auto con_saldo = [&](double saldo) {
        ContoCorrente c = conto_su_file(conto);
        c.saldo_precedente = saldo;
        return c;
    };
    // The call is kept as a function and runs only when the loop reaches it, after the snapshots
    // are taken and the messages cleared. An empty messaggi is a requirement too: an unknown
    // account or fund is refused through the outcome alone, with no message.
    struct Caso {
        const char* nome;
        std::function<EsitoTesoreria()> registra;
        QStringList messaggi;
    } casi[] = {
        {"deposit NaN", [&] { return registra_movimento_cc(conto, movimento(NAN_)); }, {IMPORTO_RIFIUTATO}},
        {"deposit infinite", [&] { return registra_movimento_cc(conto, movimento(INFINITO)); }, {IMPORTO_RIFIUTATO}},
        {"deposit 1e300", [&] { return registra_movimento_cc(conto, movimento(1e300)); }, {IMPORTO_RIFIUTATO}},
        {"deposit of 15 digits", [&] { return registra_movimento_cc(conto, movimento(1e14)); }, {IMPORTO_RIFIUTATO}},
        {"withdrawal NaN",
         [&] {
             // The fields go in by position: date, description, dare, avere. Here the NaN stands
             // in avere, the side the movimento helper leaves at zero.
             return registra_movimento_cc(conto, {"02/01/2024", "Prelevamento", 0, NAN_});
         },
         {IMPORTO_RIFIUTATO}},
        {"deposit on 31 February",
         [&] { return registra_movimento_cc(conto, movimento(5, "31/02/2024")); },
         {DATA_RIFIUTATA}},
        {"deposit before the management",
         [&] { return registra_movimento_cc(conto, movimento(5, "31/12/2023")); },
         {FUORI_GESTIONE}},
        {"deposit on an unknown account", [&] { return registra_movimento_cc("99999", movimento(5)); }, {}},
        {"fund movement NaN",
         [&] { return registra_movimento_fo("Fondo riserva", movimento(NAN_)); },
         {IMPORTO_RIFIUTATO}},
        {"fund movement 1e300",
         [&] { return registra_movimento_fo("Fondo riserva", movimento(1e300)); },
         {IMPORTO_RIFIUTATO}},
        {"fund movement on 30 February",
         [&] { return registra_movimento_fo("Fondo riserva", movimento(5, "30/02/2024")); },
         {DATA_RIFIUTATA}},
        {"movement of an unknown fund",
         [&] { return registra_movimento_fo("Fondo nessuno", movimento(5)); },
         {}},
        {"new account carrying NaN",
         [&] {
             // The description is filled in so that the carried NaN is the only thing left to
             // refuse.
             ContoCorrente c;
             c.descrizione = "Posta";
             c.saldo_precedente = NAN_;
             return registra_conto(c);
         },
         {IMPORTO_RIFIUTATO}},
        {"account carrying infinity", [&] { return varia_conto(conto, con_saldo(-INFINITO)); }, {IMPORTO_RIFIUTATO}},
        {"account carrying 15 digits", [&] { return varia_conto(conto, con_saldo(1e14)); }, {IMPORTO_RIFIUTATO}},
        {"new fund carrying 1e300", [&] { return registra_nuovo_fondo("Fondo nuovo", 1e300); }, {IMPORTO_RIFIUTATO}},
        {"fund carrying NaN", [&] { return varia_fondo("Fondo riserva", NAN_); }, {IMPORTO_RIFIUTATO}},
        {"cash carrying infinity", [&] { return varia_saldo_cassa(INFINITO); }, {IMPORTO_RIFIUTATO}},
        {"cash carrying 15 digits", [&] { return varia_saldo_cassa(-1e14); }, {IMPORTO_RIFIUTATO}},
    };
    // The snapshots from here on must follow the setup movements and precede the loop; taken
    // earlier, they would count the setup itself as a change.
    const auto scarti = scarti_dei_saldi();
    // A function and not a value, because the records have to be counted again after each case.
    // The five counts are compared together as one list, so a record left in any of these archives
    // makes the case fail.
    const auto contati = [] {
        return QList<std::int64_t>{conta_in("mca"), conta_in("mcc"), conta_in("mfo"), conta_in("cc"),
                                   conta_in("fon")};
    };
    const auto prima = contati();
    const Cassa cassa = cassa_su_file();
    const ContoCorrente cc = conto_su_file(conto);
    const Fondo fondo = fondo_su_file("Fondo riserva");
    // The checks are EXPECT and carry the case's name, so one failing case is reported and the
    // remaining ones still run.
    for (const auto& caso : casi) {
        // Without this the messages of earlier cases would pile up and the exact comparison below
        // would fail from the second message on.
        u.messaggi.clear();
        // Any outcome but Fatto will do here; which check refused the call is told by the messages
        // on the next line.
        EXPECT_NE(caso.registra(), EsitoTesoreria::Fatto) << caso.nome;
        EXPECT_EQ(u.testi(), caso.messaggi) << caso.nome;
        EXPECT_EQ(contati(), prima) << caso.nome;
        EXPECT_EQ(cassa_su_file(), cassa) << caso.nome;
        // Read from the file again each time, since the copy taken before the loop cannot show
        // what a call has written.
        EXPECT_EQ(conto_su_file(conto).saldo_precedente, cc.saldo_precedente) << caso.nome;
        EXPECT_EQ(conto_su_file(conto).saldo, cc.saldo) << caso.nome;
        EXPECT_EQ(fondo_su_file("Fondo riserva").saldo_precedente, fondo.saldo_precedente) << caso.nome;
        EXPECT_EQ(fondo_su_file("Fondo riserva").saldo, fondo.saldo) << caso.nome;
    }
    EXPECT_EQ(scarti_dei_saldi(), scarti);
    verifica_saldi();
    // Large amounts still land.
    u.messaggi.clear();
    // The limit must not bite too early: 99999999.99 has eight digits before the decimals and is
    // accepted, while 1e14, with fifteen, was refused above.
    EXPECT_EQ(registra_movimento_cc(conto, movimento(99999999.99)), EsitoTesoreria::Fatto);
    // A carried cash balance may be negative. This one has twelve digits before the decimals and
    // lands, where -1e14 was refused.
    EXPECT_EQ(varia_saldo_cassa(-200000000000.01), EsitoTesoreria::Fatto);
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    // The earlier call checked balances that nothing had touched; this one checks them after a
    // deposit and a new carried cash balance have really been written.
    verifica_saldi();
}

// What a hostile caller hands the procedures where the fields would not let it
// through: amounts that are zero in the currency, and names, descriptions and
// codes holding a control character. Each is refused,
// with the text check's message where a text is at fault, the data folder left
// byte for byte and every balance still equal to its movements.
TEST_F(ControlliTesoreria, ValoriNulliETestiConCaratteriDiControllo) {
    const QString conto = tes.codici_conti.value(0);
    versa(conto, 10);
    // Unlike the helper of the previous test, this one keeps the date fixed and lets the avere
    // side and the description vary.
    auto movimento = [](double dare, double avere = 0, const QString& descrizione = "Versamento") {
        return DatiMovimento{"02/01/2024", descrizione, dare, avere};
    };
    // Joined from pieces because a plain C string handed to QString ends at the first NUL, which
    // would leave just "A". The result has three characters.
    const QString nul = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
    // An existing code with a line break after it. The expected NonTrovato shows that the code is
    // not trimmed into the real account.
    const QString conto_con_a_capo = conto + "\n";
    ContoCorrente con_tab;
    con_tab.descrizione = "Banca\tNuova";
    // The line break in this note is allowed, as the accepted note further down shows, so the NUL
    // at the end is what gets it refused.
    ContoCorrente nota_con_nul = conto_su_file(conto);
    nota_con_nul.note = "prima riga\nseconda" + QString(QChar(0));
    // Here the exact outcome is expected. The currency counts in ten-thousandths: 0.00004 is 0.4
    // of one and becomes 0, so it gives NessunImporto with no message, although as a double it is
    // not zero. A control character gives TestoNonValido with a message in a description, name or
    // note, but NonTrovato without one in an account code.
    struct Caso {
        const char* nome;
        std::function<EsitoTesoreria()> registra;
        EsitoTesoreria esito;
        QStringList messaggi;
    } casi[] = {
        {"deposit 5e-324",
         [&] { return registra_movimento_cc(conto, movimento(5e-324)); },
         EsitoTesoreria::NessunImporto,
         {}},
        {"deposit 1e-300",
         [&] { return registra_movimento_cc(conto, movimento(1e-300)); },
         EsitoTesoreria::NessunImporto,
         {}},
        {"deposit 0,00001",
         [&] { return registra_movimento_cc(conto, movimento(0.00001)); },
         EsitoTesoreria::NessunImporto,
         {}},
        {"withdrawal 0,00004",
         [&] { return registra_movimento_cc(conto, movimento(0, 0.00004)); },
         EsitoTesoreria::NessunImporto,
         {}},
        {"withdrawal -1e-300",
         [&] { return registra_movimento_cc(conto, movimento(0, -1e-300)); },
         EsitoTesoreria::NessunImporto,
         {}},
        {"fund movement 1e-300",
         [&] { return registra_movimento_fo("Fondo riserva", movimento(1e-300)); },
         EsitoTesoreria::NessunImporto,
         {}},
        {"fund movement described by a tab and a blank",
         [&] { return registra_movimento_fo("Fondo riserva", movimento(5, 0, "\t ")); },
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"deposit described on two lines",
         [&] { return registra_movimento_cc(conto, movimento(5, 0, "Versa\nmento")); },
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"fund movement described with a NUL",
         [&] { return registra_movimento_fo("Fondo riserva", movimento(5, 0, nul)); },
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"fund named A NUL B",
         [&] { return registra_nuovo_fondo(nul, 0); },
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"fund named X line break Y 0x01",
         [&] { return registra_nuovo_fondo("X\nY" + QString(QChar(1)), 0); },
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"fund named with a line separator",
         [&] { return registra_nuovo_fondo("Fondo" + QString(QChar::LineSeparator) + "due", 0); },
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"account named with a tab",
         [&] { return registra_conto(con_tab); },
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"account note with a NUL",
         [&] { return varia_conto(conto, nota_con_nul); },
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"deposit on a code with a line break",
         [&] { return registra_movimento_cc(conto_con_a_capo, movimento(5)); },
         EsitoTesoreria::NonTrovato,
         {}},
        {"deposit on a code with a NUL",
         [&] { return registra_movimento_cc("0" + nul, movimento(5)); },
         EsitoTesoreria::NonTrovato,
         {}},
    };
    const auto scarti = scarti_dei_saldi();
    // The content of the whole data folder, which also catches a change that leaves record counts
    // and balances as they were. It is taken after the setup deposit, the last write meant to
    // happen before the loop.
    const auto cartella = contenuto_cartella(cartella_dati);
    for (const auto& caso : casi) {
        u.messaggi.clear();
        EXPECT_EQ(caso.registra(), caso.esito) << caso.nome;
        EXPECT_EQ(u.testi(), caso.messaggi) << caso.nome;
        // Written as a truth test so that a failure prints the case and a short text, not the
        // content of both folders.
        EXPECT_TRUE(contenuto_cartella(cartella_dati) == cartella) << caso.nome << ": something was written";
    }
    EXPECT_EQ(scarti_dei_saldi(), scarti);
    verifica_saldi();

    // A note keeps its lines; a real amount beside a zero of the currency lands alone.
    ContoCorrente con_note = conto_su_file(conto);
    // Line break and tab, both refused in a one-line description, are accepted in a note and must
    // come back unchanged.
    con_note.note = "prima riga\r\nseconda\triga";
    u.messaggi.clear();
    EXPECT_EQ(varia_conto(conto, con_note), EsitoTesoreria::Fatto);
    EXPECT_EQ(conto_su_file(conto).note, con_note.note);
    QString chiave;
    // The avere of 1e-300 rounds to zero, so the movement counts as a deposit of 7 alone. The key
    // handed back in chiave is then used to read that very record, whose avere must be exactly 0.0
    // and not the tiny number passed in.
    EXPECT_EQ(registra_movimento_cc(conto, movimento(7, 1e-300), &chiave), EsitoTesoreria::Fatto);
    EXPECT_EQ(record_di<MovimentoConto>(nome_file_gestione("mcc"), chiave).avere, 0.0);
    // A description of blanks is a description, kept as typed.
    EXPECT_EQ(registra_movimento_cc(conto, movimento(5, 0, "   "), &chiave), EsitoTesoreria::Fatto);
    // Three blanks are kept, whereas a tab and a blank were refused above: the tab is at fault
    // there, not the lack of visible text.
    EXPECT_EQ(record_di<MovimentoConto>(nome_file_gestione("mcc"), chiave).descrizione, "   ");
    EXPECT_EQ(registra_movimento_fo("Fondo riserva", movimento(5, 0, " "), &chiave), EsitoTesoreria::Fatto);
    EXPECT_EQ(record_di<MovimentoFondo>(nome_file_gestione("mfo"), chiave).descrizione, " ");
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    verifica_saldi();
}

// A carried balance handed over with more decimals than the currency keeps is
// stored as the currency takes it, to the ten-thousandth, by every procedure
// that stores one: a new or changed fund, a new or changed account, the cash.
TEST_F(ControlliTesoreria, SaldiRiportatiComeLiPrendeLaValuta) {
    const QString conto = tes.codici_conti.value(0);
    // The expected value is a whole number of ten-thousandths. 12.345678 is 123456.78 of them and
    // becomes 123457; -0.00016 is -1.6 and becomes -2; -7.00004999 is -70000.4999 and becomes
    // -70000. The half unit 0.00005 goes to 0, not up to 1.
    struct Valore {
        double dato;
        std::int64_t decimillesimi;
    } valori[] = {{12.345678, 123457}, {0.00005, 0}, {5e-324, 0}, {-0.00016, -2}, {-7.00004999, -70000}};
    // Storing and reading back are two separate functions, so the value checked is the one on
    // file. Five procedures with five values make 25 runs, each starting from what the previous
    // one left.
    struct Procedura {
        const char* nome;
        std::function<EsitoTesoreria(double)> registra;
        std::function<double()> memorizzato;
    } procedure[] = {
        {"new fund",
         [](double v) {
             // The same name is registered once for each value, and from the second on it would be
             // refused as already registered if the fund were not removed first.
             elimina_record(nome_file_gestione("fon"), "Fondo nuovo");
             return registra_nuovo_fondo("Fondo nuovo", v);
         },
         [] { return fondo_su_file("Fondo nuovo").saldo_precedente; }},
        {"changed fund", [](double v) { return varia_fondo("Fondo riserva", v); },
         [] { return fondo_su_file("Fondo riserva").saldo_precedente; }},
        {"new account",
         [&](double v) {
             ContoCorrente c;
             // The number of accounts on file makes each description new: with one account it is
             // "Banca 1", and after that registration "Banca 2".
             c.descrizione = "Banca " + QString::number(conta_in("cc"));
             c.saldo_precedente = v;
             QString codice;
             const EsitoTesoreria e = registra_conto(c, &codice);
             // Appended so that the reading function finds the account just made at the back of
             // the list. The account of the "changed account" case is not affected, because conto
             // is a copy of the first code.
             tes.codici_conti << codice;
             return e;
         },
         [&] { return conto_su_file(tes.codici_conti.back()).saldo_precedente; }},
        {"changed account",
         [&](double v) {
             ContoCorrente c = conto_su_file(conto);
             c.saldo_precedente = v;
             return varia_conto(conto, c);
         },
         [&] { return conto_su_file(conto).saldo_precedente; }},
        {"cash", [](double v) { return varia_saldo_cassa(v); },
         [] { return cassa_su_file().saldo_precedente; }},
    };
    for (const auto& p : procedure)
        for (const auto& v : valori) {
            // The assertions below carry no text of their own, so this names the procedure and the
            // value. std::to_string prints six decimals: 5e-324 appears as 0.000000.
            SCOPED_TRACE(std::string(p.nome) + " " + std::to_string(v.dato));
            // An ASSERT, because after a refusal the value read back would be missing or left over
            // from an earlier run.
            ASSERT_EQ(p.registra(v.dato), EsitoTesoreria::Fatto);
            // The comparison is exact, with no tolerance. The expected double comes from the
            // currency type itself, so 123457 is turned into 12.3457 by its own conversion.
            EXPECT_EQ(p.memorizzato(), Valuta::grezzo(v.decimillesimi).in_double());
        }
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    verifica_saldi();
}

// Two fund names that every list would show alike are one name: the same text
// in another Unicode form is the fund already registered; a zero-width, format
// or other invisible character, and half a surrogate pair (stored as "?"), are
// refused in a name or a description, while a note may keep them.
TEST_F(ControlliTesoreria, NomiCheSiMostranoUgualiSonoUnNome) {
    // The same word in two forms: five characters with a ready-made accented letter, or six with a
    // plain e followed by a combining accent. Compared character by character they differ.
    const QString e_accentata = QString::fromUtf8("Caff\u00e8");
    const QString e_e_accento = QString::fromUtf8("Caffe\u0300");
    ASSERT_EQ(registra_nuovo_fondo(e_accentata, 0), EsitoTesoreria::Fatto);
    // A fund stored in the decomposed form before names were kept in one.
    Fondo vecchio;
    // Written straight to the archive with the decomposed name as its key, past the registering
    // procedure. The composed spelling in the cases below cannot match it character by character,
    // so it is recognised only if both forms are brought together.
    vecchio.nome = QString::fromUtf8("Pe\u0301rgola");
    scrivi_record(nome_file_gestione("fon"), vecchio.nome, vecchio);
    // The first half of a surrogate pair with nothing after it. With 0xDE00 behind it, it would be
    // U+1F600, the character accepted near the end of this test.
    const QString mezza = QString("Fondo ") + QChar(0xD83D);
    // Two kinds of refusal: another spelling of a registered name gives GiaRegistrato with no
    // message, while an invisible character or a broken pair gives TestoNonValido with one, even
    // where the visible part equals a fund already there.
    struct Caso {
        const char* nome;
        QString fondo;
        EsitoTesoreria esito;
        QStringList messaggi;
    } casi[] = {
        {"decomposed accent", e_e_accento, EsitoTesoreria::GiaRegistrato, {}},
        {"composed accent of a decomposed fund",
         QString::fromUtf8("P\u00e9rgola"),
         EsitoTesoreria::GiaRegistrato,
         {}},
        {"zero-width space",
         QString::fromUtf8("Caf\u200bf\u00e8"),
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"zero-width joiner",
         e_accentata + QChar(0x200D),
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"soft hyphen", QChar(0x00AD) + e_accentata, EsitoTesoreria::TestoNonValido, {TESTO_NON_VALIDO}},
        {"byte-order mark", QChar(0xFEFF) + e_accentata, EsitoTesoreria::TestoNonValido, {TESTO_NON_VALIDO}},
        {"right-to-left mark",
         e_accentata + QChar(0x200F),
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"variation selector",
         e_accentata + QChar(0xFE0F),
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"high surrogate alone", mezza, EsitoTesoreria::TestoNonValido, {TESTO_NON_VALIDO}},
        {"low surrogate alone",
         QString("Fondo ") + QChar(0xDE00) + "x",
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
        {"surrogates swapped",
         QString("Fondo ") + QChar(0xDE00) + QChar(0xD83D),
         EsitoTesoreria::TestoNonValido,
         {TESTO_NON_VALIDO}},
    };
    // Counted after the two funds added above, so the number must stay the same through the whole
    // loop.
    const std::int64_t fondi = conta_in("fon");
    for (const auto& c : casi) {
        u.messaggi.clear();
        EXPECT_EQ(registra_nuovo_fondo(c.fondo, 0), c.esito) << c.nome;
        EXPECT_EQ(u.testi(), c.messaggi) << c.nome;
    }
    EXPECT_EQ(conta_in("fon"), fondi);
    // What the name window asks when the name is left.
    EXPECT_TRUE(nome_fondo_registrato(e_e_accento + " "));
    EXPECT_TRUE(nome_fondo_registrato(QString::fromUtf8("P\u00e9rgola")));

    // A whole character beyond the first plane is a character; the name lands as typed.
    const QString faccina = QString::fromUtf8("Fondo \U0001F600");
    u.messaggi.clear();
    EXPECT_EQ(registra_nuovo_fondo(faccina, 0), EsitoTesoreria::Fatto);
    EXPECT_EQ(fondo_su_file(faccina).nome, faccina);
    // Descriptions of one line refuse them too; a note keeps them.
    const QString conto = tes.codici_conti.value(0);
    EXPECT_EQ(registra_movimento_cc(conto, {"02/01/2024", "Versa\u200bmento", 5, 0}),
              EsitoTesoreria::TestoNonValido);
    EXPECT_EQ(registra_movimento_fo("Fondo riserva", {"02/01/2024", mezza, 5, 0}),
              EsitoTesoreria::TestoNonValido);
    ContoCorrente con_nota = conto_su_file(conto);
    // The zero-width space and the soft hyphen, refused in names above, stay in a note together
    // with its line break, and the note read back must match exactly.
    con_nota.note = QString::fromUtf8("riga\u200b\u00ad\r\nseconda");
    EXPECT_EQ(varia_conto(conto, con_nota), EsitoTesoreria::Fatto);
    EXPECT_EQ(conto_su_file(conto).note, con_nota.note);
    verifica_saldi();
}
