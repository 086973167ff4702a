/*
 * Checks what the unit card shows: the list of units to choose from, the people tied to one unit,
 * and the owner's and tenant's accounts. Each test first fills a CondominioProva, then calls the
 * function under test, which reads the data back by unit key. The globals rec_condo and flag_euro
 * also steer results, so tests set them just before the calls that depend on them.
 */
#include <gtest/gtest.h>

#include "condominio_prova.h"
#include "contesto.h"
#include "scheda_unita.h"

// 02001 is written first but listed last, since the list follows building and unit number. 01003
// is dropped because TORRE NORD counts 2 units.
TEST(SchedaUnita, ElencoDelleUnitaPerEdificio) {
    CondominioProva c(supercondominio({{"TORRE NORD", 2}, {"TORRE SUD", 1}}, false));
    const QString rossi = c.persona("ROSSI MARIO");
    c.scrivi_unita("02001", unita_di_prova("BOX", "", "T", "9", rossi));
    c.scrivi_unita("01002", unita_di_prova("APPARTAMENTO", "A", "1", "3", rossi));
    c.scrivi_unita("01003", unita_di_prova("OLTRE", "A", "1", "3", rossi)); // above the building's count
    auto voci = elenco_unita_condominio();
    ASSERT_EQ(voci.size(), 2u);
    EXPECT_EQ(voci[0].chiave, "01002");
    EXPECT_EQ(voci[0].testo, "TORRE NORD" + QString(11, ' ') + "APPARTAMENTO    A     1     3");
    EXPECT_EQ(voci[1].chiave, "02001");

    // The list consults rec_condo at each call: as a plain condominium with one building it omits
    // the name column and no longer reaches 02001.
    rec_condo.supercondominio = 0;
    rec_condo.numero_edifici = 1;
    voci = elenco_unita_condominio();
    ASSERT_EQ(voci.size(), 1u);
    EXPECT_EQ(voci[0].testo, "APPARTAMENTO    A     1     3");
}

TEST(SchedaUnita, PersoneSubentriEComproprietari) {
    CondominioProva c(condominio_semplice(1, false));
    const QString rossi = c.persona(dati_persona_prova("ROSSI MARIO", "0511234"));
    const QString verdi = c.persona("VERDI LUCA");
    // Code 88888 belongs to no registered person, so the tenant's name will come back empty.
    Unita u = unita_di_prova("APP", "A", "1", "3", rossi, "88888");
    u.subentro_proprietario = 1;
    u.nuovo_proprietario = verdi;
    u.data_subentro_proprietario = "20240315";
    u.subentro_inquilino = 1; // a flag without a code shows nobody
    u.comproprietari[7] = verdi;
    u.comproprietari[8] = "77777";
    c.scrivi_unita("01001", u);
    SchedaUnita s = leggi_scheda_unita("01001");
    ASSERT_TRUE(s.letta);
    EXPECT_EQ(s.proprietario.nome, "ROSSI MARIO");
    EXPECT_EQ(s.proprietario.telefono, "0511234");
    EXPECT_EQ(s.inquilino.nome, "");
    // Only the missing tenant is counted; the unregistered co-owner 77777 is left out of the list
    // without raising the number.
    EXPECT_EQ(s.non_trovati, 1);
    EXPECT_EQ(s.nuovo_proprietario.nome, "VERDI LUCA");
    EXPECT_EQ(s.data_subentro_proprietario, "15/03/2024");
    EXPECT_EQ(s.nuovo_inquilino.nome, "");
    EXPECT_EQ(s.data_subentro_inquilino, "");
    // Empty slots are skipped, so the co-owner in slot 7 becomes the first row: the name padded to
    // 42 characters, then the code.
    EXPECT_EQ(s.comproprietari, QStringList{"VERDI LUCA" + QString(32, ' ') + verdi});
}

TEST(SchedaUnita, EstrattiContoFinoAdOggi) {
    CondominioProva c(condominio_semplice(2, false));
    const QString rossi = c.persona("ROSSI MARIO");
    const QString bianchi = c.persona("BIANCHI ANNA");
    c.scrivi_scadenza("01001", rossi, "20240110", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 300);
    c.scrivi_scadenza("01001", rossi, "20240120", TIPO_PAGAMENTO, RUOLO_PROPRIETARIO, 0, 450.5);
    c.scrivi_scadenza("01001", bianchi, "20240201", TIPO_RATA_PREVENTIVO, RUOLO_NUOVO_INQUILINO, 80);
    c.scrivi_scadenza("01001", rossi, "20240301", TIPO_SALDO_PREC_PROPRIETARIO + TIPO_ASSORBITO,
                      RUOLO_PROPRIETARIO, 999);
    c.scrivi_scadenza("01001", rossi, "20240615", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO,
                      100); // today: listed
    c.scrivi_scadenza("01001", rossi, "20240616", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO,
                      100); // tomorrow: not
    c.scrivi_scadenza("01002", rossi, "20240101", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 5);

    // Set before the call because row amounts come back already formatted as text; totals stay
    // numeric and are formatted later.
    flag_euro = VALUTA_EURO;
    EstrattoUnita prop, inq;
    estratti_conto("01001", true, "20240615", prop, inq);
    // The rows are 300 due, 450.50 paid and today's 100, so the total is 400 - 450.50 = -50.50.
    // The absorbed balance, tomorrow's entry and the one of unit 01002 stay out.
    ASSERT_EQ(prop.righe.size(), 3u);
    EXPECT_EQ(prop.righe[1].data, "20/01/2024");
    EXPECT_EQ(prop.righe[1].dare, "");
    EXPECT_EQ(prop.righe[1].avere, "450,50");
    EXPECT_EQ(prop.righe[0].dare, "300,00");
    EXPECT_EQ(prop.totale, Valuta::da_double(-50.5));
    EXPECT_EQ(didascalia_totale(prop.totale), "Totale a credito:");
    EXPECT_EQ(testo_totale(prop.totale, flag_euro), "50,50");
    ASSERT_EQ(inq.righe.size(), 1u);
    EXPECT_EQ(didascalia_totale(inq.totale), "Totale a debito:");

    // without a tenant every entry goes to the owner's side
    estratti_conto("01001", false, "20240615", prop, inq);
    // The new tenant's 80 joins the three owner rows. Both structures are reused from the first
    // call, so the empty tenant side also shows that old results are cleared.
    EXPECT_EQ(prop.righe.size(), 4u);
    EXPECT_TRUE(inq.righe.empty());
    EXPECT_EQ(didascalia_totale(inq.totale), "Totale a debito:");
    EXPECT_EQ(testo_totale(inq.totale, flag_euro), "0,00");
    flag_euro = VALUTA_LIRE;
    EXPECT_EQ(testo_totale(inq.totale, flag_euro), "0");
    EXPECT_EQ(testo_totale(Valuta::intero(1234567), flag_euro), "1.234.567");
}
