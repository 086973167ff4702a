/*
 * Registers, deletes, checks and lists tables on test data that starts without any, then reads the
 * results back. New numbers come from a counter, ultima_tabella, held both in the condominium file
 * and in the global rec_condo; the two must move together or not at all. The fixture call
 * c.scrivi_tabella writes a record without moving that counter, which is how a key clash is
 * staged. Where a UtenteDiProva is declared, it collects the messages shown when an operation
 * fails.
 */
#include <gtest/gtest.h>

#include "tabelle.h"
#include "tabelle_prova.h"
#include "utente.h"

namespace {
// Returns the new three-digit code, or an empty string when registration is refused or fails. The
// defaults describe a plain table, with no fixed share and no remainder table.
QString registra(const QString& descrizione, std::int16_t tipo = TABELLA_MILLESIMALE, double fissa = 0,
                 const QString& resto = QString()) {
    return registra_tabella({descrizione, tipo, fissa, resto});
}
} // namespace

TEST(Tabelle, NumeriMaiRiusatiDopoCancellazione) {
    TabelleProva c(senza_tabelle());
    UtenteDiProva u;
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(registra(QString("Tabella %1").arg(i)), QString("%1").arg(i, 3, 10, QChar('0')));
    EXPECT_EQ(c.condominio_su_file().ultima_tabella, 5);
    // The highest number is deleted on purpose: a number worked out from the tables left would be
    // 005 again, while the counter stays at 5 and gives 006.
    ASSERT_TRUE(elimina_tabella("005"));
    EXPECT_EQ(registra("Sesta"), "006");
    EXPECT_EQ(c.condominio_su_file().ultima_tabella, 6);
    EXPECT_EQ(rec_condo.ultima_tabella, 6);
    EXPECT_TRUE(u.messaggi.empty());
}

TEST(Tabelle, RegistrazioneScriveIlRecordCompleto) {
    TabelleProva c(senza_tabelle());
    UtenteDiProva u;
    ASSERT_EQ(registra("  Generale  "), "001");
    ASSERT_EQ(registra("Scale e ascensore", TABELLA_MISTA, 30, "001"), "002");
    const auto el = elenco_tabelle_per_numero();
    ASSERT_EQ(el.size(), 2u);
    EXPECT_EQ(el[0].descrizione, "Generale");
    vmx::Handle h = 0;
    ASSERT_EQ(VmxOpen(nome_file_condominio("tab"), 0, 3, h, password_archivi), 0);
    QString ci, cp;
    Tabella t;
    ASSERT_EQ(VmxGet(h, 0, 1, "002", ci, cp, t), 0);
    VmxClose(h);
    EXPECT_EQ(t.tipo, TABELLA_MISTA);
    EXPECT_EQ(t.percentuale_fissa, 30);
    EXPECT_EQ(t.tabella_resto, "001");
}

// Checks stop at the first refusal, in this order: description, mixed-table data, duplicate name.
// An empty description hides bad mixed data, and the last case repeats a registered name yet is
// refused for its mixed data.
TEST(Tabelle, RifiutiInOrdine) {
    TabelleProva c(senza_tabelle());
    c.tabella(1, "Proprietà generale", TABELLA_MILLESIMALE);
    struct Caso {
        NuovaTabella t;
        QString atteso;
    } casi[] = {
        {{"   ", TABELLA_MILLESIMALE}, "Non è stata inserita la descrizione della tabella"},
        {{"", TABELLA_MISTA, 0, ""}, "Non è stata inserita la descrizione della tabella"},
        {{"Mista", TABELLA_MISTA, 0, "001"}, "Non sono stati inseriti i dati della tabella mista"},
        {{"Mista", TABELLA_MISTA, 30, ""}, "Non sono stati inseriti i dati della tabella mista"},
        {{"Mista", TABELLA_MISTA, 99.5, "001"}, "Non sono stati inseriti i dati della tabella mista"},
        {{" Proprietà generale ", TABELLA_MILLESIMALE}, "Tabella già registrata"},
        {{"Proprietà generale", TABELLA_MISTA, 0, ""}, "Non sono stati inseriti i dati della tabella mista"},
    };
    for (const auto& k : casi) {
        const auto r = verifica_tabella(k.t);
        ASSERT_EQ(r.size(), 1u) << k.t.descrizione.toStdString();
        EXPECT_EQ(r[0].testo, k.atteso);
    }
    // A name that only begins like a registered one is a different table.
    EXPECT_TRUE(verifica_tabella({"Proprietà", TABELLA_MILLESIMALE}).empty());
    // A fixed share of 99 is accepted, while 0 and 99.5 are refused above.
    EXPECT_TRUE(verifica_tabella({"Mista", TABELLA_MISTA, 99, "001"}).empty());
    EXPECT_FALSE(tabella_gia_registrata("Proprietà"));
    EXPECT_TRUE(tabella_gia_registrata("Proprietà generale  "));
}

TEST(Tabelle, OltreNovecentoNonSiRegistra) {
    TabelleProva c(senza_tabelle());
    UtenteDiProva u;
    // The limit depends on the counter, not on how many tables exist: there are none here. Working
    // copy and file are both set to 900 so that they agree.
    rec_condo.ultima_tabella = 900;
    VmxPut(h_condo, "001", rec_condo, 0);
    EXPECT_FALSE(verifica_tabella({"Ultima", TABELLA_MILLESIMALE}).empty());
    EXPECT_TRUE(registra("Ultima").isEmpty());
    EXPECT_EQ(c.condominio_su_file().ultima_tabella, 900);
    EXPECT_TRUE(elenco_tabelle().empty());
}

TEST(Tabelle, AddFallitoNonConsumaIlNumero) {
    TabelleProva c(senza_tabelle());
    UtenteDiProva u;
    c.scrivi_tabella(1, "Occupa la chiave", TABELLA_MILLESIMALE); // the counter still says 0
    // The counter leads to 001, whose key is already taken, so the add fails and the message must
    // carry 780.
    EXPECT_TRUE(registra("Nuova").isEmpty());
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].titolo, "Errore durante operazione sugli archivi");
    EXPECT_TRUE(u.messaggi[0].testo.contains("780"));
    // All or nothing: the counter did not move, and neither did the working copy.
    EXPECT_EQ(c.condominio_su_file().ultima_tabella, 0);
    EXPECT_EQ(rec_condo.ultima_tabella, 0);
}

TEST(Tabelle, GuastoDiScritturaNonLasciaNulla) {
    TabelleProva c(senza_tabelle());
    UtenteDiProva u;
    vmx::VmxGuastoScrittura(2, vmx::VMX_DISCO_PIENO); // the table's add, after the counter
    EXPECT_TRUE(registra("Generale").isEmpty());
    // The injected fault is cleared before going on, or it could reach later file operations. The
    // counter was written first, so reading 0 below shows that its write was undone too.
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_EQ(c.condominio_su_file().ultima_tabella, 0);
    EXPECT_TRUE(elenco_tabelle().empty());
    EXPECT_FALSE(u.messaggi.empty());
}

// Only items make a table used. Table 7 is the remainder table of mixed table 8 and still counts
// as free until the item Pulizia scale points to it.
TEST(Tabelle, UsoPerLeVociSoltanto) {
    TabelleProva c(senza_tabelle());
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(7, "Scale", TABELLA_MILLESIMALE);
    c.tabella(8, "Mista", TABELLA_MISTA, 30, "007");
    EXPECT_EQ(uso_tabella(7), UsoTabella::Libera); // no items at all
    c.voce("Pulizia scale", 7);
    EXPECT_EQ(uso_tabella(7), UsoTabella::Usata);
    EXPECT_EQ(uso_tabella(1), UsoTabella::Libera);
    EXPECT_EQ(uso_tabella(8), UsoTabella::Libera);
}

TEST(Tabelle, UsoNonVerificabileSenzaFileVoci) {
    TabelleProva c(senza_tabelle());
    UtenteDiProva u;
    // Without the items file the use cannot be known, and that must not be reported as free.
    ASSERT_EQ(VmxKill(nome_file_condominio("spe")), 0);
    EXPECT_EQ(uso_tabella(1), UsoTabella::NonVerificabile);
}

TEST(Tabelle, ElencoConTabellaMistaETestiDeiTipi) {
    TabelleProva c(senza_tabelle());
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(2, "Acqua", TABELLA_CONTATORE);
    c.tabella(3, "Ascensore", TABELLA_MISTA, 30, "001");
    c.tabella(4, "Box", TABELLA_MISTA, 5.5, "001");
    // The remainder points to table 099, which does not exist; the row is still listed, and its
    // text ends with an empty name.
    c.scrivi_tabella(5, "Orfana", TABELLA_MISTA, 10, "099");
    c.tabella(6, "Scale", TABELLA_PERCENTUALE);
    c.tabella(7, "Superfici", TABELLA_METRI_QUADRATI);
    c.tabella(8, "Persone", TABELLA_PERSONE);
    const auto r = righe_elenco_tabelle();
    ASSERT_EQ(r.size(), 8u);
    // Description order; a meter table reads "Contatori" in the list.
    const char* attese[][2] = {{"Acqua", "Contatori"},   {"Ascensore", "Mista"},
                               {"Box", "Mista"},         {"Generale", "Millesimale"},
                               {"Orfana", "Mista"},      {"Persone", "Persone"},
                               {"Scale", "Percentuale"}, {"Superfici", "Metri quadrati"}};
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].descrizione, attese[i][0]);
        EXPECT_EQ(r[i].tipo, attese[i][1]) << attese[i][0];
        if (r[i].tipo != "Mista") EXPECT_EQ(r[i].mista, "") << attese[i][0];
    }
    EXPECT_EQ(r[1].mista, "30,00% quota fissa, rimamente quota secondo tabella Generale");
    // The share is padded to two whole digits and two decimals, so 5.5 reads 05,50.
    EXPECT_EQ(r[2].mista, "05,50% quota fissa, rimamente quota secondo tabella Generale");
    EXPECT_EQ(r[4].mista, "10,00% quota fissa, rimamente quota secondo tabella ");
}
