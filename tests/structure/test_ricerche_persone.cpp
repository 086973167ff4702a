// The unit search by person, the card's account and the list print.

#include <QDate>

#include "ANTEP.h"
#include "VSPrinter.h"
#include "condominio_prova.h"
#include "contesto.h"
#include "elenco_proprietari.h"
#include "estratto_persona.h"
#include "registro_condomini.h"
#include "stampa_prova.h"
#include "unita_persona.h"

// Each test starts on the condominium made by condominio_semplice(10, false); a test that needs
// named buildings or another unit count saves a different one over it.
class RicerchePersone : public CondominioTest {
protected:
    RicerchePersone() : CondominioTest(condominio_semplice(10, false)) {}
};

// A unit key is two digits of building and three of unit, so 02002 is unit 2 of Torre B. That unit
// is found through nuovo_proprietario alone, 01001 matches twice but gives one row, and 02003 is
// left out because Torre B counts 2 units.
TEST_F(RicerchePersone, UnitsOfAPersonOncePerUnitInBuildingOrder) {
    ASSERT_EQ(salva_condominio(dati_supercondominio_prova({{"Torre A", 2}, {"Torre B", 2}}, "Super")),
              EsitoSalvataggio::Salvato);
    Unita a = unita_di_prova("Appartamento", "A", "1", "3", "00051");
    a.comproprietari[1] = "00051"; // owner and co-owner: one row
    cond.scrivi_unita("01001", a);
    cond.scrivi_unita("01002", unita_di_prova("Box", "A", "1", "3", "00052"));
    Unita b = unita_di_prova("Negozio", "A", "1", "3", "00052");
    b.nuovo_proprietario = "00051";
    cond.scrivi_unita("02002", b);
    cond.scrivi_unita(
        "02003", unita_di_prova("Oltre il conto", "A", "1", "3", "00051")); // beyond the building's count

    const QStringList righe = unita_della_persona("00051");
    ASSERT_EQ(righe.size(), 2);
    // Fixed columns: building 21 characters, type 16, staircase 6, floor 6, then the number and 30
    // spaces, which put the key at column 80.
    EXPECT_EQ(righe[0], "Torre A              Appartamento    A     1     3" + QString(30, ' ') + "01001");
    EXPECT_TRUE(righe[1].startsWith("Torre B              Negozio"));
    EXPECT_TRUE(righe[1].endsWith("02002"));
    EXPECT_TRUE(unita_della_persona("00099").isEmpty());

    // The units written above stay in place. Without buildings the row loses its name column and
    // 02002 is no longer searched, so only 01001 remains.
    ASSERT_EQ(salva_condominio(dati_condominio_prova("Semplice", 2)), EsitoSalvataggio::Salvato);
    const QStringList semplici = unita_della_persona("00051");
    ASSERT_EQ(semplici.size(), 1);
    EXPECT_TRUE(semplici[0].startsWith("Appartamento    A     1     3"));
}

namespace {
Scadenza voce(const QString& persona, const QString& unita, const QString& data, double dare, double avere,
              int tipo = 1) {
    Scadenza s;
    s.persona = persona;
    s.unita = unita;
    s.data = data;
    s.descrizione = "Rata " + data;
    s.dare = dare;
    s.avere = avere;
    s.tipo = std::int16_t(tipo);
    return s;
}
} // namespace

TEST_F(RicerchePersone, AccountUpToTodayWithItsTotal) {
    cond.scrivi_unita("01001", unita_di_prova("Appartamento", "A", "1", "3", "00051"));
    // Here 00051 is the tenant and 00052 the owner. The account follows the person code of each
    // entry, whatever role that person has in the unit.
    Unita box = unita_di_prova("Box", "A", "1", "3", "00052", "00051");
    box.scala = "B";
    cond.scrivi_unita("01002", box);
    const QString oggi = "20250615";
    // Entry keys deliberately disagree with the dates: 00000007, dated 1 February, must come out
    // second, which shows the rows are sorted by date and not by key.
    cond.scrivi_scadenza(voce("00051", "01001", "20250131", 100, 0), "00000001");
    cond.scrivi_scadenza(voce("00051", "01002", "20250301", 50.25, 0), "00000002");
    cond.scrivi_scadenza(voce("00051", "01001", "20250615", 0, 300.25), "00000003");  // today: listed
    cond.scrivi_scadenza(voce("00051", "01001", "20250616", 999, 0), "00000004");     // tomorrow: not
    cond.scrivi_scadenza(voce("00051", "01001", "20250101", 500, 0, 17), "00000005"); // absorbed balance
    cond.scrivi_scadenza(voce("00052", "01002", "20250101", 70, 0), "00000006");      // another person
    cond.scrivi_scadenza(voce("00051", "09009", "20250201", 0, 0.5), "00000007");     // unit not found

    // The day is passed in as yyyymmdd text, so the result doesn't depend on the clock.
    const EstrattoPersona e = estratto_persona("00051", oggi);
    ASSERT_EQ(e.righe.size(), 4);
    EXPECT_EQ(e.righe[0].data, "20250131");
    EXPECT_EQ(e.righe[0].unita, "Appartamento");
    EXPECT_EQ(e.righe[1].data, "20250201");
    // An entry whose unit can't be found keeps its row and its amount; only the unit's description
    // stays empty.
    EXPECT_TRUE(e.righe[1].unita.isEmpty());
    EXPECT_EQ(e.righe[2].unita, "Box");
    EXPECT_EQ(e.righe[2].scala, "B");
    // Raw amounts count ten-thousandths, so -150.50 is -1505000. Had the absorbed 500 been added,
    // the total would be a debit of 349.50.
    EXPECT_EQ(e.righe[3].avere, 300.25);
    // 100 + 50.25 - 0.5 - 300.25 = -150.50: a credit.
    EXPECT_EQ(e.totale, Valuta::grezzo(-1505000));
    // The caption alone carries the sign: testo_totale prints -150.50 as 150,50.
    EXPECT_EQ(didascalia_totale(e.totale), "Totale a credito:");
    EXPECT_EQ(testo_totale(e.totale, VALUTA_EURO), "150,50");
    EXPECT_EQ(testo_totale(Valuta::intero(1234567), VALUTA_LIRE), "1.234.567");
    // A zero amount in a row prints as nothing, while a zero total below prints as 0,00 or, in
    // lire, as 0.
    EXPECT_EQ(testo_importo_estratto(0, VALUTA_EURO), "");
    EXPECT_EQ(testo_importo_estratto(1234.5, VALUTA_EURO), "1.234,50");
    EXPECT_EQ(testo_importo_estratto(1500, VALUTA_LIRE), "1.500");

    // With no entries the total is zero, and zero takes the debit caption.
    const EstrattoPersona vuoto = estratto_persona("00077", oggi);
    EXPECT_TRUE(vuoto.righe.isEmpty());
    EXPECT_EQ(didascalia_totale(vuoto.totale), "Totale a debito:");
    EXPECT_EQ(testo_totale(vuoto.totale, VALUTA_EURO), "0,00");
    EXPECT_EQ(testo_totale(vuoto.totale, VALUTA_LIRE), "0");
}

// Adds a print run to the fixture. The tests change the global righe_stampa, so its value is kept
// at construction and put back at the end.
class StampaElenco : public RicerchePersone {
protected:
    // ANTEP is unloaded and the line count restored before the base class takes down the
    // condominium.
    void TearDown() override {
        ANTEP::scarica();
        righe_stampa = righe_prima;
        RicerchePersone::TearDown();
    }
    // Prints with the preview and keeps the pages the preview showed.
    std::vector<PaginaStampa> stampa(const ColonneElenco& colonne) {
        std::vector<PaginaStampa> pagine;
        // The callback runs in place of the modal loop, while the preview still holds its pages;
        // they are copied out there because the caller needs them after the print returns.
        u.su_modale = [&](QDialog&) {
            pagine = ANTEP::istanza()->componente().pagine();
            return 0;
        };
        EXPECT_TRUE(stampa_elenco_condomini(colonne, true));
        // The preview must be the one modal dialog opened, so a message box during the print would
        // fail here.
        EXPECT_EQ(u.modali, QStringList{"ANTEP"});
        return pagine;
    }
    // Initialised with the fixture, before a test body can assign righe_stampa.
    std::int16_t righe_prima = righe_stampa;
};

// A page breaks once its line count exceeds righe_stampa: 7 heading lines and 59 persons make 66,
// the first count above 65. Person 60 goes to page two, which has 7 + 1 = 8 lines.
TEST_F(StampaElenco, PagesHoldTheHeadingAndFiftyNinePersons) {
    righe_stampa = 65;
    // Zero padding makes alphabetical order equal to numeric order, so PERSONA 060 is last by name
    // as well as by code.
    for (int i = 1; i <= 60; ++i)
        cond.persona(QString("PERSONA %1").arg(i, 3, 10, QChar('0')),
                     QString("%1").arg(i, 5, 10, QChar('0')));
    // The braces set every column to false; only the name is then switched on.
    ColonneElenco colonne{};
    colonne[0] = true;
    const auto pagine = stampa(colonne);
    ASSERT_EQ(pagine.size(), 2u);
    const auto& p1 = pagine[0].righe;
    ASSERT_EQ(p1.size(), 66u);
    EXPECT_EQ(p1[0].testo, "Condominio Aurora");
    EXPECT_EQ(p1[1].testo, "Via Roma 1");
    EXPECT_EQ(p1[2].testo, "Milano");
    EXPECT_EQ(p1[4].testo, QString(40, ' ') + "ELENCO CONDOMINI");
    // The name column is 31 wide: 14 characters and 17 spaces here, 11 and 20 in the person's line
    // below.
    EXPECT_EQ(p1[6].testo, "Cognome e nome" + QString(17, ' '));
    EXPECT_EQ(p1[7].testo, "PERSONA 001" + QString(20, ' '));
    EXPECT_EQ(p1[65].testo.trimmed(), "PERSONA 059");
    const auto& p2 = pagine[1].righe;
    ASSERT_EQ(p2.size(), 8u);
    EXPECT_EQ(p2[4].testo, p1[4].testo);
    EXPECT_EQ(p2[7].testo.trimmed(), "PERSONA 060");
}

// All nine columns make lines of 163 characters, which A4 portrait takes
// only below 7 points: the list goes on landscape paper, each line on one
// line of it, and its pages still break where the count says.
TEST_F(StampaElenco, AllColumnsOnLandscapePaperEachLineWhole) {
    righe_stampa = 65;
    for (int i = 1; i <= 60; ++i) {
        // Every field fills its column except for the one separating space, so a line too wide for
        // the paper can't go unnoticed behind trailing blanks.
        Persona p =
            dati_persona_prova(QString("PERSONA %1 ").arg(i, 3, 10, QChar('0')).leftJustified(30, 'N'));
        p.indirizzo = QString(30, 'I');
        p.cap = "20100";
        p.citta = QString(25, 'C');
        p.provincia = "MI";
        p.codice_fiscale = QString(16, 'F');
        p.telefono = p.telefono2 = p.fax = QString(15, '9');
        cond.persona(p, QString("%1").arg(i, 5, 10, QChar('0')));
    }
    ColonneElenco tutte;
    tutte.fill(true);
    std::vector<PaginaStampa> pagine;
    // This test sets its own callback instead of calling stampa, because orientation, font size
    // and line wrapping have to be read from the component while the preview is open.
    u.su_modale = [&](QDialog&) {
        const VSPrinter& s = ANTEP::istanza()->componente();
        pagine = s.pagine();
        EXPECT_EQ(s.orientamento(), 1);
        EXPECT_GE(s.dimensione(), 7);
        EXPECT_TRUE(righe_intere(s));
        return 0;
    };
    EXPECT_TRUE(stampa_elenco_condomini(tutte, true));
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].righe.size(), 66u);
    // 31 + 31 + 7 + 26 + 3 + 17 + 16 + 16 + 16 = 163, trailing spaces included.
    EXPECT_EQ(pagine[0].righe[6].testo.size(), 163);
    EXPECT_EQ(pagine[1].righe.size(), 8u);
}

TEST_F(StampaElenco, AFullLastPageIsFollowedByAHeadingPage) {
    righe_stampa = 10;
    // 7 heading lines and 4 persons: the counter passes 10 with the last one.
    for (int i = 1; i <= 4; ++i)
        cond.persona(QString("P%1").arg(i), QString("0005%1").arg(i));
    // With no columns chosen the column heading and the persons still take one empty line each, so
    // paging is the same as with columns.
    ColonneElenco nessuna{};
    const auto pagine = stampa(nessuna);
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].righe.size(), 11u);
    EXPECT_EQ(pagine[0].righe[6].testo, "");
    EXPECT_EQ(pagine[0].righe[10].testo, "");
    // The break follows the line that passes the limit, without waiting for another person, so the
    // second page holds the 7 heading lines alone.
    EXPECT_EQ(pagine[1].righe.size(), 7u);
}

TEST_F(StampaElenco, ColumnsPaddedToTheirWidths) {
    ColonneElenco tutte;
    tutte.fill(true);
    // The province has no heading in print, just its 3 blanks; the sheet rows further down call it
    // Prov.
    EXPECT_EQ(intestazione_elenco_condomini(tutte),
              "Cognome e nome" + QString(17, ' ') + "Indirizzo" + QString(22, ' ') + "C.a.p. " + "Città" +
                  QString(21, ' ') + "   " + "Codice fiscale   " + "Telefono        " + "Telefono        " +
                  "Fax             ");
    const QStringList v{"N", "I", "20100", "C", "MI", "CF", "T1", "T2", "FAX"};
    const QString riga = riga_elenco_condomini(v, tutte);
    // The last value isn't padded: FAX takes 3 characters instead of 16, giving 150, whereas the
    // heading pads its last column too.
    EXPECT_EQ(riga.length(), 31 + 31 + 7 + 26 + 3 + 17 + 16 + 16 + 3);
    EXPECT_TRUE(riga.endsWith("T2" + QString(14, ' ') + "FAX"));

    cond.persona("ROSSI", "00051");
    ColonneElenco alcune{};
    // Index 4 is the province and 7 the second telephone. The sheet has a title, an empty row, the
    // headings and then one row per person.
    alcune[4] = alcune[7] = true;
    const auto righe = righe_foglio_elenco_condomini(alcune);
    ASSERT_EQ(righe.size(), 4);
    EXPECT_EQ(righe[0], QStringList{"Elenco condomini"});
    EXPECT_TRUE(righe[1].isEmpty());
    EXPECT_EQ(righe[2], (QStringList{"Prov.", "Telefono"}));
    EXPECT_EQ(righe[3].size(), 2);
}
