#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include "F1Book.h"
#include "foglio_formato.h"
#include "foglio_formula.h"
#include "utente.h"

// The cell shows its number through the one formatter, with the cell's format.
TEST(FoglioFormato, LaCellaMostraIlNumeroNelSuoFormato) {
    F1Book b;
    b.imposta_numero(1, 1, 1234.5);
    EXPECT_EQ(b.testo(1, 1), "1234,5");
    b.imposta_formato({1, 1, 1, 1}, "#.##0,00");
    EXPECT_EQ(b.testo(1, 1), "1.234,50");
    b.imposta_formato({1, 1, 1, 1}, "#.##0");
    EXPECT_EQ(b.testo(1, 1), "1.235");
    EXPECT_EQ(b.testo_modifica(1, 1), "1234,5");
}

TEST(FoglioFormato, CodiciDelFileESeparatori) {
    EXPECT_EQ(formato_per_file("#.##0,00"), "#,##0.00");
    EXPECT_EQ(formato_per_file("general"), "General");
    EXPECT_EQ(formato_per_file("\"a.b,\"0,0"), "\"a.b,\"0.0"); // literals untouched
    EXPECT_EQ(formato_da_file("#,##0.00"), "#.##0,00");
    EXPECT_EQ(formato_da_file("General"), "general");

    double v = 0;
    EXPECT_TRUE(leggi_numero_italiano("1.234,5", v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_TRUE(leggi_numero_italiano("-3", v));
    EXPECT_DOUBLE_EQ(v, -3);
    EXPECT_TRUE(leggi_numero_italiano("12,5%", v));
    EXPECT_DOUBLE_EQ(v, 0.125);
    EXPECT_FALSE(leggi_numero_italiano("1.23", v)); // not a thousands group: a text
    EXPECT_FALSE(leggi_numero_italiano("1234.567", v));
    EXPECT_FALSE(leggi_numero_italiano("Via Roma 3", v));
    EXPECT_FALSE(leggi_numero_italiano("", v));
}

// The number formats typed in "Formato numero": what the sheet shows right is
// taken, what it would show wrong or as plain text is refused with its reason.
TEST(FoglioFormato, FormatiCheIlFoglioSaApplicare) {
    for (const char* buono :
         {// The dialog's list, and what the program's reports write.
          "general", "#", "0,0", "0,00", "0,000", "#.###", "#.##0,0", "#.##0,00", "#.##0", "##0,0%", "0",
          // General in other words, and empty.
          "", "Generale", "GENERAL",
          // The usual ones of other spreadsheets: currency, accounting,
          // negatives in colour or brackets, hidden zeros, percentages,
          // text beside the number, dates and times.
          "#.##0,00 €", "€ #.##0,00", "[$€-410] #.##0,00", "#.##0,00;[Rosso]-#.##0,00", "[Blue]0;[Red]-0",
          "[Color10]0", "#.##0 ;(#.##0)", "#.##0;-#.##0;\"-\"",
          "_-* #.##0,00 €_-;-* #.##0,00 €_-;_-* \"-\"?? €_-;_-@_-", "0;-0;;@", ";;;", "0%", "0,00%",
          "0 \"pezzi\"", "#.##0,00 €/mq", "\\(0\\)", "dd/mm/yyyy", "d-mmm-yy", "dddd d mmmm yyyy",
          "h:mm AM/PM", "[h]:mm:ss", "mm:ss", "dd/mm/yyyy h:mm"})
        EXPECT_EQ(motivo_formato_non_applicabile(buono).toStdString(), "") << buono;
    const struct {
        const char* formato;
        const char* motivo;
    } cattivi[] = {
        {"abc;;[", "una parentesi quadra non è chiusa"},
        {"abc", "non mostra il numero: mancano le cifre (0, # o ?) o una data"},
        {"\"Totale\"", "non mostra il numero: mancano le cifre (0, # o ?) o una data"},
        {"@", "non mostra il numero: mancano le cifre (0, # o ?) o una data"},
        {"0 \"pezzi", "un testo tra virgolette non è chiuso"},
        {"0;0;0;@;0", "ha più di quattro sezioni"},
        {"[>100]0;0", "il foglio non applica le condizioni come [>100]"},
        {"[xyz]0", "il codice [xyz] non è conosciuto dal foglio"},
        {"[]0", "il codice [] non è conosciuto dal foglio"},
        {"0,00E+00", "il foglio non mostra i numeri in notazione scientifica"},
        {"# ?/?", "il foglio non mostra i numeri come frazioni"},
        {"0;-0;0/4", "il foglio non mostra i numeri come frazioni"},
        {"0;@", "il testo (@) può stare solo nella quarta sezione"},
    };
    for (const auto& k : cattivi)
        EXPECT_EQ(motivo_formato_non_applicabile(k.formato).toStdString(), k.motivo) << k.formato;
}

TEST(FoglioFormula, SommeEEspressioni) {
    F1Book b;
    b.imposta_numero(1, 1, 10);
    b.imposta_numero(2, 1, 20.5);
    b.imposta_testo(3, 1, "nota");
    b.imposta_numero(4, 1, -0.5);
    ASSERT_TRUE(b.imposta_formula(5, 1, "Sum(A1:A4)"));
    EXPECT_DOUBLE_EQ(b.numero(5, 1), 30);
    ASSERT_TRUE(b.imposta_formula(5, 2, "=A5*2+(A1-A2)/2"));
    EXPECT_DOUBLE_EQ(b.numero(5, 2), 54.75);
    EXPECT_EQ(b.formula(5, 2), "A5*2+(A1-A2)/2");
    ASSERT_TRUE(b.imposta_formula(6, 1, "SUM(A1,A2,$A$4)+max(A1:A2)"));
    EXPECT_DOUBLE_EQ(b.numero(6, 1), 30 + 20.5);

    // Refused formulas leave the cell as it was.
    EXPECT_FALSE(b.imposta_formula(1, 1, "Sum(A1:"));
    EXPECT_FALSE(b.imposta_formula(1, 1, "2+"));
    EXPECT_DOUBLE_EQ(b.numero(1, 1), 10);

    // A circular formula and a division by zero show an error, never hang.
    ASSERT_TRUE(b.imposta_formula(7, 1, "A8+1"));
    ASSERT_TRUE(b.imposta_formula(8, 1, "A7+1"));
    EXPECT_TRUE(b.errore(7, 1));
    ASSERT_TRUE(b.imposta_formula(9, 1, "A1/(A1-10)"));
    EXPECT_EQ(b.testo(9, 1), "#DIV/0!");

    b.imposta_formato({5, 1, 5, 1}, "#.##0,00");
    EXPECT_EQ(b.testo(5, 1), "30,00");
}

TEST(FoglioFormula, RiferimentiSpostati) {
    EXPECT_EQ(sposta_formula("Sum(A1:B2)+$C$3+C$4", 2, 1), "Sum(B3:C4)+$C$3+D$4");
    EXPECT_EQ(sposta_formula("A1+1", -1, 0), "#RIF!+1");
    // Texts in quotes are not references.
    EXPECT_EQ(sposta_formula("\"A1\"", 1, 1), "\"A1\"");
}

// Inserting and deleting cells in the four modes, with the formulas following their cells.
TEST(FoglioModello, InserisciEdEliminaCelle) {
    auto nuovo = [](F1Book& b) {
        // A 3x3 block of numbers 11..33 (row*10+column) and a sum below it.
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                b.imposta_numero(r, c, r * 10 + c);
        b.imposta_formula(4, 1, "Sum(A1:A3)");
    };
    struct Caso {
        bool inserisci;
        int modo;
        int r, c;      // where the value 22 ends up (0: gone)
        const char* f; // the sum's formula afterwards, and where it is
        int fr, fc;
    } casi[] = {
        {true, SPOSTA_ORIZZONTALE, 2, 3, "Sum(A1:A3)", 4, 1},
        {true, SPOSTA_VERTICALE, 3, 2, "Sum(A1:A3)", 4, 1},
        {true, RIGHE_INTERE, 3, 2, "Sum(A1:A4)", 5, 1},
        {true, COLONNE_INTERE, 2, 3, "Sum(A1:A3)", 4, 1},
        {false, SPOSTA_ORIZZONTALE, 0, 0, "Sum(A1:A3)", 4, 1},
        {false, SPOSTA_VERTICALE, 0, 0, "Sum(A1:A3)", 4, 1},
        {false, RIGHE_INTERE, 0, 0, "Sum(A1:A2)", 3, 1},
        {false, COLONNE_INTERE, 0, 0, "Sum(A1:A3)", 4, 1},
    };
    for (const auto& k : casi) {
        F1Book b;
        nuovo(b);
        const Intervallo sel{2, 2, 2, 2}; // B2
        ASSERT_TRUE(k.inserisci ? b.inserisci_celle(sel, k.modo) : b.elimina_celle(sel, k.modo));
        SCOPED_TRACE(testing::Message() << (k.inserisci ? "inserisci " : "elimina ") << k.modo);
        if (k.r) {
            EXPECT_DOUBLE_EQ(b.numero(k.r, k.c), 22);
        }
        if (k.inserisci) {
            EXPECT_EQ(b.tipo(2, 2), Cella::Vuota);
        }
        EXPECT_EQ(b.formula(k.fr, k.fc), k.f);
    }
    // Deleting: what was right of or below B2 moves into it.
    F1Book b;
    nuovo(b);
    b.elimina_celle({2, 2, 2, 2}, SPOSTA_ORIZZONTALE);
    EXPECT_DOUBLE_EQ(b.numero(2, 2), 23);
    EXPECT_EQ(b.tipo(2, 3), Cella::Vuota);
    b.elimina_celle({2, 2, 2, 2}, SPOSTA_VERTICALE);
    EXPECT_DOUBLE_EQ(b.numero(2, 2), 32);
    // Deleting the row a single reference points at leaves an error, not a wrong value.
    F1Book d;
    d.imposta_numero(2, 1, 5);
    d.imposta_formula(1, 2, "A2*2");
    d.elimina_celle({2, 1, 2, 1}, RIGHE_INTERE);
    EXPECT_EQ(d.formula(1, 2), "#RIF!*2");
    EXPECT_TRUE(d.errore(1, 2));
    // Whole rows take their heights along.
    F1Book h;
    h.imposta_altezza_righe(3, 3, 600);
    h.inserisci_celle({2, 1, 3, 1}, RIGHE_INTERE);
    EXPECT_EQ(h.altezza_riga(5), 600);
    EXPECT_EQ(h.altezza_riga(3), F1Book::ALTEZZA_PREDEFINITA);
}

TEST(FoglioModello, InserimentoRifiutatoSeSpingeFuoriDalFoglio) {
    F1Book b;
    b.imposta_testo(1, F1Book::MAX_COLONNE, "ultima");
    EXPECT_FALSE(b.inserisci_celle({1, 1, 1, 1}, SPOSTA_ORIZZONTALE));
    EXPECT_EQ(b.testo(1, F1Book::MAX_COLONNE), "ultima");
}

TEST(FoglioModello, OrdinaPerRigheEPerColonne) {
    F1Book b;
    const char* nomi[] = {"Rossi", "bianchi", nullptr, "Verdi"};
    const double importi[] = {30, 10, 20, 5};
    for (int i = 0; i < 4; ++i) {
        if (nomi[i]) b.imposta_testo(i + 1, 1, nomi[i]);
        b.imposta_numero(i + 1, 2, importi[i]);
    }
    b.imposta_grassetto({1, 1, 1, 2}, true); // formats travel with their row
    ASSERT_TRUE(b.ordina({1, 1, 4, 2}, true, 1));
    EXPECT_EQ(b.testo(1, 1), "bianchi");
    EXPECT_EQ(b.testo(2, 1), "Rossi");
    EXPECT_TRUE(b.font(2, 2).grassetto);
    EXPECT_EQ(b.tipo(4, 1), Cella::Vuota); // empty keys last
    EXPECT_DOUBLE_EQ(b.numero(4, 2), 20);
    ASSERT_TRUE(b.ordina({1, 1, 4, 2}, true, -2));
    EXPECT_DOUBLE_EQ(b.numero(1, 2), 30);
    EXPECT_DOUBLE_EQ(b.numero(4, 2), 5);
    // The key must lie in the range, and 0 is no key.
    EXPECT_FALSE(b.ordina({1, 1, 4, 2}, true, 3));
    EXPECT_FALSE(b.ordina({1, 1, 4, 2}, true, 0));

    F1Book c;
    c.imposta_numero(1, 1, 3);
    c.imposta_numero(1, 2, 1);
    c.imposta_numero(1, 3, 2);
    c.imposta_testo(2, 1, "c");
    c.imposta_testo(2, 2, "a");
    c.imposta_testo(2, 3, "b");
    ASSERT_TRUE(c.ordina({1, 1, 2, 3}, false, 1));
    EXPECT_EQ(c.testo(2, 1), "a");
    EXPECT_EQ(c.testo(2, 3), "c");
}

TEST(FoglioModello, BordiDelContornoEDelleCelle) {
    F1Book b;
    b.imposta_bordi({1, 1, 2, 2}, 2, -1, -1, -1, -1);
    EXPECT_EQ(b.stile(1, 1).alto.stile, 2);
    EXPECT_EQ(b.stile(1, 1).sinistra.stile, 2);
    EXPECT_EQ(b.stile(1, 1).destra.stile, 0); // inside edge
    EXPECT_EQ(b.stile(2, 2).basso.stile, 2);
    // Sides apply to every cell; -1 keeps what was there.
    b.imposta_bordi({1, 1, 2, 2}, -1, -1, -1, -1, 1, 0, {}, {}, {}, {}, QColor(Qt::red));
    EXPECT_EQ(b.stile(1, 1).basso.stile, 1);
    EXPECT_EQ(b.stile(1, 1).basso.colore, QColor(Qt::red));
    EXPECT_EQ(b.stile(1, 1).alto.stile, 2);
    b.imposta_bordi({1, 1, 2, 2}, -1, 0, 0, 0, 0);
    EXPECT_EQ(b.stile(1, 1).alto.stile, 0);
    EXPECT_EQ(b.stile(2, 2).basso.stile, 0);
}

TEST(FoglioModello, CopiaIncollaETaglia) {
    F1Book b;
    b.imposta_numero(1, 1, 4);
    b.imposta_numero(2, 1, 6);
    b.imposta_formula(3, 1, "Sum(A1:A2)");
    b.imposta_formato({3, 1, 3, 1}, "#.##0,00");
    b.copia({1, 1, 3, 1});
    EXPECT_EQ(QApplication::clipboard()->text(), "4\n6\n10,00\n");
    ASSERT_TRUE(b.incolla(1, 3));
    EXPECT_EQ(b.formula(3, 3), "Sum(C1:C2)");
    EXPECT_EQ(b.testo(3, 3), "10,00");

    b.taglia({1, 1, 1, 1});
    EXPECT_EQ(b.tipo(1, 1), Cella::Vuota);
    ASSERT_TRUE(b.incolla(5, 5));
    EXPECT_DOUBLE_EQ(b.numero(5, 5), 4);

    // Plain text from another program: tabs and lines, Italian numbers.
    QApplication::clipboard()->setText("a\t1,5\nb\t2\n");
    ASSERT_TRUE(b.incolla(10, 1));
    EXPECT_EQ(b.testo(11, 1), "b");
    EXPECT_DOUBLE_EQ(b.numero(10, 2), 1.5);
}

TEST(FoglioModello, SelezioneERiferimento) {
    F1Book b;
    b.seleziona(5, 3, 1, 1); // corners in any order
    EXPECT_EQ(b.selezione(), (Intervallo{1, 1, 5, 3}));
    EXPECT_EQ(b.riferimento_selezione(), "A1:C5");
    b.seleziona(2, 27, 2, 27);
    EXPECT_EQ(b.riferimento_selezione(), "AA2");
    b.imposta_selezioni({{1, 1, 1, 2}, {3, 3, 4, 3}});
    EXPECT_EQ(b.riferimento_selezione(), "A1:B1,C3:C4");
    EXPECT_EQ(b.selezione(1), (Intervallo{3, 3, 4, 3}));
}

TEST(FoglioModello, TestoCentratoFraLeCelle) {
    F1Book b;
    b.imposta_testo(1, 1, "Titolo del prospetto");
    b.imposta_allineamento({1, 1, 1, 4}, ALLINEA_FRA_CELLE);
    b.imposta_testo(1, 4, "occupata");
    EXPECT_EQ(b.colonne_fra_celle(1, 1), 3); // up to the next written cell
    EXPECT_EQ(b.colonne_fra_celle(1, 2), 1); // an empty cell spans nothing
    b.imposta_allineamento({2, 1, 2, 1}, ALLINEA_CENTRO);
    b.imposta_testo(2, 1, "x");
    EXPECT_EQ(b.colonne_fra_celle(2, 1), 1);
    // The title does not widen its column when the columns are fitted.
    b.adatta_colonne({1, 1, 1, 1});
    EXPECT_EQ(b.larghezza_colonna(1), F1Book::LARGHEZZA_PREDEFINITA);
}

// How far a text wider than its cell runs: columns 10 wide, each text 25
// wide unless said.
TEST(FoglioModello, ColonneDiUnTestoLungo) {
    F1Book b;
    for (int r = 1; r <= 10; ++r)
        b.imposta_testo(r, r == 3 || r == 4 ? 5 : 1, "testo");
    b.imposta_numero(2, 2, 5);                                    // a number stops it
    b.imposta_allineamento({3, 5, 3, 5}, ALLINEA_DESTRA);         // runs left
    b.imposta_allineamento({4, 5, 4, 5}, ALLINEA_CENTRO);         // runs both ways
    b.imposta_testo(4, 3, "occupata");                            // ... as far as it can on each side
    b.imposta_allineamento({6, 1, 6, 1}, ALLINEA_SINISTRA, true); // wrapped
    b.imposta_numero(7, 1, 1);
    b.imposta_allineamento({8, 1, 8, 3}, ALLINEA_FRA_CELLE);
    b.imposta_riempimento({9, 2, 9, 3}, 1, Qt::yellow); // formats alone leave cells empty
    const struct {
        int r, c;
        double serve;
        int primo, ultimo;
        std::pair<int, int> attese;
    } casi[] = {
        {1, 1, 25, 1, 256, {1, 3}},     {1, 1, 5, 1, 256, {1, 1}},   {1, 1, 25, 1, 2, {1, 2}},
        {2, 1, 25, 1, 256, {1, 1}},     {3, 5, 25, 1, 256, {3, 5}},  {3, 5, 45, 3, 256, {3, 5}},
        {4, 5, 50, 1, 256, {4, 7}},     {5, 1, 10, 1, 256, {1, 1}},  {6, 1, 25, 1, 256, {1, 1}},
        {7, 1, 25, 1, 256, {1, 1}},     {8, 1, 5, 1, 256, {1, 3}},   {9, 1, 25, 1, 256, {1, 3}},
        {10, 1, 1e6, 1, 256, {1, 256}}, {11, 1, 25, 1, 256, {1, 1}}, // an empty cell
    };
    for (const auto& k : casi)
        EXPECT_EQ(b.colonne_testo(
                      k.r, k.c, k.serve, [](int) { return 10.0; }, k.primo, k.ultimo),
                  k.attese)
            << "row " << k.r << " width " << k.serve;
    EXPECT_EQ(b.vicine_scritte(2, 1), std::make_pair(0, 2));
    EXPECT_EQ(b.vicine_scritte(4, 4), std::make_pair(3, 5));
    EXPECT_EQ(b.vicine_scritte(9, 2), std::make_pair(1, 0)); // formatted cells hold nothing
    EXPECT_EQ(b.vicine_scritte(20, 5), std::make_pair(0, 0));
}

TEST(FoglioModello, AdattaColonneAlTestoPiuLargo) {
    F1Book b;
    b.imposta_testo(1, 1, "x");
    b.imposta_testo(2, 1, "Un testo decisamente lungo per una colonna");
    b.imposta_testo(1, 2, "corto");
    b.adatta_colonne({1, 1, b.ultima_riga(), b.ultima_colonna()});
    EXPECT_GT(b.larghezza_colonna(1), F1Book::LARGHEZZA_PREDEFINITA * 3);
    EXPECT_LT(b.larghezza_colonna(2), F1Book::LARGHEZZA_PREDEFINITA);
    EXPECT_EQ(b.larghezza_colonna(3), F1Book::LARGHEZZA_PREDEFINITA); // empty column unchanged
    // A bold text needs more room than the same text in the normal font.
    const int normale = b.larghezza_colonna(1);
    b.imposta_grassetto({2, 1, 2, 1}, true);
    b.adatta_colonne({1, 1, 2, 1});
    EXPECT_GT(b.larghezza_colonna(1), normale);
}

TEST(FoglioModello, ModelloPerLaVista) {
    F1Book b;
    QAbstractItemModelTester tester(&b, QAbstractItemModelTester::FailureReportingMode::Fatal);
    b.imposta_testo(1, 1, "Titolo");
    b.imposta_numero(2, 1, 1234.5);
    b.imposta_formato({2, 1, 2, 1}, "#.##0,00");
    b.imposta_formula(3, 1, "A2*2");
    b.imposta_testo(b.rowCount() + 10, 2, "oltre"); // the model grows to show it
    b.inserisci_celle({1, 1, 1, 1}, RIGHE_INTERE);
    b.elimina_celle({1, 1, 1, 1}, COLONNE_INTERE);
    b.cancella_tutto();
    b.mostra_righe(b.rowCount() + 1);

    F1Book v;
    v.imposta_numero(2, 1, 1234.5);
    v.imposta_formato({2, 1, 2, 1}, "#.##0,00");
    v.imposta_allineamento({1, 1, 1, 1}, ALLINEA_CENTRO);
    EXPECT_EQ(v.data(v.index(1, 0)).toString(), "1.234,50");
    EXPECT_EQ(v.data(v.index(1, 0), Qt::EditRole).toString(), "1234,5");
    EXPECT_TRUE(v.data(v.index(1, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(v.data(v.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter);
    EXPECT_EQ(v.headerData(27, Qt::Horizontal).toString(), "AB");
    // What the user types through the view.
    int segnali = 0;
    QObject::connect(&v, &F1Book::modificatoDallUtente, [&] { ++segnali; });
    EXPECT_TRUE(v.setData(v.index(4, 0), "=Sum(A1:A2)"));
    EXPECT_DOUBLE_EQ(v.numero(5, 1), 1234.5);
    EXPECT_TRUE(v.setData(v.index(5, 0), "2,5"));
    EXPECT_EQ(v.tipo(6, 1), Cella::Numero);
    // A broken formula is no formula, but what was typed stays in the cell as
    // text, and the user is told once the editor has closed.
    UtenteDiProva u;
    EXPECT_TRUE(v.setData(v.index(6, 0), "=Sum(A1:"));
    EXPECT_EQ(v.tipo(7, 1), Cella::Testo);
    EXPECT_EQ(v.data(v.index(6, 0)).toString(), "=Sum(A1:");
    EXPECT_EQ(v.data(v.index(6, 0), Qt::EditRole).toString(), "=Sum(A1:");
    EXPECT_TRUE(u.messaggi.empty());
    QApplication::processEvents();
    EXPECT_EQ(u.testi(), QStringList{"La formula =Sum(A1: non è valida: resta nella cella come testo"});
    EXPECT_EQ(u.messaggi[0].stile, 48);
    EXPECT_EQ(segnali, 3);
    // A report's writes are not the user's edits.
    v.imposta_testo(9, 9, "report");
    EXPECT_EQ(segnali, 3);
}
