/*
 * Checks the tree built from the condominium's units: root, buildings if there are several,
 * staircases, floors and units. Each test writes its units, calls struttura_condominio and
 * compares the result with one string, which forma produces by walking the nodes recursively. A
 * wrong order, a missing level or a misplaced unit therefore shows up in a single comparison.
 */
#include <gtest/gtest.h>

#include "condominio_prova.h"
#include "struttura.h"

namespace {
// "text[children]" down the tree, for comparing whole shapes at once.
QString forma(const NodoStruttura& n) {
    QString s = n.testo;
    // Brackets appear only around children, so a node without any is its bare text, and an empty
    // text with children reads as "[...]".
    if (!n.figli.empty()) {
        QStringList f;
        for (const auto& c : n.figli)
            f << forma(c);
        s += "[" + f.join(";") + "]";
    }
    return s;
}
} // namespace

TEST(Struttura, CondominioSempliceScaleEPiani) {
    CondominioProva c(condominio_semplice(6, false, "CONDOMINIO DEI TIGLI"));
    const QString rossi = c.persona("ROSSI MARIO");
    const QString bianchi = c.persona("BIANCHI ANNA");
    const QString verdi = c.persona("VERDI LUCA");
    c.scrivi_unita("01001", unita_di_prova("APP", "B", "1", "2", rossi, bianchi));
    c.scrivi_unita("01002", unita_di_prova("APP", "A", "2", "3", rossi));
    c.scrivi_unita("01003",
                   unita_di_prova("APP", "A", "1", "1", "77777", bianchi)); // owner no longer registered
    c.scrivi_unita("01004", unita_di_prova("BOX", "", "", "9", rossi));
    // same location as 01003: both are shown
    c.scrivi_unita("01005", unita_di_prova("APP", "A", "1", "1", verdi));
    // A unit with a change of owner shows the new one: VERDI LUCA appears under number 4, not
    // ROSSI MARIO.
    Unita sub = unita_di_prova("APP", "A", "1", "4", rossi);
    sub.subentro_proprietario = 1;
    sub.nuovo_proprietario = verdi;
    c.scrivi_unita("01006", sub);

    // Units are written out of order on purpose. In the expected text an unregistered owner leaves
    // nothing before the slash, and 01003 precedes 01005 at the same location.
    NodoStruttura r = struttura_condominio();
    EXPECT_EQ(r.chiave, "condo");
    EXPECT_EQ(r.figura, FIGURA_CASA);
    // root's children in sort-key order; the empty staircase is a node of its own under the root
    EXPECT_EQ(forma(r), "CONDOMINIO DEI TIGLI[[9  -  ROSSI MARIO];"
                        "A[1[1  -  /BIANCHI ANNA;1  -  VERDI LUCA;4  -  VERDI LUCA];2[3  -  ROSSI MARIO]];"
                        "B[1[2  -  ROSSI MARIO/BIANCHI ANNA]]]");
    // Child 0 is the empty staircase, so staircase A is child 1.
    EXPECT_EQ(r.figli[1].figura, FIGURA_SCALA);
    EXPECT_EQ(r.figli[1].figli[0].figura, FIGURA_PIANO);
    EXPECT_EQ(r.figli[1].figli[0].figli[0].figura, FIGURA_UNITA);
}

TEST(Struttura, ScaleEPianiChiaviSeparate) {
    // staircase "1" floor "12" and staircase "11" floor "2" share the joined text "112"
    CondominioProva c(condominio_semplice(2, false, "CONDOMINIO DEI TIGLI"));
    c.persona("ROSSI MARIO");
    // If nodes were matched by joined text alone, both units would land under one staircase; each
    // must keep its own branch.
    c.unita("01", {riga_unita_prova("APP", "1", "12", "A", "ROSSI MARIO"),
                   riga_unita_prova("APP", "11", "2", "A", "ROSSI MARIO")});
    EXPECT_EQ(forma(struttura_condominio()),
              "CONDOMINIO DEI TIGLI[1[12[A  -  ROSSI MARIO]];11[2[A  -  ROSSI MARIO]]]");
}

TEST(Struttura, SupercondominioEdificiInOrdine) {
    CondominioProva c(supercondominio({{"TORRE NORD", 2}, {"TORRE SUD", 2}}, false, "CONDOMINIO DEI TIGLI"));
    const QString rossi = c.persona("ROSSI MARIO");
    // With buildings, empty levels add no node, unlike the empty staircase of a simple
    // condominium: floor 3 and unit 8 both hang directly from TORRE SUD.
    c.scrivi_unita("02001",
                   unita_di_prova("APP", "", "3", "7", rossi)); // empty staircase: floor under the building
    c.scrivi_unita("02002", unita_di_prova("APP", "", "", "8", rossi)); // empty staircase and floor
    c.scrivi_unita("01001", unita_di_prova("APP", "C", "1", "1", rossi));
    c.scrivi_unita("03001", unita_di_prova("APP", "A", "1", "1", rossi)); // building beyond the count
    NodoStruttura r = struttura_condominio();
    EXPECT_EQ(forma(r), "CONDOMINIO DEI TIGLI[TORRE NORD[C[1[1  -  ROSSI MARIO]]];"
                        "TORRE SUD[3[7  -  ROSSI MARIO];8  -  ROSSI MARIO]]");
    // A building's node key is x followed by its two-digit number.
    EXPECT_EQ(r.figli[0].chiave, "x01");
}

TEST(Struttura, SoloLaRadiceSenzaUnita) {
    // Three units are declared but none is written; the count alone creates no nodes.
    CondominioProva c(condominio_semplice(3, false, "CONDOMINIO DEI TIGLI"));
    NodoStruttura r = struttura_condominio();
    EXPECT_TRUE(r.figli.empty());
    EXPECT_EQ(r.testo, "CONDOMINIO DEI TIGLI");
}
