/*
 * Registers small templates, writes dues to a sample condominium, prints them through the slip
 * engine and compares the result character by character. A test goes in a fixed order: template
 * first, then dues, then the print state with the template's name and the keys of the dues, then
 * the print call. The outcome is read back from that state as rows of text and paper sizes, and
 * from the written PDF. Message boxes go to a fake user whose replies are queued before printing.
 * Most rows end a field with "|", so a field one column too wide or too narrow shows at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "archivi.h"
#include "contesto.h"
#include "lettori_file.h"
#include "moduli_prova.h"

namespace test_motore_modulo_cpp {

using namespace moduli_prova;

// Goes to the base constructor, so the condominium's archives are already in euro when they are
// built.
DatiCondominioProva in_euro() {
    DatiCondominioProva d;
    d.gestione.euro = VALUTA_EURO;
    return d;
}

class Motore : public CondominioTest {
protected:
    // The currency is also a global flag, set again for each test because gtest builds a new
    // fixture every time; a test that switches to lire does not affect the next.
    Motore() : CondominioTest(in_euro()) { flag_euro = VALUTA_EURO; }

    // A due of ROSSI MARIO on unit 01001 under `chiave`.
    QString dovuta(double dare, const QString& chiave = {}, const QString& unita = "01001",
                   const QString& descrizione = "Rata 1") {
        // Returns the key to put in the selection. With no key given, each call still makes a due
        // of its own, so several can be printed together.
        Scadenza sc;
        sc.data = "20240131";
        sc.data_riferimento = sc.data;
        sc.persona = "00051";
        sc.unita = unita;
        sc.descrizione = descrizione;
        sc.tipo = TIPO_RATA_PREVENTIVO;
        sc.ruolo = RUOLO_PROPRIETARIO;
        sc.dare = dare;
        return cond.scrivi_scadenza(sc, chiave);
    }

    // Carries both the request and the result: the print reads the template name, copies and
    // selection from it and leaves the documents and paper size in it.
    StatoModulo s;
};

TEST_F(Motore, CampiDellaScadenzaNelleLoroColonne) {
    Modulo m = modulo_di_prova(
        {"Nome: " + codice("01") + "|", "Rif. " + codice("16") + "|" + codice("15") + "|",
         codice("17") + "|" + codice("18") + "|", codice("12") + codice("13") + codice("14") + "|",
         codice("20") + "|" + codice("21") + "|", codice("50") + "|"});
    // Landscape: the last row, 100 columns, fits across the paper.
    m.orientamento = ORIENTAMENTO_ORIZZONTALE;
    registra_modulo_prova("Bollettino", m);
    // The key has leading zeros on purpose: [16] prints 00000123 as "123", padded to its 7
    // columns.
    const QString chiave = dovuta(1234.5, "00000123");
    s.nome_modulo = "Bollettino";
    s.data_emissione = "05/02/2024";
    s.scadenze_selezionate = {chiave};
    stampa_modulo(s);
    const auto pagine = pagine_stampate(s);
    ASSERT_EQ(pagine.size(), 1u);
    // The same 1234.5 prints twice: [17] rounds it to whole units, 1.235, right-aligned in 11
    // columns, while [18] keeps two decimals in 10.
    EXPECT_EQ(pagine[0],
              (QStringList{"Nome: " + QString("ROSSI MARIO").leftJustified(30) + "|",
                           "Rif. 123    |31/01/2024|", "      1.235|  1.234,50|", "A    1    1       |",
                           "05/02/2024|" + QString("Condominio Aurora").leftJustified(40) + "|",
                           // A code the routine does not know loses its "[" only.
                           "50]" + QString(95, ' ') + "|"}));
    ASSERT_EQ(s.documenti.size(), 1);
    EXPECT_TRUE(testo_pdf(s.documenti[0]).contains("ROSSI MARIO"));
}

TEST_F(Motore, RigaDiTutteLeColonneELettereCheAvanzanoDiQuantoScritto) {
    // 35 characters of words: the 45 blanks after them still print and the
    // text placed after the 80 reserved columns keeps its column.
    const double importo = 1235; // "milleduecentotrentacinque,00" is 28; "mille/235" is 9
    Modulo m = modulo_di_prova({codice("28") + "X", "123456789", "[28]"}, 9);
    registra_modulo_prova("Lettere", m);
    s.nome_modulo = "Lettere";
    s.scadenze_selezionate = {dovuta(importo)};
    stampa_modulo(s);
    auto pagine = pagine_stampate(s);
    ASSERT_EQ(pagine.size(), 1u);
    // Only the first 9 template columns are read: the words of the first row,
    // then nothing (the row ends at column 9).
    EXPECT_EQ(pagine[0][0], "milleduecentotrentacinque,00");
    EXPECT_EQ(pagine[0][1], "123456789");

    // Registering under the same name replaces the 9-column template, so the text after the 80
    // reserved columns is now read and printed.
    m = modulo_di_prova({codice("27") + "X", codice("28") + "Y", "[28]|"});
    registra_modulo_prova("Lettere", m);
    s.scadenze_selezionate = {dovuta(444000), dovuta(28000), dovuta(0.5)};
    stampa_modulo(s);
    pagine = pagine_stampate(s);
    // One page per due, in the order of the selection; the page of the previous print is not
    // counted.
    ASSERT_EQ(pagine.size(), 3u);
    EXPECT_EQ(pagine[0][0], "quattrocentoquarantaquattromila/000" + QString(45, ' ') + "X");
    // Shifts the indexes: from here pagine[0] is the due of 28000 and pagine[1] the one of 0.5.
    pagine.erase(pagine.begin());
    EXPECT_EQ(pagine[0][1], "ventottomila,00" + QString(80 - 15, ' ') + "Y");
    // ",50" is shorter than the code: the advance still passes its "]".
    EXPECT_EQ(pagine[1][2], ",50|");
}

TEST_F(Motore, ImportoPiuLargoDelCampoStampatoIntero) {
    registra_modulo_prova("Largo", modulo_di_prova({"Euro " + codice("18") + "|", codice("17") + "|"}));
    s.nome_modulo = "Largo";
    s.scadenze_selezionate = {dovuta(12345678.9)};
    stampa_modulo(s);
    const auto pagine = pagine_stampate(s);
    ASSERT_EQ(pagine.size(), 1u);
    // 13 characters in a field of 10: whole, ending in the field's last column.
    EXPECT_EQ(pagine[0][0], "Euro 12.345.678,90|");
    // 12345678.9 rounds up to 12.345.679, whose 10 characters still fit the 11 columns of [17]
    // with one blank in front.
    EXPECT_EQ(pagine[0][1], " 12.345.679|");
}

TEST_F(Motore, TesteLungheTagliateAllaLarghezza) {
    Persona p = dati_persona_prova("COGNOME MOLTO LUNGO DI UNA PERSONA CON DUE NOMI");
    const QString codice_p = cond.persona(p);
    // Filled in by hand because dovuta() ties every due to person 00051, and here the long name is
    // needed.
    Scadenza sc;
    sc.data = "20240131";
    sc.persona = codice_p;
    sc.unita = "01001";
    sc.descrizione = "Una descrizione della rata che supera i quaranta caratteri";
    sc.tipo = TIPO_RATA_PREVENTIVO;
    sc.dare = 10;
    registra_modulo_prova("Testi", modulo_di_prova({codice("01") + "|" + codice("19") + "|"}));
    s.nome_modulo = "Testi";
    s.scadenze_selezionate = {cond.scrivi_scadenza(sc)};
    stampa_modulo(s);
    const auto pagine = pagine_stampate(s);
    ASSERT_EQ(pagine.size(), 1u);
    // Texts are cut where amounts are not: the name stops at 30 characters, "PER" of "PERSONA",
    // and the description at 40, the last being the blank after "i".
    EXPECT_EQ(pagine[0][0], "COGNOME MOLTO LUNGO DI UNA PER|Una descrizione della rata che supera i |");
}

TEST_F(Motore, TreCopieSonoTrePagineSenzaPaginaVuota) {
    registra_modulo_prova("Copie", modulo_di_prova({codice("01")}));
    s.nome_modulo = "Copie";
    s.copie = "3";
    s.scadenze_selezionate = {dovuta(10)};
    stampa_modulo(s);
    ASSERT_EQ(s.documenti.size(), 1);
    // Counted in the engine and again in the PDF, since a page break after the last copy would
    // make it four.
    EXPECT_EQ(s.stampa().numero_pagine(), 3);
    EXPECT_TRUE(info_pdf(s.documenti[0]).contains(QRegularExpression("Pages:\\s+3\\n")));
}

TEST_F(Motore, PausaPrimaDiOgniCopiaEAnnullaFerma) {
    registra_modulo_prova("Pausa", modulo_di_prova({codice("01")}));
    s.nome_modulo = "Pausa";
    s.copie = "3";
    s.pausa = true;
    s.scadenze_selezionate = {dovuta(10), dovuta(20)};
    const QString pausa =
        "Inserire il modulo e premere il pulsante OK. Scegliere il pulsante Annulla per terminare la stampa.";
    // First slip: OK three times; second: OK, then Annulla and NO (printed), then Annulla and SI.
    u.risposte = {6, 6, 6, 6, 7, 7, 7, 6};
    stampa_modulo(s);
    // The final notice about the written files is left out of this list; it is checked below as
    // the last text shown.
    EXPECT_EQ(messaggi_senza_stampa(u), (QStringList{pausa, pausa, pausa, pausa, pausa,
                                                     "Annullare la stampa?", pausa, "Annullare la stampa?"}));
    // Each copy is a document of its own: five were printed, said once at the end.
    EXPECT_EQ(s.documenti.size(), 5);
    EXPECT_TRUE(u.testi().back().startsWith("I 5 documenti sono stati scritti nei file "))
        << u.testi().back().toStdString();
    for (const QString& f : s.documenti)
        EXPECT_TRUE(info_pdf(f).contains(QRegularExpression("Pages:\\s+1\\n"))) << f.toStdString();
}

TEST_F(Motore, ModuloContinuoDiDieciCentimetri) {
    Modulo m = modulo_di_prova({codice("01")});
    m.tipo = MODULO_CONTINUO;
    // 10.16 cm is 4 inches, or 5760 twips; the engine's height is one twip more, which gives the
    // 288.05 points of the PDF page.
    m.lunghezza = 10.16;
    registra_modulo_prova("Continuo", m);
    s.nome_modulo = "Continuo";
    s.scadenze_selezionate = {dovuta(10)};
    stampa_modulo(s);
    EXPECT_EQ(s.altezza_carta_twip, 5761);
    EXPECT_EQ(s.larghezza_carta_twip, 20000);
    ASSERT_EQ(s.documenti.size(), 1);
    // 20 twips to the point.
    EXPECT_TRUE(
        info_pdf(s.documenti[0]).contains(QRegularExpression("Page size:\\s+1000 x 288(\\.\\d+)? pts")))
        << info_pdf(s.documenti[0]).toStdString();
}

// The due itself is valid, so the refusal comes from the template name alone, and no empty
// document is left behind.
TEST_F(Motore, ModuloMancanteNonStampaNulla) {
    s.nome_modulo = "Nessuno";
    s.scadenze_selezionate = {dovuta(10)};
    stampa_modulo(s);
    EXPECT_EQ(u.testi(), QStringList{"Il modulo di stampa non risulta registrato"});
    EXPECT_TRUE(s.documenti.isEmpty());
}

TEST_F(Motore, ScadenzaOPersonaIlleggibileSaltataUnitaMancanteInBianco) {
    registra_modulo_prova("Salti", modulo_di_prova({codice("01") + codice("11") + "|" + codice("18")}));
    Scadenza senza_persona;
    senza_persona.persona = "09999";
    senza_persona.unita = "01001";
    senza_persona.dare = 77;
    s.nome_modulo = "Salti";
    // One key never written, one due whose person does not exist, one whose unit does not exist:
    // errors 7800, 7801 and 7802 come in this order. The first two dues are dropped, while the
    // third prints with the 15 columns of [11] blank.
    s.scadenze_selezionate = {"00000999", cond.scrivi_scadenza(senza_persona), dovuta(10, {}, "09009")};
    stampa_modulo(s);
    const QStringList errori = messaggi_senza_stampa(u);
    ASSERT_EQ(errori.size(), 3);
    EXPECT_TRUE(errori[0].contains("7800"));
    EXPECT_TRUE(errori[1].contains("7801"));
    EXPECT_TRUE(errori[2].contains("7802"));
    const auto pagine = pagine_stampate(s);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][0], QString("ROSSI MARIO").leftJustified(30) + QString(15, ' ') + "|     10,00");
}

TEST_F(Motore, RiepilogoElencoTotaleERiferimentoADestra) {
    flag_euro = VALUTA_LIRE;
    // [51] is a running total: above the list it is still 0,00, below it 150.000,00. The list code
    // [50] becomes one row per due, each with the two blanks of indent, and [18], unknown to a
    // summary, just loses its "[".
    Modulo m = modulo_di_prova({"[51]      prima", codice("01"), "  " + codice("50"),
                                "Totale " + codice("51") + "|", codice("18") + "|"});
    m.orientamento = ORIENTAMENTO_ORIZZONTALE; // the dues' lines whole across the paper
    registra_modulo_prova("Riepilogo", m);
    const QString a = dovuta(100000, "00000123");
    const QString b = dovuta(50000, "00000124", "01002", "Rata 2");
    s.nome_modulo = "Riepilogo";
    // The callback runs for each person and must choose that person's dues. It clears the
    // selection first so nothing carries over; 00052 ends up with none and gets no page.
    stampa_modulo_riepilogo(s, {"00052", "00051"}, [&](StatoModulo& st) {
        st.svuota_selezione();
        if (st.nominativo_corrente == "00051") st.scadenze_selezionate = {a, b};
    });
    const auto pagine = pagine_stampate(s);
    ASSERT_EQ(pagine.size(), 1u);
    // In lire a due's amount has no decimals, unlike the total. After the indent the line is 10 +
    // 11 + 41 + 16 + 21 = 99 columns, with the reference ending in the last.
    const QString riga1 = "  31/01/2024   100.000 " + QString("Rata 1").leftJustified(41) +
                          QString("Appartamento 1").leftJustified(16) + "A     1           123";
    EXPECT_EQ(pagine[0],
              (QStringList{"      0,00prima", QString("ROSSI MARIO").leftJustified(30), riga1,
                           "  31/01/2024    50.000 " + QString("Rata 2").leftJustified(41) +
                               QString("Appartamento 2").leftJustified(16) + "A     2           124",
                           "Totale 150.000,00|", "18]" + QString(6, ' ') + "|"}));
}

TEST_F(Motore, OgniRigaDelModuloUnaRigaTagliataAlBordoDelFoglio) {
    // A summary slip on single sheets at 10 points: its due lines (99
    // columns) pass the edge of A4 portrait, the PDF printer's paper. Each
    // prints as one line cut at the edge, and each row keeps its place.
    registra_modulo_prova("Riepilogo",
                          modulo_di_prova({codice("01"), codice("50"), "Totale " + codice("51"), "Fine"}));
    const QString a = dovuta(100, "00000123");
    const QString b = dovuta(50, "00000124", "01002", "Rata 2");
    s.nome_modulo = "Riepilogo";
    EXPECT_TRUE(stampa_modulo_riepilogo(s, {"00051"}, [&](StatoModulo& st) {
        st.svuota_selezione();
        st.scadenze_selezionate = {a, b};
    }));
    EXPECT_EQ(s.stampa().carta_mm(), QSizeF(210, 297));
    ASSERT_EQ(s.stampa().numero_pagine(), 1);
    const auto& righe = s.stampa().pagine()[0].righe;
    ASSERT_EQ(righe.size(), 5u); // the name, two dues, the total, "Fine"
    // The pitch between the first two rows is the measure for all: a due line that wrapped would
    // be taller than one pitch and push down the rows after it.
    const double passo = righe[1].y - righe[0].y;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        EXPECT_NEAR(righe[i].altezza, passo, 1e-9) << i;
        EXPECT_NEAR(righe[i].y, righe[0].y + double(i) * passo, 1e-6) << i;
    }
    // The characters that start inside the paper.
    const QString intera = "31/01/2024    100,00 " + QString("Rata 1").leftJustified(41) +
                           QString("Appartamento 1").leftJustified(16) + "A     1           123";
    ASSERT_EQ(intera.size(), 99);
    const double carattere = s.stampa().larghezza_testo("M");
    // Rounds up because a character that starts inside the paper is kept even if the edge cuts it:
    // room for 80.4 characters keeps 81. The small subtraction stops floating-point noise from
    // turning an exact 80 into 81.
    const int entrano = int(std::ceil((s.stampa().formato_pagina().width() - righe[1].x) / carattere - 1e-9));
    // Makes sure the line really passes the edge; otherwise the comparison below would hold
    // without any cut.
    ASSERT_LT(entrano, 99);
    EXPECT_EQ(righe[1].testo, intera.left(entrano));

    ASSERT_EQ(s.documenti.size(), 1);
    QStringList linee;
    // Blank lines are dropped and runs of blanks collapsed, so only the number, order and start of
    // the lines are checked here; a wrapped due would show as a sixth line.
    for (const QString& l : testo_pdf(s.documenti[0]).split('\n'))
        if (!l.trimmed().isEmpty()) linee << l.simplified();
    ASSERT_EQ(linee.size(), 5) << linee.join('\n').toStdString();
    EXPECT_EQ(linee[0], "ROSSI MARIO");
    EXPECT_TRUE(linee[1].startsWith("31/01/2024 100,00 Rata 1")) << linee[1].toStdString();
    EXPECT_TRUE(linee[2].startsWith("31/01/2024 50,00 Rata 2")) << linee[2].toStdString();
    EXPECT_EQ(linee[3], "Totale 150,00");
    EXPECT_EQ(linee[4], "Fine");
    EXPECT_TRUE(info_pdf(s.documenti[0])
                    .contains(QRegularExpression(R"(Page size:\s+595(\.\d+)? x 842(\.\d+)? pts)")))
        << info_pdf(s.documenti[0]).toStdString();
}

} // namespace test_motore_modulo_cpp
