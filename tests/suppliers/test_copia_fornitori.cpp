// Suppliers copied and updated across condominiums: which years are visited,
// what is added under whose codes, what an update keeps, and the log.

#include <QFile>
#include <QPushButton>
#include <QTextEdit>

#include "aiuti_tesoreria.h"
#include "contatori.h"
#include "contesto.h"
#include "copia_fornitori.h"
#include "disco_pieno.h"
#include "finestre.h"
#include "fornitori_prova.h"

namespace test_copia_fornitori {
// Another year's suppliers by name.
std::map<QString, std::pair<QString, Fornitore>> fornitori_di(const QString& condominio,
                                                              const QString& gestione) {
    std::map<QString, std::pair<QString, Fornitore>> tutti;
    vmx::Handle h = 0;
    if (apri_archivio("ff", condominio, gestione, h) != vmx::VMX_OK) return tutti;
    QString ci, cp;
    Fornitore f;
    for (auto st = VmxGet(h, 0, 0, QString(), ci, cp, f); st == vmx::VMX_OK;
         st = VmxGet(h, 0, 2, QString(), ci, cp, f))
        tutti[f.nominativo] = {cp, f};
    VmxClose(h);
    return tutti;
}
Fornitore con_saldo(const QString& nome, double saldo) {
    Fornitore f;
    f.nominativo = nome;
    f.indirizzo = "Via Roma 1";
    f.saldo_precedente = saldo;
    return f;
}
} // namespace test_copia_fornitori

using namespace test_copia_fornitori;

class CopiaFornitori : public FornitoriTest {
protected:
    void SetUp() override {
        corrente = codice_condominio;
        registra_fornitore_prova(con_saldo("Edil Nord", 300));
        apri_gestione_successiva_prova(); // the current condominium's own year 02
        // Another condominium with a supplier whose name begins another's, years 01 and 03.
        bianchi = forn.altro_condominio("CONDOMINIO BIANCHI DAL NOME MOLTO LUNGO");
        ASSERT_TRUE(scegli_condominio_prova(bianchi, "01"));
        edil = registra_fornitore_prova("Edil");
        apri_gestione_successiva_prova();
        ASSERT_TRUE(scegli_condominio_prova(bianchi, "02"));
        apri_gestione_successiva_prova();
        // A condominium whose only year is gone.
        vuoto = forn.altro_condominio("CONDOMINIO VUOTO");
        ASSERT_TRUE(scegli_condominio_prova(corrente, "01"));
        ASSERT_TRUE(QFile::remove(cartella_dati + bianchi + "02.ISD"));
        ASSERT_TRUE(QFile::remove(cartella_dati + vuoto + "01.ISD"));
    }
    QString corrente, bianchi, vuoto, edil;
};

TEST_F(CopiaFornitori, CopiaEAggiornaPerNomeEsatto) {
    const std::int32_t conto01 = [&] {
        vmx::Handle h = 0;
        apri_archivio("pr", bianchi, "01", h);
        const std::int32_t v = valore_contatore("conto", h);
        VmxClose(h);
        return v;
    }();
    QStringList chieste;
    const QString log = copia_fornitori(OperazioneCopia::Copia, [&](const GestioneAltrui& g) {
        chieste << g.condominio + g.gestione;
        return g.gestione != "03"; // "NO" for one year only
    });
    EXPECT_EQ(chieste, (QStringList{bianchi + "01", bianchi + "03"})); // never the current one's
    const auto b01 = fornitori_di(bianchi, "01");
    ASSERT_EQ(b01.size(), 4u);
    EXPECT_EQ(b01.at("Edil").first, edil);
    const Fornitore nord = b01.at("Edil Nord").second;
    EXPECT_EQ(nord.indirizzo, "Via Roma 1");
    EXPECT_EQ(nord.saldo_precedente, 0);
    EXPECT_EQ(nord.saldo, 0);
    // The year's own counter gives the codes.
    QStringList codici;
    for (const char* n : {"ALFA SRL", "BETA SNC", "Edil Nord"})
        codici << b01.at(n).first;
    codici.sort();
    EXPECT_EQ(codici,
              (QStringList{chiave_progressivo("conto", conto01 + 1), chiave_progressivo("conto", conto01 + 2),
                           chiave_progressivo("conto", conto01 + 3)}));
    EXPECT_EQ(fornitori_di(bianchi, "03").size(), 1u); // answered "NO"
    EXPECT_TRUE(log.startsWith("Condominio: CONDOMINIO BIANCHI DAL NOME MO gestione: ")) << log.toStdString();
    EXPECT_TRUE(log.contains("Registrato: Edil Nord\n"));
    EXPECT_TRUE(log.contains("Condominio: CONDOMINIO VUOTO nessuna gestione\n"));

    // The update rewrites the data of the same name only, keeping code and amounts.
    Fornitore a = b01.at("ALFA SRL").second;
    a.saldo = 42;
    vmx::Handle h = 0;
    ASSERT_EQ(apri_archivio("ff", bianchi, "01", h), vmx::VMX_OK);
    ASSERT_EQ(VmxPut(h, b01.at("ALFA SRL").first, a, 0), vmx::VMX_OK);
    VmxClose(h);
    Fornitore sorgente = con_saldo("ALFA SRL", 0);
    sorgente.citta = "Milano";
    EXPECT_EQ(fornitore_aggiornato(a, sorgente).saldo, 42);
    EXPECT_EQ(fornitore_aggiornato(a, sorgente).citta, "Milano");
    const QStringList righe = copia_fornitori_in_gestione(
        {sorgente, con_saldo("Edil Nord", 0)}, {bianchi, "B", "01", "Gestione"}, OperazioneCopia::Aggiorna);
    EXPECT_EQ(righe, (QStringList{"Aggiornato: ALFA SRL", "Aggiornato: Edil Nord"}));
    const auto dopo = fornitori_di(bianchi, "01");
    EXPECT_EQ(dopo.at("ALFA SRL").first, b01.at("ALFA SRL").first);
    EXPECT_EQ(dopo.at("ALFA SRL").second.citta, "Milano");
    EXPECT_EQ(dopo.at("ALFA SRL").second.saldo, 42);
    EXPECT_EQ(dopo.at("Edil").second.indirizzo, b01.at("Edil").second.indirizzo);

    // Copying again adds nothing; a failed write leaves the year as it was, logged.
    vmx::VmxGuastoScrittura(1, 14);
    const QStringList fallita = copia_fornitori_in_gestione(
        {con_saldo("Nuovo", 0)}, {bianchi, "B", "01", "G"}, OperazioneCopia::Copia);
    vmx::VmxGuastoScrittura(0, 0);
    ASSERT_FALSE(fallita.isEmpty());
    EXPECT_TRUE(fallita.last().startsWith("Operazione non eseguita"));
    EXPECT_EQ(fornitori_di(bianchi, "01").size(), 4u);
    u.messaggi.clear();
    // An update that fails is logged as such, nothing of the year rewritten.
    sorgente.citta = "Torino";
    vmx::VmxGuastoScrittura(2, 14);
    EXPECT_EQ(copia_fornitori_in_gestione({sorgente, con_saldo("Edil Nord", 0)}, {bianchi, "B", "01", "G"},
                                          OperazioneCopia::Aggiorna),
              QStringList{"Operazione non eseguita: nessun fornitore aggiornato"});
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_EQ(fornitori_di(bianchi, "01").at("ALFA SRL").second.citta, "Milano");
    u.messaggi.clear();
    // The log's names: 30 characters of the condominium's, 20 of the year's.
    EXPECT_EQ(testata_gestione_copia({"", QString(35, 'N'), "01", "Gestione 2024 lunghissima"}),
              "Condominio: " + QString(30, 'N') + " gestione: Gestione 2024 lunghi");
}

TEST_F(CopiaFornitori, LaFinestra) {
    auto w = std::unique_ptr<QWidget>(finestre_registrate().at("e16")(nullptr));
    u.risposte = {7};
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Conferma l'operazione?"});
    EXPECT_EQ(fornitori_di(bianchi, "01").size(), 1u);
    u.messaggi.clear();
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), (QStringList{"Conferma l'operazione?", "Operazione terminata"}));
    EXPECT_EQ(fornitori_di(bianchi, "01").size(), 4u);
    EXPECT_EQ(fornitori_di(bianchi, "03").size(), 4u);
    EXPECT_TRUE(figlio<QTextEdit>(w.get(), "text3")->toPlainText().contains("Registrato: ALFA SRL"));
    EXPECT_EQ(codice_condominio, corrente);
}

TEST_F(CopiaFornitori, CodiceOccupatoEProgressiviIlleggibili) {
    const auto contatore = [&](const QString& gestione) {
        vmx::Handle h = 0;
        apri_archivio("pr", bianchi, gestione, h);
        const std::int32_t v = valore_contatore("conto", h);
        VmxClose(h);
        return v;
    };
    // The next two codes of year 01 are taken by records written without the counter.
    const std::int32_t conto01 = contatore("01");
    vmx::Handle h = 0;
    ASSERT_EQ(apri_archivio("ff", bianchi, "01", h), vmx::VMX_OK);
    for (int i : {1, 2})
        ASSERT_EQ(VmxPut(h, chiave_progressivo("conto", conto01 + i),
                         con_saldo("Occupante " + QString::number(i), 0), 1),
                  vmx::VMX_OK);
    VmxClose(h);
    // Year 03's counters hold no "conto".
    ASSERT_EQ(apri_archivio("pr", bianchi, "03", h), vmx::VMX_OK);
    ASSERT_EQ(VmxDelete(h, "conto"), vmx::VMX_OK);
    VmxClose(h);
    const auto prima03 = fornitori_di(bianchi, "03");

    const QString log = copia_fornitori(OperazioneCopia::Copia);
    // A taken code takes the next number, as often as needed.
    const auto b01 = fornitori_di(bianchi, "01");
    EXPECT_EQ(b01.at("ALFA SRL").first, chiave_progressivo("conto", conto01 + 3));
    EXPECT_EQ(b01.at("Occupante 1").first, chiave_progressivo("conto", conto01 + 1));
    EXPECT_EQ(contatore("01"), conto01 + 5);
    EXPECT_TRUE(log.contains("Registrato: Edil Nord\n"));
    // Year 03 whole or nothing: nothing written, the user told by the log and the report box.
    const auto dopo03 = fornitori_di(bianchi, "03");
    EXPECT_EQ(dopo03.size(), prima03.size());
    const QString parte03 = log.mid(log.indexOf(" gestione: ", log.indexOf("Registrato: Edil Nord")));
    EXPECT_TRUE(parte03.contains("Operazione non eseguita")) << log.toStdString();
    EXPECT_FALSE(parte03.contains("Registrato: ")) << log.toStdString();
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_EQ(u.messaggi.back().titolo, "Errore durante operazione sugli archivi");
    // The run went on past the failure: the condominium after it is still logged.
    EXPECT_TRUE(log.endsWith("Condominio: CONDOMINIO VUOTO nessuna gestione\n  \n")) << log.toStdString();
    u.messaggi.clear();
}

// A full disk refuses every year alike: one box, and the run ends at the
// first year, none after it tried; nothing of it lands.
TEST_F(CopiaFornitori, UnDiscoPienoFermaLaCopiaAlPrimoAnno) {
    const auto prima01 = fornitori_di(bianchi, "01");
    bool interrotta = false;
    QString log;
    const QStringList detti =
        con_disco_pieno(u, [&] { log = copia_fornitori(OperazioneCopia::Copia, {}, &interrotta); });
    EXPECT_TRUE(interrotta);
    ASSERT_EQ(detti.size(), 1) << detti.join(" | ").toStdString();
    EXPECT_TRUE(detti[0].startsWith("Non è possibile scrivere ")) << detti[0].toStdString();
    EXPECT_EQ(log.count("Operazione non eseguita"), 1) << log.toStdString();
    EXPECT_FALSE(log.contains("CONDOMINIO VUOTO")) << log.toStdString();
    EXPECT_EQ(fornitori_di(bianchi, "01").size(), prima01.size());
}
