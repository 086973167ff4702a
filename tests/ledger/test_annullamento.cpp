// Cancelling single entries of the ledger.

#include <QPushButton>

#include "ANNSCAD.h"
#include "aiuti_scadenzario.h"
#include "annullamento_scadenze.h"
#include "contesto.h"
#include "scadenzario.h"
#include "scadenzario_prova.h"

namespace test_annullamento {
QString chiavi_righe(const QStringList& righe) {
    QStringList k;
    for (const QString& r : righe)
        k << r.right(8);
    return k.join(' ');
}
} // namespace test_annullamento

using namespace test_annullamento;

TEST(AnnullamentoScadenze, LeRigheDelleScadenzeAperteDiUnaPersona) {
    ScadenzarioProva cond;
    const QStringList rossi = righe_annullamento(cond.rossi);
    // In date order: the balance, the manual due, the partly paid and the open
    // instalment; not the settled one, the payments or the absorbed credit.
    EXPECT_EQ(chiavi_righe(rossi),
              QStringList({cond.k.saldo_rossi, cond.k.manuale, cond.k.rata_rossi_2, cond.k.rata_rossi_3})
                  .join(' '));
    const QString vuoto30(30, ' ');
    EXPECT_EQ(rossi[0],
              "01/01/2024 Saldo precedente gestione                    150,00 A     1     1        " +
                  vuoto30 + cond.k.saldo_rossi);
    // A partly paid due shows its whole debit.
    EXPECT_TRUE(rossi[2].contains("     300,00 ")) << rossi[2].toStdString();
    // A previous-year credit of the tenant is listed, negative.
    const QStringList bianchi = righe_annullamento(cond.bianchi);
    ASSERT_EQ(bianchi.size(), 3);
    EXPECT_EQ(bianchi[0].mid(51, 12), "     -40,00 ");
    EXPECT_TRUE(cond.utente.messaggi.empty());
    EXPECT_EQ(intestazione_elenco_scadenze(),
              " Data       Descrizione                                 Importo Scala Piano Interno ");
}

TEST(AnnullamentoScadenze, ImportiCreditiEUnitaMancanti) {
    ScadenzarioProva cond;
    const QString credito = cond.scadenza("01003", cond.verdi, "20240601", TIPO_SCADENZA_MANUALE,
                                          RUOLO_PROPRIETARIO, 0, 80.5, "Rimborso");
    const QString doppia = cond.scadenza("01003", cond.verdi, "20240602", TIPO_SALDO_PREC_PROPRIETARIO,
                                         RUOLO_PROPRIETARIO, 10, 5);
    const QString accredito =
        cond.scadenza("01003", cond.verdi, "20240603", TIPO_ACCREDITO, RUOLO_PROPRIETARIO, 0, 30);
    const QString grande = cond.scadenza("09001", cond.verdi, "20240604", TIPO_SCADENZA_MANUALE,
                                         RUOLO_PROPRIETARIO, 1250000, 0, "Lavori");
    QStringList righe = righe_annullamento(cond.verdi);
    // In date order; the credit of kind 6 gives no line, the balance with both amounts two.
    EXPECT_EQ(
        chiavi_righe(righe),
        QStringList({credito, doppia, doppia, grande, cond.k.rata_verdi_1, cond.k.rata_verdi_2}).join(' '));
    EXPECT_EQ(righe[0].mid(51, 11), "     -80,50");
    EXPECT_EQ(righe[1].mid(51, 11), "      10,00");
    EXPECT_EQ(righe[2].mid(51, 11), "      -5,00");
    // The unit is gone: the line stands without its location, after the message.
    EXPECT_EQ(cond.utente.testi(), QStringList{"Non è stato trovato il riferimento all'unità immobiliare"});
    EXPECT_EQ(cond.utente.messaggi[0].stile, 48);
    EXPECT_EQ(cond.utente.messaggi[0].titolo, "");
    // Longer than its 11 columns: whole, still ending in the last one.
    EXPECT_EQ(righe[3].mid(50, 12), "1.250.000,00");
    EXPECT_EQ(righe[3].mid(62, 22), " " + QString(21, ' '));

    flag_euro = VALUTA_LIRE;
    righe = righe_annullamento(cond.verdi);
    EXPECT_EQ(righe[3].mid(51, 11), "  1.250.000");
    EXPECT_FALSE(righe.join('\n').contains(accredito));
}

TEST(AnnullamentoScadenze, LaFinestraEliminaDopoLaConferma) {
    ScadenzarioProva cond;
    ANNSCAD w;
    auto* combo = controllo<QComboBox>(&w, "combo1");
    auto* lista = controllo<QListWidget>(&w, "List1");
    auto* elimina = controllo<QPushButton>(&w, "command1");
    EXPECT_EQ(voci_di(combo), (QStringList{"BIANCHI ANNA", "ROSSI MARIO", "VERDI LUCA"}));
    EXPECT_EQ(voci_di(controllo<QComboBox>(&w, "combo100")),
              (QStringList{cond.bianchi, cond.rossi, cond.verdi}));

    // Nothing chosen: nothing happens.
    elimina->click();
    EXPECT_TRUE(cond.utente.messaggi.empty());
    scegli_voce(combo, 1);
    ASSERT_EQ(lista->count(), 4);
    elimina->click();
    EXPECT_TRUE(cond.utente.messaggi.empty());

    // "NO": nothing deleted.
    lista->setCurrentRow(2);
    cond.utente.risposte = {7};
    elimina->click();
    ASSERT_EQ(cond.utente.testi(), QStringList{"Cancellare la scadenza selezionata?"});
    EXPECT_EQ(cond.utente.messaggi[0].stile, 292);
    EXPECT_EQ(cond.utente.messaggi[0].titolo, "Attenzione");
    EXPECT_EQ(lista->count(), 4);

    // "SI": the partly paid due goes, its advance stays.
    lista->setCurrentRow(2);
    elimina->click();
    EXPECT_FALSE(esiste_record(nome_file_gestione("sd"), cond.k.rata_rossi_2));
    EXPECT_TRUE(esiste_record(nome_file_gestione("sd"), cond.k.acconto_2));
    EXPECT_EQ(lista->count(), 3);
    EXPECT_EQ(cond.utente.messaggi.size(), 2u);
}

TEST(AnnullamentoScadenze, UnaCancellazioneFallitaESegnalata) {
    ScadenzarioProva cond;
    vmx::VmxGuastoScrittura(1, vmx::VMX_ERRORE_DISCO);
    EXPECT_FALSE(elimina_scadenza(cond.k.rata_rossi_3));
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_TRUE(esiste_record(nome_file_gestione("sd"), cond.k.rata_rossi_3));
    ASSERT_FALSE(cond.utente.messaggi.empty());
    const auto& m = cond.utente.messaggi.back();
    EXPECT_EQ(m.titolo, "Errore durante operazione sugli archivi");
    EXPECT_TRUE(m.testo.contains("Operazione: cancellazione dati")) << m.testo.toStdString();
    EXPECT_TRUE(m.testo.contains("Archivio: scadenze")) << m.testo.toStdString();

    // An entry deleted meanwhile elsewhere: nothing to do, nothing said.
    cond.utente.messaggi.clear();
    ASSERT_TRUE(elimina_record(nome_file_gestione("sd"), cond.k.rata_rossi_3));
    EXPECT_TRUE(elimina_scadenza(cond.k.rata_rossi_3));
    EXPECT_TRUE(cond.utente.messaggi.empty());
}

TEST(AnnullamentoScadenze, InUnSupercondominioLaRigaNominaLEdificio) {
    ScadenzarioProva cond(DatiScadenzarioProva{
        {supercondominio({{"Torre Nord", 1}, {"Torre Sud", 2}}), {"Ordinarie"}, {}, false, {}}, false});
    cond.scadenza("02002", cond.bianchi, "20240301", TIPO_RATA_PREVENTIVO, RUOLO_INQUILINO, 99);
    const QStringList righe = righe_annullamento(cond.bianchi);
    ASSERT_EQ(righe.size(), 1);
    EXPECT_EQ(righe[0].mid(63, 31), "A     2     2        Torre Sud ");
    EXPECT_TRUE(intestazione_elenco_scadenze().endsWith("Interno  Edificio"));
}
