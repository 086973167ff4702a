/*
 * Takes a spending item from form data to stored record and back. verifica_voce returns the first
 * broken rule or nothing, costruisci_voce turns the data into a record, and registra_voce and
 * modifica_voce store it; later tests read the archives back through the lists, the search for
 * uses and the copy from another condominium. A TabelleProva must exist before these calls,
 * because they work on shared globals such as rec_condo and codice_condominio.
 */
#include <gtest/gtest.h>

#include "tabelle_prova.h"
#include "utente.h"
#include "voci.h"

namespace {
// Does not check the percentages, so a test can pass a split that does not add up, such as 30 and
// 80.
DatiVoce dati(const QString& descrizione, const QString& tabella, bool individuale, int prop, int inq,
              const QString& categoria = "Ordinarie", bool accredito = false) {
    DatiVoce d;
    d.descrizione = descrizione;
    d.categoria = categoria;
    d.tabella = tabella;
    d.individuale = individuale;
    d.accredito = accredito;
    d.percentuale_proprietario = Valuta::intero(prop);
    d.percentuale_inquilino = Valuta::intero(inq);
    return d;
}

// A supercondominium with two tables and no items; the form data names the tables as "001" and
// "002".
class Voci : public ::testing::Test {
protected:
    TabelleProva c{senza_tabelle(supercondominio({2, 2}))};
    void SetUp() override {
        c.tabella(1, "Generale", TABELLA_MILLESIMALE);
        c.tabella(2, "Acqua", TABELLA_CONTATORE);
    }
};
} // namespace

TEST(TipoVoce, DalleDueCaselle) {
    EXPECT_EQ(tipo_voce(false, false), VOCE_ORDINARIA);
    EXPECT_EQ(tipo_voce(true, false), VOCE_INDIVIDUALE);
    EXPECT_EQ(tipo_voce(false, true), VOCE_ACCREDITO);
    EXPECT_EQ(tipo_voce(true, true), VOCE_ACCREDITO_INDIVIDUALE);
}

TEST_F(Voci, ControlliInOrdine) {
    // A row may break several rules, and passo is the check that must win. The first has a blank
    // description, a meter table on a shared item, a split of 110 and no category, yet stops at 1.
    // The last two add up to 100 (123 - 23 and 150 - 50), so a check of the sum alone would accept
    // them.
    struct Caso {
        DatiVoce d;
        int passo;
    } casi[] = {
        {dati("   ", "002", false, 50, 60, ""), 1},
        {dati("Acqua", "002", false, 100, 0), 2},
        {dati("Acqua", "002", false, 100, 0, "", true), 2}, // a credit too; table before category
        {dati("Pulizia", "001", true, 100, 0), 3},
        {dati("Pulizia", "", true, 50, 50, ""), 4}, // 100/0 message before the category's
        {dati("Pulizia", "", true, 100, 100), 7},
        {dati("Pulizia", "001", false, 100, 0, ""), 5},
        {dati("Pulizia", "", false, 100, 0), 6},
        {dati("Pulizia", "001", false, 30, 80), 7},
        // A share outside 0 to 100 is a wrong split, before the rules that would name another cause.
        {dati("Pulizia", "", true, 123, -23), 7},
        {dati("Pulizia", "001", false, 150, -50, ""), 7},
    };
    for (const auto& k : casi) {
        const auto r = verifica_voce(k.d);
        ASSERT_TRUE(r.has_value()) << k.passo;
        EXPECT_EQ(r->passo, k.passo);
    }
    // Refusals are picked by position in casi: 3 is an individual item on table 001, 6 lacks a
    // category, 7 lacks a table, 8 splits 30 and 80. A row inserted before them shifts these
    // numbers.
    EXPECT_EQ(
        verifica_voce(casi[3].d)->testo,
        "Una spesa individuale non può avere una tabella associata (ad eccezione di una tabella contatore)");
    EXPECT_TRUE(verifica_voce(casi[3].d)->togli_tabella);
    EXPECT_EQ(verifica_voce(casi[6].d)->fuoco, FuocoRifiuto::Categoria);
    EXPECT_EQ(verifica_voce(casi[7].d)->fuoco, FuocoRifiuto::Tabella);
    EXPECT_EQ(verifica_voce(casi[8].d)->testo, "La ripartizione fra proprietario ed inquilino è errata");
    EXPECT_EQ(verifica_voce(casi[8].d)->titolo, "Errore");
    // Accepted: tenant-only individual, individual with a meter table, individual without a table.
    EXPECT_FALSE(verifica_voce(dati("Acqua", "002", true, 0, 100)).has_value());
    EXPECT_FALSE(verifica_voce(dati("Acqua", "", true, 100, 0)).has_value());
    EXPECT_FALSE(verifica_voce(dati("Pulizia", "001", false, 30, 70)).has_value());
}

TEST_F(Voci, RecordCostruito) {
    auto d = dati("  Pulizia  ", "001", false, 30, 70, "Pulizie");
    d.supercondominio = true;
    d.secondo_data_registrazione = true;
    const VoceSpesa v = costruisci_voce(d);
    EXPECT_EQ(v.descrizione, "Pulizia");
    // The category fills a fixed 30 characters, here 7 letters and 23 spaces, and the trimmed
    // description follows, so this text sorts by category first.
    EXPECT_EQ(v.categoria_descrizione, "Pulizie" + QString(23, ' ') + "Pulizia");
    EXPECT_EQ(v.ambito, AMBITO_SUPERCONDOMINIO);
    EXPECT_EQ(v.tabella, 1);
    EXPECT_EQ(v.percentuale_proprietario, 30);
    EXPECT_EQ(v.percentuale_inquilino, 70);
    EXPECT_EQ(v.criterio_subentro, 1.0);
    // The form still says supercondominium, but costruisci_voce also looks at rec_condo, so the
    // same data now gives a building item.
    rec_condo.supercondominio = 0;
    EXPECT_EQ(costruisci_voce(d).ambito, AMBITO_EDIFICIO);
    // The form holds the table as text, the record as a number: "001" became 1, and empty text
    // becomes 0.
    EXPECT_EQ(costruisci_voce(dati("X", "", true, 100, 0)).tabella, 0);
}

TEST_F(Voci, RegistraModificaDuplicato) {
    UtenteDiProva u;
    const VoceSpesa v = costruisci_voce(dati("Pulizia scale", "001", false, 100, 0));
    EXPECT_EQ(registra_voce(v), EsitoVoce::Registrata);
    EXPECT_EQ(registra_voce(v), EsitoVoce::GiaRegistrata);
    EXPECT_TRUE(u.messaggi.empty()); // the window says it, not the error box
    EXPECT_TRUE(voce_gia_registrata(" Pulizia scale "));
    EXPECT_FALSE(voce_gia_registrata("Pulizia")); // a beginning is another name
    VoceSpesa m = v;
    m.percentuale_proprietario = 40;
    m.percentuale_inquilino = 60;
    EXPECT_EQ(modifica_voce(m), EsitoVoce::Registrata);
    EXPECT_EQ(leggi_voce("Pulizia scale")->percentuale_inquilino, 60);
    EXPECT_EQ(elenco_voci(), QStringList({"Pulizia scale"}));
    // Riscaldamento is returned although the one stored item is under Ordinarie, so the categories
    // do not come from the items alone.
    EXPECT_EQ(categorie_voci(), QStringList({"Ordinarie", "Riscaldamento"}));
}

// The name is planted in one archive at a time and uso_voce is asked again after each. The archive
// is closed before the question, so the search does not meet a handle still held by the test.
TEST_F(Voci, UsoInOgniGestioneEArchivio) {
    const QString voce = "Pulizia scale";
    EXPECT_EQ(uso_voce(voce), UsoVoce::Libera);
    // The journal of another year.
    ASSERT_EQ(crea_archivio<Movimento>(nome_file(codice_condominio, "02", "mc")), 0);
    vmx::Handle h = 0;
    Movimento mv;
    mv.voce = "Pulizia scale e androne"; // only begins like it
    ASSERT_EQ(VmxOpen(nome_file(codice_condominio, "02", "mc"), 0, 3, h, password_archivi), 0);
    ASSERT_EQ(VmxPut(h, "00000001", mv, 0), 0);
    VmxClose(h);
    EXPECT_EQ(uso_voce(voce), UsoVoce::Libera);
    mv.voce = voce;
    ASSERT_EQ(VmxOpen(nome_file(codice_condominio, "02", "mc"), 0, 3, h, password_archivi), 0);
    ASSERT_EQ(VmxPut(h, "00000002", mv, 0), 0);
    VmxClose(h);
    EXPECT_EQ(uso_voce(voce), UsoVoce::Usata);
    EXPECT_EQ(uso_voce("Ascensore"), UsoVoce::Libera);
    // A budget line and an extraordinary budget of the current year.
    RigaPreventivo rp;
    rp.voce = "Ascensore";
    ASSERT_EQ(VmxOpen(nome_file_gestione("bp"), 0, 3, h, password_archivi), 0);
    ASSERT_EQ(VmxPut(h, "00000", rp, 0), 0);
    VmxClose(h);
    EXPECT_EQ(uso_voce("Ascensore"), UsoVoce::Usata);
    BilancioStraordinario bs;
    bs.nome = "Tetto";
    // Slot 3 is filled and the earlier ones are left unset, so the search must not stop at the
    // first unused slot.
    bs.voci[3] = "Rifacimento tetto";
    ASSERT_EQ(VmxOpen(nome_file_gestione("bs"), 0, 3, h, password_archivi), 0);
    ASSERT_EQ(VmxPut(h, "Tetto", bs, 0), 0);
    VmxClose(h);
    EXPECT_EQ(uso_voce("Rifacimento tetto"), UsoVoce::Usata);
}

TEST_F(Voci, Eliminazione) {
    c.voce("Pulizia", 1);
    EXPECT_TRUE(elimina_voce("Pulizia"));
    EXPECT_TRUE(elenco_voci().isEmpty());
}

TEST_F(Voci, ElencoPerCategoriaEPerTabella) {
    c.tabella(3, "Box", TABELLA_MILLESIMALE);
    c.voce("Zeta", 1);
    c.voce("Alfa", 3);
    c.voce("Rimborso", 1, VOCE_ACCREDITO);
    c.voce("Acqua fredda", 2, VOCE_INDIVIDUALE);
    c.voce("Storno", 0, VOCE_ACCREDITO_INDIVIDUALE);
    // Table 44 does not exist: the item must stay in the list with an empty table column.
    c.scrivi_voce("Persa", 44);
    auto r = righe_elenco_voci();
    QStringList ordine, tabelle;
    for (const auto& x : r)
        ordine << x.descrizione, tabelle << x.tabella;
    EXPECT_EQ(ordine, QStringList({"Acqua fredda", "Alfa", "Persa", "Rimborso", "Storno", "Zeta"}));
    EXPECT_EQ(tabelle, QStringList({"(Spesa individuale) Acqua", "Box", "", "(Accredito) Generale",
                                    "(Accredito individuale)", "Generale"}));
    EXPECT_EQ(r[0].ripartizione, "Singolo edificio"); // a supercondominium
    EXPECT_EQ(testo_cella_voce(r[0], 4), "100,00");
    EXPECT_EQ(testo_cella_voce(r[0], 5), "0,00");
    // Sorts in place by the table text shown above. Empty text comes first, and "(Accredito
    // individuale)" precedes "(Accredito) Generale" because a space sorts before the closing
    // bracket.
    ordina_per_tabella(r);
    ordine.clear();
    for (const auto& x : r)
        ordine << x.descrizione;
    EXPECT_EQ(ordine, QStringList({"Persa", "Storno", "Rimborso", "Acqua fredda", "Alfa", "Zeta"}));
    const auto f = righe_foglio_voci(r);
    // A heading, an empty row and the 6 items, in the order r now has.
    ASSERT_EQ(f.size(), 8u);
    EXPECT_EQ(f[0].last(), "Ripartizione");
    EXPECT_TRUE(f[1].isEmpty());
    EXPECT_EQ(f[2][1], "Persa");
}

TEST(ElencoVoci, CondominioSempliceSenzaRipartizione) {
    TabelleProva c(senza_tabelle());
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.voce("Pulizia", 1);
    const auto r = righe_elenco_voci();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].ripartizione, "");
    EXPECT_EQ(righe_foglio_voci({}).size(), 2u);
}

TEST(CopiaVoci, CopiaTabelleEVociEImpostaIlContatore) {
    TabelleProva c(senza_tabelle(condominio_semplice(1)));
    c.altro_condominio("Condominio Borea", "002");
    {
        // While 002 is chosen, what c writes lands in its archives. The first condominium must be
        // chosen again before the next item, which would otherwise end up in the source.
        scegli_condominio_prova("002");
        c.tabella(3, "Generale", TABELLA_MILLESIMALE);
        c.tabella(12, "Scale", TABELLA_MILLESIMALE);
        c.voce("Pulizia", 12);
        c.voce("Presente", 3);
        scegli_condominio_prova(c.codice());
    }
    c.voce("Presente", 0, VOCE_INDIVIDUALE); // an item without a table does not prevent the copy
    const auto el = condomini_copiabili();
    ASSERT_EQ(el.size(), 1u);
    EXPECT_EQ(el[0].codice, "002");
    UtenteDiProva u;
    EXPECT_EQ(copia_tabelle_e_voci("002"), EsitoCopia::Copiata);
    // The highest copied number is 12 and the counter ends one above it, at 13, in the file and in
    // memory alike. The registration below raises it first and takes 014, so 013 stays unused.
    EXPECT_EQ(c.condominio_su_file().ultima_tabella, 13);
    EXPECT_EQ(rec_condo.ultima_tabella, 13);
    EXPECT_EQ(elenco_tabelle_per_numero().size(), 2u);
    EXPECT_EQ(leggi_voce("Pulizia")->tabella, 12);
    EXPECT_EQ(leggi_voce("Presente")->tipo, VOCE_INDIVIDUALE); // kept its own record
    EXPECT_EQ(registra_tabella({"Nuova", TABELLA_MILLESIMALE}), "014");
    // Now there are tables: refused.
    EXPECT_EQ(copia_tabelle_e_voci("002"), EsitoCopia::TabelleGiaRegistrate);
    EXPECT_TRUE(u.messaggi.empty());
}

TEST(CopiaVoci, IlContatoreNonScendeEDaSorgenteVuotaVaAUno) {
    TabelleProva c(senza_tabelle());
    c.altro_condominio("Vuoto", "002");
    EXPECT_EQ(copia_tabelle_e_voci("002"), EsitoCopia::Copiata);
    EXPECT_EQ(c.condominio_su_file().ultima_tabella, 1);
    // Tables once issued and all deleted: the counter keeps its value.
    rec_condo.ultima_tabella = 40;
    // Written to the file too, so that archive and memory agree on 40. An empty source alone would
    // give 1, and the larger value wins.
    VmxPut(h_condo, "001", rec_condo, 0);
    EXPECT_EQ(copia_tabelle_e_voci("002"), EsitoCopia::Copiata);
    EXPECT_EQ(c.condominio_su_file().ultima_tabella, 40);
}

TEST(CopiaVoci, SorgenteNonApribileNonCopiaNulla) {
    TabelleProva c(senza_tabelle());
    c.altro_condominio("Borea", "002");
    const QString salva = codice_condominio;
    codice_condominio = "002";
    c.scrivi_voce("Pulizia", 1);
    codice_condominio = salva;
    // The items of 002 remain while its tables are gone, so a copy that took the items first would
    // leave Pulizia in the list.
    ASSERT_EQ(VmxKill(nome_file("002", QString(), "tab")), 0);
    UtenteDiProva u;
    EXPECT_EQ(copia_tabelle_e_voci("002"), EsitoCopia::OrigineNonApribile);
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_TRUE(u.messaggi.back().testo.contains("1312"));
    EXPECT_TRUE(elenco_voci().isEmpty());
    // Still 0, where even a copy from an empty source would have set 1.
    EXPECT_EQ(c.condominio_su_file().ultima_tabella, 0);
}
