/*
 * Checks what the building view shows: which apportionment tables become columns, and how the
 * model turns unit records into rows, texts and column totals. The model takes its tables first,
 * then loads a building with its number of units, and can be loaded again. Data is written
 * directly to the files, so the display is tested apart from registration.
 */
#include <gtest/gtest.h>

#include "tabelle_prova.h"
#include "vista_edificio.h"

TEST(VistaEdificio, TabelleDeiPrimiTreTipiInOrdineDiChiave) {
    CondominioProva c(condominio_semplice(3, false));
    // Written straight: the structure's tests register no tables (and a mixed
    // table without its linked one is not what a registration makes).
    scrivi_tabella_prova(10, "PROPRIETA", TABELLA_MILLESIMALE);
    scrivi_tabella_prova(2, "  SCALE  ", TABELLA_PERCENTUALE);
    scrivi_tabella_prova(3, "PERSONE", TABELLA_PERSONE);
    scrivi_tabella_prova(4, "ACQUA", TABELLA_CONTATORE);
    scrivi_tabella_prova(5, "MISTA", TABELLA_MISTA);
    scrivi_tabella_prova(6, "SUPERFICI", TABELLA_METRI_QUADRATI);
    auto t = tabelle_mostrate();
    // Six tables are written and three shown, sorted by number as 2, 6, 10; the people, meter and
    // mixed ones are left out.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].numero, 2);
    EXPECT_EQ(t[1].numero, 6);
    EXPECT_EQ(t[2].numero, 10);
    // The width is 140 for each character of the trimmed name: 5 × 140 = 700, and 7 × 140 = 980.
    EXPECT_EQ(larghezza_colonna_tabella("  SCALE  "), 700);
    EXPECT_EQ(larghezza_colonna_tabella("SCALA B"), 980);
}

TEST(VistaEdificio, RigheTotaliESubentri) {
    CondominioProva c(supercondominio({{"TORRE NORD", 1}, {"TORRE SUD", 3}, {"TORRE EST", 4}}, false));
    const QString rossi = c.persona("ROSSI MARIO");
    const QString verdi = c.persona("VERDI LUCA");
    Unita a = unita_di_prova("APP", "A", "1", "3", rossi);
    a.persone = 2;
    a.valori_tabelle[2] = 500.25;
    a.valori_tabelle[10] = 1;
    a.subentro_proprietario = 1;
    a.nuovo_proprietario = verdi;
    c.scrivi_unita("03001", a);
    Unita b = unita_di_prova("BOX", "A", "T", "9", rossi, verdi);
    // Unit 4 is written without units 2 and 3, which leaves empty rows in between.
    b.persone = 1;
    b.valori_tabelle[2] = 499.75;
    c.scrivi_unita("03004", b);
    c.scrivi_unita("02001", unita_di_prova("ALTRO", "", "", "", rossi));

    ModelloEdificio m;
    m.imposta_tabelle({{2, "SCALE"}, {10, "PROPRIETA"}});
    // No building shown yet: the footers stay empty, not zero.
    for (int col = 0; col < m.columnCount(); ++col)
        EXPECT_EQ(m.piede(col), "") << col;
    m.carica("03", 4);
    ASSERT_EQ(m.rowCount(), 4);
    // Seven fixed columns plus the two tables, which therefore start at column 7.
    ASSERT_EQ(m.columnCount(), 9);
    EXPECT_EQ(m.testo(0, 0), "APP");
    EXPECT_EQ(m.testo(0, 4), "VERDI LUCA"); // the incoming owner
    EXPECT_EQ(m.testo(0, 5), "");
    EXPECT_EQ(m.testo(0, 6), "2");
    EXPECT_EQ(m.testo(0, 7), "500,250");
    EXPECT_EQ(m.testo(1, 0), ""); // no record: an empty row
    EXPECT_EQ(m.testo(1, 7), "");
    EXPECT_EQ(m.testo(3, 5), "VERDI LUCA");
    EXPECT_EQ(m.piede(5), "");
    EXPECT_EQ(m.piede(6), "3");
    // 500.25 + 499.75, shown with three decimals; rows without a record add nothing.
    EXPECT_EQ(m.piede(7), "1000,000");
    EXPECT_EQ(m.piede(8), "1,000");
    EXPECT_EQ(m.intestazione(8), "PROPRIETA");
    EXPECT_EQ(m.larghezza(4), 3750);
    EXPECT_EQ(m.allineamento(7), Qt::AlignRight | Qt::AlignVCenter);

    // With a building loaded but no units, the totals are zeros rather than blanks.
    m.carica("03", 0);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.piede(6), "0");
    EXPECT_EQ(m.piede(7), "0,000");
}
