/*
 * Exercises the registration of credits, shared by table or individual to a unit, against the
 * ledger fixture of the expense tests. Each test builds an Accredito, passes it to one of the two
 * registration functions and reads back the journal movement, the cash movement and balance, the
 * counters and, for an individual credit, the entries of owner and tenant. Refused or failed
 * registrations must leave those records as they were, and the message shown is compared as well.
 * Records and counters pile up within a test, so loops that register more than once take their
 * starting values at the top of each round.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "accrediti.h"
#include "annullamento_registrazioni.h"
#include "archivi.h"
#include "contatori.h"
#include "date.h"
#include "record_prova.h"
#include "spese_prova.h"

namespace test_accrediti_cpp {

// The expense layer with credit items: one by table, individual ones split
// as older years keep them (the item window allows only 100 and 0 now).
class AccreditiTest : public SpeseTest {
protected:
    // The data goes through to the base so that derived fixtures can choose another currency or
    // several buildings; without it the fixture's defaults apply.
    explicit AccreditiTest(const DatiSpeseProva& d = {}) : SpeseTest(d) {}
    void SetUp() override {
        registra_voce_prova("Interessi attivi", 1, VOCE_ACCREDITO);
        // The number is the owner's percentage and the tenant has the rest: 60 means 60 to the
        // owner and 40 to the tenant, 0 means all to the tenant.
        for (const auto& [nome, proprietario] : std::initializer_list<std::pair<const char*, double>>{
                 {"Rimborso 60", 60},
                 {"Rimborso terzi", 33.33},
                 {"Solo proprietario", 100},
                 {"Solo inquilino", 0},
                 {"Rimborso meta", 50},
                 {"Mezzo per cento", 99.5}})
            scrivi_voce_prova(nome, 0, VOCE_ACCREDITO_INDIVIDUALE, proprietario);
    }
    static Accredito accredito(const char* voce = "Interessi attivi", const char* importo = "100") {
        Accredito a;
        a.data = "15/03/2024";
        a.voce = voce;
        // The spaces around the text are deliberate: they show which record keeps the description
        // as typed and which one trims it.
        a.descrizione = "  Rimborso assicurazione  ";
        // The parsed amount is dereferenced unchecked, so the text given must be a valid number,
        // with a comma for the decimals as in "-0,01".
        a.importo = *Valuta::da_testo(importo);
        return a;
    }
    Scadenza scadenza(const QString& k) const { return spese.leggi_scadenza(k); }
};

// Both cash sides: the movement always on "Dare", the cash movement and the
// balance on the side chosen, the description trimmed in the cash book only.
TEST_F(AccreditiTest, TabellareSuiDueLatiDellaCassa) {
    for (const bool uscita : {false, true}) {
        SCOPED_TRACE(uscita ? "in avere" : "in dare");
        // Read again on each pass, because the second registration starts from the counters and
        // the balance that the first one left.
        const auto mc = valore_contatore("mc"), mca = valore_contatore("mca"), sd = valore_contatore("sd");
        const double cassa = spese.saldo_cassa();
        Accredito a = accredito();
        a.in_uscita = uscita;
        const EsitoAccredito e = registra_accredito(a);
        ASSERT_TRUE(e.registrato);
        EXPECT_TRUE(u.messaggi.empty());
        EXPECT_EQ(e.movimento, chiave_progressivo("mc", mc + 1));
        EXPECT_EQ(e.cassa, chiave_progressivo("mca", mca + 1));
        // A credit by table owes nothing to a single person, so it takes no number for ledger
        // entries.
        EXPECT_EQ(valore_contatore("sd"), sd);

        // The whole record is compared, so the fields not set here must still have their defaults
        // in the stored movement, among them person, unit and building. The combined key is the
        // item followed at once by the date, with no separator.
        Movimento m;
        m.data = "20240315";
        m.voce = "Interessi attivi";
        m.voce_data = "Interessi attivi20240315";
        m.descrizione = "  Rimborso assicurazione  ";
        m.tipo = MOV_ACCREDITO_DA_RIPARTIRE;
        m.dare = 100;
        m.movimento_cassa = e.cassa;
        EXPECT_EQ(spese.movimento(e.movimento), m);

        const MovimentoCassa c = spese.movimento_cassa(e.cassa);
        EXPECT_EQ(c.data, "20240315");
        EXPECT_EQ(c.descrizione, "Rimborso assicurazione");
        EXPECT_EQ(c.dare, uscita ? 0 : 100);
        EXPECT_EQ(c.avere, uscita ? 100 : 0);
        EXPECT_EQ(spese.saldo_cassa(), cassa + (uscita ? -100 : 100));
    }
    EXPECT_TRUE(spese.chiavi("mcc").isEmpty());
}

// Each check refuses with its message before anything is written, in the
// order date, amount, item, description; an earlier check wins.
TEST_F(AccreditiTest, ControlliTabellariInOrdine) {
    struct ControlloAccredito {
        const char* messaggio;
        CampoSpesa campo;
        bool beep;
        // Breaks one field of an otherwise valid credit, so that faults can be added one on top of
        // the other.
        std::function<void(Accredito&)> guasta;
    };
    const std::vector<ControlloAccredito> controlli = {
        {"La data inserita non è compresa nel periodo di gestione del condominio", CampoSpesa::Data, true,
         [](Accredito& a) { a.data = "31/12/2023"; }},
        {"Non è stato inserito l'importo", CampoSpesa::Importo, true, [](Accredito& a) { a.importo = {}; }},
        {"Non è stata inserita la voce di spesa", CampoSpesa::Voce, false, [](Accredito& a) { a.voce.clear(); }},
        {"Non è stata inserita la descrizione", CampoSpesa::Descrizione, true,
         [](Accredito& a) { a.descrizione.clear(); }},
    };
    for (std::size_t i = 0; i < controlli.size(); ++i) {
        SCOPED_TRACE(controlli[i].messaggio);
        Accredito a = accredito();
        // Round i breaks field i and all the later ones. In round 1 amount, item and description
        // are all missing and only the amount's message may appear, which proves the order of the
        // checks as well as their presence.
        for (std::size_t j = i; j < controlli.size(); ++j)
            controlli[j].guasta(a);
        u.messaggi.clear();
        u.beep_suonati = 0;
        const EsitoAccredito e = registra_accredito(a);
        EXPECT_FALSE(e.registrato);
        EXPECT_EQ(e.campo, controlli[i].campo);
        ASSERT_EQ(u.messaggi.size(), 1u);
        EXPECT_EQ(u.messaggi[0].testo, QString::fromUtf8(controlli[i].messaggio));
        EXPECT_EQ(u.beep_suonati, controlli[i].beep ? 1 : 0);
    }
    // After all the refusals the journal is empty and both counters are still 0: a refused credit
    // does not use up a number.
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
    EXPECT_EQ(valore_contatore("mc"), 0);
    EXPECT_EQ(valore_contatore("mca"), 0);
}

// What the windows' fields cannot hold is still refused here: a negative
// amount, an item that is not a credit item of the registration's kind, or
// none at all. Only an amount of exactly 0 counts as missing.
TEST_F(AccreditiTest, ImportiEVociRifiutati) {
    struct CasoRifiuto {
        const char* nome;
        const char* voce;
        const char* importo;
        bool individuale;
        CampoSpesa campo;
        const char* messaggio;
    } casi[] = {
        {"importo negativo", "Interessi attivi", "-10", false, CampoSpesa::Importo,
         "L'importo non può essere negativo"},
        {"negativo, individuale", "Rimborso 60", "-0,01", true, CampoSpesa::Importo,
         "L'importo non può essere negativo"},
        {"voce digitata", "Interessi", "10", false, CampoSpesa::Voce, "La voce di spesa non risulta registrata"},
        {"voce di spesa, non di accredito", "Pulizia", "10", false, CampoSpesa::Voce,
         "La voce di spesa non risulta registrata"},
        {"accredito individuale su tabella", "Rimborso 60", "10", false, CampoSpesa::Voce,
         "La voce di spesa non risulta registrata"},
        {"accredito tabellare su unità", "Interessi attivi", "10", true, CampoSpesa::Voce,
         "La voce di spesa non risulta registrata"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        u.messaggi.clear();
        Accredito a = accredito(c.voce, c.importo);
        // The individual cases get a unit that exists, so that only the amount or the item can be
        // the reason for the refusal.
        const EsitoAccredito e = c.individuale ? registra_accredito_individuale(a, QString("01002"))
                                               : registra_accredito(a);
        EXPECT_FALSE(e.registrato);
        EXPECT_EQ(e.campo, c.campo);
        EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8(c.messaggio)});
    }
    // A ten-thousandth is not 0 and therefore passes the check on the amount. Its movement must be
    // the only one in the journal, which also shows that the refused cases above wrote none.
    Accredito a = accredito("Interessi attivi", "0,0001");
    EXPECT_TRUE(registra_accredito(a).registrato);
    EXPECT_EQ(spese.chiavi("mc").size(), 1);
}

// A journal key already taken moves the movement 1000 past it, in both
// registrations; the ledger entries name the movement's final key.
TEST_F(AccreditiTest, ChiaveDelGiornaleGiaPresa) {
    Movimento altro;
    altro.descrizione = "di un'altra registrazione";
    // The counter is at 0, so key 1 is the next to be used, and this record already holds it. The
    // credit has to go to 1 + 1000 = 1001.
    scrivi_record(nome_file_gestione("mc"), "00000001", altro);
    Accredito a = accredito();
    const EsitoAccredito e = registra_accredito(a);
    ASSERT_TRUE(e.registrato);
    EXPECT_EQ(e.movimento, "00001001");
    EXPECT_EQ(spese.movimento("00001001").movimento_cassa, e.cassa);

    // The first registration left the counter at 1001, so the next key is 1002. With that one
    // taken as well the movement goes to 2002, and the counter follows it there.
    scrivi_record(nome_file_gestione("mc"), "00001002", altro);
    Accredito b = accredito("Rimborso 60");
    const EsitoAccredito f = registra_accredito_individuale(b, QString("01002"));
    ASSERT_TRUE(f.registrato);
    EXPECT_EQ(f.movimento, "00002002");
    EXPECT_EQ(valore_contatore("mc"), 2002);
    EXPECT_EQ(scadenza(f.proprietario).movimento, "00002002");
    EXPECT_EQ(scadenza(f.inquilino).movimento, "00002002");
    // The record that held the key must come through unchanged; a registration that wrote over it
    // would lose another movement.
    EXPECT_EQ(spese.movimento("00001002").descrizione, "di un'altra registrazione");
    EXPECT_TRUE(u.messaggi.empty());
}

// Nothing of a credit remains when any of its writes fails, counters
// included; the user sees the data-file error box.
TEST_F(AccreditiTest, UnaScritturaFallitaNonLasciaNulla) {
    for (const bool individuale : {false, true}) {
        SCOPED_TRACE(individuale ? "individuale" : "tabellare");
        const auto mc = spese.chiavi("mc"), sd = spese.chiavi("sd");
        const auto contatori = std::array{valore_contatore("mc"), valore_contatore("mca"), valore_contatore("sd")};
        const double cassa = spese.saldo_cassa();
        int scritture = 0;
        // Makes the first write fail, then the second, and so on until a registration goes
        // through. Success in round n means that its fault was never reached, so a registration
        // takes n - 1 writes. If no round succeeded, the count would stay 0 and fail the check
        // below the loop.
        for (int n = 1; n < 30; ++n) {
            SCOPED_TRACE(n);
            u.messaggi.clear();
            Accredito a = accredito(individuale ? "Rimborso 60" : "Interessi attivi");
            vmx::VmxGuastoScrittura(n, vmx::VMX_ERRORE_DISCO);
            const EsitoAccredito e =
                individuale ? registra_accredito_individuale(a, QString("01002")) : registra_accredito(a);
            // The fault is switched off before anything is checked, so that it cannot strike a
            // later write that is not part of the registration.
            vmx::VmxGuastoScrittura(0, 0);
            if (e.registrato) {
                scritture = n - 1;
                break;
            }
            EXPECT_TRUE(u.testi().contains("ERRORE DISCO"));
            EXPECT_EQ(spese.chiavi("mc"), mc);
            EXPECT_EQ(spese.chiavi("sd"), sd);
            // The extra parentheses are needed: the preprocessor does not treat braces as
            // grouping, so the commas inside would split the macro's arguments.
            EXPECT_EQ((std::array{valore_contatore("mc"), valore_contatore("mca"), valore_contatore("sd")}),
                      contatori);
            EXPECT_EQ(spese.saldo_cassa(), cassa);
        }
        // Counters, movement, cash movement and balance, and the two entries.
        EXPECT_GE(scritture, individuale ? 7 : 4);
    }
}

// The split of an individual credit between owner and tenant, floored to the
// currency's decimals, the tenant taking the rest; the side and the person of
// the movement; the counter "sd" moved by two whatever is written.
class AccreditoIndividuale : public AccreditiTest {};

// The two shares are texts with a decimal comma, to be parsed like the amount. An empty one means
// that the person gets no entry at all, which is not the same as an entry of 0. The last field is
// the role expected on the movement.
struct CasoRipartizione {
    const char* nome;
    bool euro;
    const char* voce;
    const char* unita;
    const char* importo;
    const char* proprietario; // "" for no owner's entry
    const char* inquilino;    // "" for no tenant's entry
    std::int16_t lato;
};

// Registers one case and compares the movement and both entries with records built by hand. A
// failed ASSERT leaves only this function, so the caller goes on with its next case. It can run
// repeatedly on the same data, since keys are worked out from the counter read at the start.
void verifica_ripartizione(const CasoRipartizione& c, SpeseProva& spese, UtenteDiProva& u) {
    const auto sd = valore_contatore("sd");
    const QString rossi = "00051", bianchi = "00052";
    Accredito a;
    a.data = "15/03/2024";
    a.voce = c.voce;
    a.descrizione = "Rimborso";
    a.importo = *Valuta::da_testo(c.importo);
    const EsitoAccredito e = registra_accredito_individuale(a, QString(c.unita));
    ASSERT_TRUE(e.registrato);
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(valore_contatore("sd"), sd + 2);
    // Looks at the first character of each text: an empty text begins with the terminating zero
    // and gives false.
    const bool p = *c.proprietario, i = *c.inquilino;
    // The owner has the first of the two numbers and the tenant the second, whoever is credited.
    // When only the tenant gets an entry its key is still sd + 2, and sd + 1 stays unused.
    EXPECT_EQ(e.proprietario, p ? chiave_progressivo("sd", sd + 1) : "");
    EXPECT_EQ(e.inquilino, i ? chiave_progressivo("sd", sd + 2) : "");

    Movimento m;
    m.data = "20240315";
    m.voce = c.voce;
    m.voce_data = QString(c.voce) + "20240315";
    // The movement names the tenant whenever the tenant has an entry, however small. Person and
    // side can therefore differ: with 99,5 % to the owner the person is the tenant while the side
    // is the owner's.
    m.persona = i ? bianchi : rossi;
    m.unita = c.unita;
    m.descrizione = "Rimborso";
    m.tipo = MOV_ACCREDITO_INDIVIDUALE;
    m.lato = c.lato;
    // The movement carries the full amount on "dare", while the entries built below carry the
    // single shares on "avere".
    m.dare = a.importo.in_double();
    m.scadenza = e.proprietario;
    m.scadenza_inquilino = e.inquilino;
    m.movimento_cassa = e.cassa;
    EXPECT_EQ(spese.movimento(e.movimento), m);

    auto attesa = [&](const QString& persona, std::int16_t ruolo, const char* quota) {
        Scadenza s;
        s.data = "20240315";
        s.persona = persona;
        s.persona_data = persona + "20240315";
        s.unita = c.unita;
        s.unita_data = QString(c.unita) + "20240315";
        s.descrizione = "Rimborso";
        s.tipo = TIPO_ACCREDITO;
        s.ruolo = ruolo;
        s.avere = Valuta::da_testo(quota)->in_double();
        s.data_riferimento = "20240315";
        s.movimento = e.movimento;
        return s;
    };
    if (p) EXPECT_EQ(spese.leggi_scadenza(e.proprietario), attesa(rossi, RUOLO_PROPRIETARIO, c.proprietario));
    if (i) EXPECT_EQ(spese.leggi_scadenza(e.inquilino), attesa(bianchi, RUOLO_INQUILINO, c.inquilino));
    // The number left over is never written.
    if (!p) EXPECT_FALSE(esiste_record(nome_file_gestione("sd"), chiave_progressivo("sd", sd + 1)));
    if (!i) EXPECT_FALSE(esiste_record(nome_file_gestione("sd"), chiave_progressivo("sd", sd + 2)));
}

// A third of 10,00 is 3,333, floored to 3,33, and the tenant takes the remaining 6,67; half of
// 0,07 is 0,035 and gives 0,03 and 0,04. The shares thus add up to the amount. The 0,29 guards
// against binary fractions: in doubles 0.29 * 100 falls just below 29, and a bare floor would lose
// a cent. Where the unit has no tenant, the owner takes everything, even with an item meant for
// the tenant alone.
const CasoRipartizione casi_in_euro[] = {
    // 01002 has a tenant, 01001 none.
    {"60/40 su 100,00", true, "Rimborso 60", "01002", "100", "60", "40", RUOLO_INQUILINO},
    {"33,33 % su 10,00", true, "Rimborso terzi", "01002", "10", "3,33", "6,67", RUOLO_INQUILINO},
    {"100/0 con inquilino", true, "Solo proprietario", "01002", "100", "100", "", RUOLO_PROPRIETARIO},
    {"0/100", true, "Solo inquilino", "01002", "100", "", "100", RUOLO_INQUILINO},
    {"senza inquilino", true, "Solo inquilino", "01001", "100", "100", "", RUOLO_PROPRIETARIO},
    {"0,29 al 100 %", true, "Solo proprietario", "01002", "0,29", "0,29", "", RUOLO_PROPRIETARIO},
    {"0,07 a metà", true, "Rimborso meta", "01002", "0,07", "0,03", "0,04", RUOLO_INQUILINO},
    // 99,5 % and 0,5 %: a share below 1 % counts as none for the side.
    {"0,5 % all'inquilino", true, "Mezzo per cento", "01002", "10", "9,95", "0,05", RUOLO_PROPRIETARIO},
};

TEST_F(AccreditoIndividuale, RipartizioneInEuro) {
    for (const auto& c : casi_in_euro) {
        SCOPED_TRACE(c.nome);
        verifica_ripartizione(c, spese, u);
    }
}

class AccreditoIndividualeInLire : public AccreditiTest {
protected:
    // The data is built by a lambda called on the spot, because the base needs the finished object
    // before this constructor's body can run.
    AccreditoIndividualeInLire()
        : AccreditiTest([] {
              DatiSpeseProva d;
              d.euro = false;
              return d;
          }()) {}
};

TEST_F(AccreditoIndividualeInLire, TerziSuCentoLire) {
    // Lire have no decimals, so 33,33 is floored to 33 and the tenant takes 67; in euro the same
    // item would leave the owner 33,33.
    verifica_ripartizione({"33,33 % su 100 lire", false, "Rimborso terzi", "01002", "100", "33", "67",
                           RUOLO_INQUILINO},
                          spese, u);
}

// Checks in the order date, amount, description, unit, item.
TEST_F(AccreditoIndividuale, ControlliInOrdine) {
    struct ControlloIndividuale {
        const char* messaggio;
        CampoSpesa campo;
        bool beep;
        // The unit is not part of the credit but a separate argument, so each fault receives both
        // and changes just one.
        std::function<void(Accredito&, std::optional<QString>&)> guasta;
    };
    // The description comes before the item here, the reverse of a credit by table. An empty
    // string for the unit stands for nothing chosen and gives the message about a missing unit; an
    // optional without a value is a different case, tried after the loop.
    const std::vector<ControlloIndividuale> controlli = {
        {"La data inserita non è valida", CampoSpesa::Data, true,
         [](Accredito& a, std::optional<QString>&) { a.data = "30/02/2024"; }},
        {"Non è stato inserito l'importo", CampoSpesa::Importo, true,
         [](Accredito& a, std::optional<QString>&) { a.importo = {}; }},
        {"Non è stata inserita la descrizione", CampoSpesa::Descrizione, true,
         [](Accredito& a, std::optional<QString>&) { a.descrizione.clear(); }},
        {"Non è stata inserita l'unità immobiliare", CampoSpesa::Unita, false,
         [](Accredito&, std::optional<QString>& k) { k = QString(); }},
        {"Non è stata inserita la voce di spesa", CampoSpesa::Voce, false,
         [](Accredito& a, std::optional<QString>&) { a.voce.clear(); }},
    };
    for (std::size_t i = 0; i < controlli.size(); ++i) {
        SCOPED_TRACE(controlli[i].messaggio);
        Accredito a = accredito("Rimborso 60");
        std::optional<QString> unita = QString("01002");
        // As every later fault is present too, the expected message can appear only if its check
        // comes before theirs. The last round breaks the item alone.
        for (std::size_t j = i; j < controlli.size(); ++j)
            controlli[j].guasta(a, unita);
        u.messaggi.clear();
        u.beep_suonati = 0;
        const EsitoAccredito e = registra_accredito_individuale(a, unita);
        EXPECT_EQ(e.campo, controlli[i].campo);
        EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8(controlli[i].messaggio)});
        EXPECT_EQ(u.beep_suonati, controlli[i].beep ? 1 : 0);
    }
    // A typed line that names no unit, and a unit deleted since the list was filled.
    for (const std::optional<QString> unita : {std::optional<QString>(), std::optional<QString>("01009")}) {
        u.messaggi.clear();
        Accredito a = accredito("Rimborso 60");
        // Both units are refused on the same field with the same message: to the user, text that
        // matches no unit and a unit no longer on file are alike.
        EXPECT_EQ(registra_accredito_individuale(a, unita).campo, CampoSpesa::Unita);
        EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8("L'unità immobiliare non risulta registrata")});
    }
    // Counter "sd" is checked here because an accepted individual credit would have raised it by
    // two.
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
    EXPECT_EQ(valore_contatore("sd"), 0);
}

// A side whose person is no longer registered refuses the credit: a tenant
// gone must not send the tenant's share to the owner, nor an owner gone the
// owner's to nobody.
TEST_F(AccreditoIndividuale, PersonaMancanteRifiuta) {
    // Each pass starts from this copy, so just one of the two persons is missing at a time and the
    // other side cannot cause the refusal.
    const Unita originale = spese.leggi_unita("01002");
    for (const char* lato : {"inquilino", "proprietario"}) {
        SCOPED_TRACE(lato);
        Unita un = originale;
        (QString(lato) == "inquilino" ? un.inquilino : un.proprietario) = "00999";
        spese.scrivi_unita("01002", un);
        u.messaggi.clear();
        // The item splits 60 to 40, so both persons are needed and the loss of either one matters.
        Accredito a = accredito("Rimborso 60");
        const EsitoAccredito e = registra_accredito_individuale(a, QString("01002"));
        EXPECT_FALSE(e.registrato);
        EXPECT_EQ(e.campo, CampoSpesa::Unita);
        EXPECT_EQ(u.testi(), QStringList{"Il nominativo non risulta più registrato"});
        EXPECT_TRUE(spese.chiavi("mc").isEmpty());
        EXPECT_TRUE(spese.chiavi("sd").isEmpty());
    }
}

// Takeovers: a takeover dated on or before the credit's date credits the
// incoming person, a later one the outgoing, with the roles 1 and 2 alone.
TEST_F(AccreditoIndividuale, SubentriAllaData) {
    // Two persons besides the unit's present owner 00051 and tenant 00052, so that the person on
    // an entry shows at once which side of the takeover was chosen.
    const QString nuovo_proprietario = spese.persona("VERDI LUCA");
    const QString nuovo_inquilino = spese.persona("NERI SARA");
    struct CasoSubentro {
        const char* nome;
        const char* unita;
        const char* data_proprietario; // "" for no owner's takeover
        const char* data_inquilino;
        QString proprietario, inquilino; // credited ("" for no entry)
    } casi[] = {
        {"subentri il giorno stesso", "01002", "20240315", "20240315", nuovo_proprietario, nuovo_inquilino},
        {"subentri precedenti", "01002", "20240101", "20240201", nuovo_proprietario, nuovo_inquilino},
        {"subentri successivi", "01002", "20240316", "20240601", "00051", "00052"},
        {"inquilino che arriva dopo", "01001", "", "20240316", "00051", ""},
        {"inquilino arrivato prima", "01001", "", "20240301", "00051", nuovo_inquilino},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Unita un = spese.leggi_unita(c.unita);
        // The takeover fields are overwritten in each round, since the unit read back still holds
        // those of the round before. An empty date switches the owner's takeover off and leaves no
        // incoming owner.
        un.subentro_proprietario = *c.data_proprietario ? 1 : 0;
        un.data_subentro_proprietario = c.data_proprietario;
        un.nuovo_proprietario = *c.data_proprietario ? nuovo_proprietario : QString();
        un.subentro_inquilino = 1;
        un.data_subentro_inquilino = c.data_inquilino;
        // The incoming tenant is on record even when the takeover lies after the credit, so the
        // date alone must decide who is credited.
        un.nuovo_inquilino = nuovo_inquilino;
        spese.scrivi_unita(c.unita, un);
        Accredito a = accredito("Rimborso 60");
        const EsitoAccredito e = registra_accredito_individuale(a, QString(c.unita));
        ASSERT_TRUE(e.registrato);
        EXPECT_TRUE(u.messaggi.empty());
        const Scadenza p = scadenza(e.proprietario);
        EXPECT_EQ(p.persona, c.proprietario);
        EXPECT_EQ(p.ruolo, RUOLO_PROPRIETARIO);
        // On 15 March a tenant due on the 16th does not count yet. Unit 01001 then has no tenant,
        // and the owner gets the whole 100 instead of the 60 the item would give.
        EXPECT_EQ(p.avere, c.inquilino.isEmpty() ? 100 : 60);
        if (c.inquilino.isEmpty()) {
            EXPECT_EQ(e.inquilino, "");
            EXPECT_EQ(spese.movimento(e.movimento).lato, RUOLO_PROPRIETARIO);
        } else {
            const Scadenza i = scadenza(e.inquilino);
            EXPECT_EQ(i.persona, c.inquilino);
            EXPECT_EQ(i.ruolo, RUOLO_INQUILINO);
            EXPECT_EQ(i.avere, 40);
            EXPECT_EQ(spese.movimento(e.movimento).persona, c.inquilino);
        }
    }
}

// With the cash side "avere" the cash falls while the entries stay credits.
TEST_F(AccreditoIndividuale, InUscitaAbbassaLaCassa) {
    Accredito a = accredito("Rimborso 60");
    a.in_uscita = true;
    const EsitoAccredito e = registra_accredito_individuale(a, QString("01002"));
    ASSERT_TRUE(e.registrato);
    // The cash starts at 500 and 100 goes out; on the other side it would have ended at 600.
    EXPECT_EQ(spese.saldo_cassa(), 400);
    EXPECT_EQ(spese.movimento_cassa(e.cassa).avere, 100);
    EXPECT_EQ(spese.movimento(e.movimento).dare, 100);
    EXPECT_EQ(scadenza(e.proprietario).avere, 60);
    EXPECT_EQ(scadenza(e.inquilino).avere, 40);
}

// In a supercondominium: the building follows the item read at the
// registration; the third building is "03"; a unit's credit names its building.
class AccreditiSupercondominio : public AccreditiTest {
protected:
    // One figure for each building, so "03" is the last valid code and "04" the first one refused.
    AccreditiSupercondominio() : AccreditiTest(spese_supercondominio({2, 2, 2})) {}
};

TEST_F(AccreditiSupercondominio, Edifici) {
    registra_voce_prova("Contributo regionale", 1, VOCE_ACCREDITO, "Ordinarie", 100, true);
    struct CasoEdificio {
        const char* nome;
        const char* voce;
        // Three states: an empty string is no choice, no value is typed text that matches no
        // building, and any other string is a code still to be checked against the number of
        // buildings.
        std::optional<QString> edificio;
        bool registrato;
        const char* messaggio;
        const char* memorizzato;
    } casi[] = {
        {"edificio mancante", "Interessi attivi", QString(), false, "Non è stato inserito l'edificio", ""},
        {"edificio digitato", "Interessi attivi", std::nullopt, false, "L'edificio non risulta registrato", ""},
        {"edificio oltre il numero", "Interessi attivi", QString("04"), false,
         "L'edificio non risulta registrato", ""},
        {"terzo edificio", "Interessi attivi", QString("03"), true, "", "03"},
        {"voce del supercondominio", "Contributo regionale", QString(), true, "", ""},
        {"voce del supercondominio, edificio scelto", "Contributo regionale", QString("02"), true, "", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        u.messaggi.clear();
        Accredito a = accredito(c.voce);
        // For an item of the whole supercondominium the building is not asked for, and one that
        // was chosen is dropped: "02" is accepted and the movement still stores an empty building.
        a.edificio = c.edificio;
        const EsitoAccredito e = registra_accredito(a);
        EXPECT_EQ(e.registrato, c.registrato);
        if (!c.registrato) {
            EXPECT_EQ(e.campo, CampoSpesa::Edificio);
            EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8(c.messaggio)});
        } else {
            EXPECT_EQ(spese.movimento(e.movimento).edificio, c.memorizzato);
        }
    }
    Accredito a = accredito("Rimborso 60");
    // The credit has no building set, and none is asked for: the unit "02001" is enough to give
    // the movement building "02".
    const EsitoAccredito e = registra_accredito_individuale(a, QString("02001"));
    ASSERT_TRUE(e.registrato);
    EXPECT_EQ(spese.movimento(e.movimento).edificio, "02");
}

TEST_F(AccreditiTest, UnCondominioSempliceNonHaEdificio) {
    Accredito a = accredito();
    // A building passed in for a simple condominium is neither refused nor stored, so a value left
    // in the field cannot end up in the journal.
    a.edificio = QString("01");
    const EsitoAccredito e = registra_accredito(a);
    ASSERT_TRUE(e.registrato);
    EXPECT_EQ(spese.movimento(e.movimento).edificio, "");
}

// Registering and cancelling a credit by table (kind 7) or an individual one
// (kind 8), on either cash side, gives back every record and the cash balance.
TEST_F(AccreditiTest, AndataERitornoConAnnullamento) {
    for (const bool individuale : {false, true})
        for (const bool uscita : {false, true}) {
            SCOPED_TRACE(std::string(individuale ? "individuale" : "tabellare") + (uscita ? ", in avere" : ", in dare"));
            // Taken on each pass before registering, as the state that the cancellation has to
            // bring back.
            const auto mc = spese.chiavi("mc"), sd = spese.chiavi("sd"), mca = spese.chiavi("mca");
            const double cassa = spese.saldo_cassa();
            Accredito a = accredito(individuale ? "Rimborso 60" : "Interessi attivi");
            a.in_uscita = uscita;
            const EsitoAccredito e =
                individuale ? registra_accredito_individuale(a, QString("01002")) : registra_accredito(a);
            ASSERT_TRUE(e.registrato);
            // The kind is confirmed first because the cancellation is given nothing but the
            // movement's key and has to learn from the record what to undo.
            ASSERT_EQ(spese.movimento(e.movimento).tipo,
                      individuale ? MOV_ACCREDITO_INDIVIDUALE : MOV_ACCREDITO_DA_RIPARTIRE);
            // Without this check a registration that wrote no movement would pass the comparisons
            // below, as there would be nothing to give back.
            ASSERT_NE(spese.chiavi("mc"), mc);
            ASSERT_EQ(annulla_registrazione(e.movimento), EsitoAnnullamentoRegistrazione::Annullata);
            EXPECT_EQ(spese.chiavi("mc"), mc);
            EXPECT_EQ(spese.chiavi("sd"), sd);
            EXPECT_EQ(spese.chiavi("mca"), mca);
            // The cancellation has to reverse the side used: it takes 100 out again after "dare"
            // and puts 100 back after "avere".
            EXPECT_EQ(spese.saldo_cassa(), cassa);
        }
}

} // namespace test_accrediti_cpp
