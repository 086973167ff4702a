// Manual dues and previous-year balances: the procedure and its two windows.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "REGSCAD.h"
#include "REGSCAD2.h"
#include "aiuti_scadenzario.h"
#include "campo_importo.h"
#include "contatori.h"
#include "contesto.h"
#include "date.h"
#include "scadenzario_prova.h"
#include "scadenze_manuali.h"

namespace test_scadenze_manuali {

// The dues of the ledger file, counted.
std::int64_t scadenze() {
    // Compared before and after an attempt, this shows whether a refused or failed entry left a
    // record behind.
    return conta_record(nome_file_gestione("sd"));
}

// Drives either window, since REGSCAD and REGSCAD2 use the same control names. It does not own the
// widget, so the window must outlive it.
struct Finestra {
    QWidget* w;
    QLineEdit* data() { return controllo<QLineEdit>(w, "text1"); }
    QLineEdit* descrizione() { return controllo<QLineEdit>(w, "text2"); }
    campo_importo* importo() { return controllo<campo_importo>(w, "text3"); }
    QComboBox* unita() { return controllo<QComboBox>(w, "combo1"); }
    QRadioButton* opzione(int n) {
        // The text made by qPrintable lives until the end of this statement, which is long enough
        // for the lookup. For n = 3 the name is "Option3".
        return controllo<QRadioButton>(w, qPrintable(QString("Option%1").arg(n)));
    }
    QString etichetta(const char* nome) { return controllo<QLabel>(w, nome)->text(); }
    // Combo100 holds the unit keys in the same order as the descriptions in combo1, so the index
    // found in one selects the row in the other. With keys 01001, 01003 and 02001, choosing 02001
    // selects row 2. A failed ASSERT leaves only this helper: the test goes on with the previous
    // selection.
    void scegli_unita(const QString& chiave) {
        const int i = controllo<QComboBox>(w, "Combo100")->findText(chiave);
        ASSERT_GE(i, 0) << chiave.toStdString();
        scegli_voce(unita(), i);
    }
    void registra() { controllo<QPushButton>(w, "command1")->click(); }
};

// An entry that is accepted as it stands, so a case that changes one field shows the effect of
// that field alone. Row 0 is the unit's owner and row 1 its tenant; the kind keeps its default,
// which registers a manual due.
DatiScadenzaManuale dati_validi(const ScadenzarioProva& c) {
    DatiScadenzaManuale d;
    d.data = "15/03/2024";
    d.descrizione = "Rimborso spese";
    d.unita = "01001";
    d.riga = 0;
    d.persona = c.rossi;
    d.importo = 25;
    return d;
}

} // namespace test_scadenze_manuali

using namespace test_scadenze_manuali;

// Follows one entry from the window to the stored record. The counter stands at 41, so the entry
// takes 42, stored under the eight-digit key 00000042, and the counter ends at 42.
TEST(ScadenzeManuali, LEsempioDiRegistrazioneConIlContatoreA41) {
    DatiCondominioProva d = condominio_semplice(3, false);
    d.gestione = dati_gestione_prova("Gestione 2008", 2008);
    CondominioProva cond(d);
    cond.persona("ROSSI MARIO", "00012");
    cond.unita("01", {riga_unita_prova("Box", "B", "T", "1", "ROSSI MARIO"),
                      riga_unita_prova("Box", "B", "T", "2", "ROSSI MARIO"),
                      riga_unita_prova("Appartamento", "A", "2", "5", "ROSSI MARIO")});
    imposta_contatore("sd", 41);

    REGSCAD2 regscad2;
    Finestra f{&regscad2};
    f.data()->setText("15/03/2008");
    f.descrizione()->setText("Conguaglio");
    // The third unit row of building 01 gets the key 01003. Choosing it fills in the owner's name
    // and code, which the registration then stores.
    f.scegli_unita("01003");
    EXPECT_EQ(f.etichetta("Label2"), "ROSSI MARIO");
    EXPECT_EQ(f.etichetta("Label6"), "00012");
    f.importo()->setText("-80,50");
    f.registra();

    EXPECT_TRUE(cond.utente.messaggi.empty()) << cond.utente.testi().join('|').toStdString();
    const Scadenza s = cond.leggi_scadenza("00000042");
    EXPECT_EQ(s.data, "20080315");
    EXPECT_EQ(s.data_riferimento, "20080315");
    EXPECT_EQ(s.persona, "00012");
    // The two combined fields are the code followed by the date as yyyymmdd: 00012 and 20080315
    // here, 01003 and 20080315 for the unit.
    EXPECT_EQ(s.persona_data, "0001220080315");
    EXPECT_EQ(s.unita, "01003");
    EXPECT_EQ(s.unita_data, "0100320080315");
    EXPECT_EQ(s.descrizione, "Conguaglio");
    EXPECT_EQ(s.tipo, TIPO_SCADENZA_MANUALE);
    EXPECT_EQ(s.ruolo, RUOLO_PROPRIETARIO);
    EXPECT_EQ(s.dare, 0);
    // The sign picks the column and is then dropped: -80,50 becomes a credit of 80.5 with a debit
    // of zero.
    EXPECT_EQ(s.avere, 80.5);
    EXPECT_EQ(s.saldata, 0);
    EXPECT_EQ(s.interessi_mora, 0);
    EXPECT_EQ(s.riferimento, "");
    EXPECT_EQ(valore_contatore("sd"), 42);
    // Reset for the next entry: the description emptied, the date kept.
    EXPECT_EQ(f.descrizione()->text(), "");
    EXPECT_EQ(f.unita()->currentText(), "");
    EXPECT_EQ(f.importo()->valore(), Valuta());
    EXPECT_EQ(f.etichetta("Label2"), "");
    EXPECT_EQ(f.data()->displayText(), "15/03/2008");
}

// The checks run in the order date, amount, description, unit, person, and the first that fails
// decides both the result and the single message. The case with zero amount and empty description
// shows it: only the amount is reported.
TEST(ScadenzeManuali, RifiutiNellOrdineDeiControlli) {
    ScadenzarioProva cond;
    struct CasoRifiuto {
        const char* nome;
        // Spoils a fresh valid entry for each case, so no change carries over to the next one.
        std::function<void(DatiScadenzaManuale&)> cambia;
        EsitoScadenzaManuale esito;
        const char* messaggio;
    } casi[] = {
        {"data non valida", [](auto& d) { d.data = "31/02/2024"; }, EsitoScadenzaManuale::Data,
         "La data inserita non è valida"},
        {"data vuota", [](auto& d) { d.data = "__/__/____"; }, EsitoScadenzaManuale::Data,
         "La data inserita non è valida"},
        {"fuori gestione", [](auto& d) { d.data = "31/12/2023"; }, EsitoScadenzaManuale::Data,
         "La data inserita non è compresa nel periodo di gestione del condominio"},
        {"importo zero", [](auto& d) { d.importo = 0; }, EsitoScadenzaManuale::Importo,
         "Non è stato inserito l'importo"},
        {"importo prima della descrizione",
         [](auto& d) {
             d.importo = 0;
             d.descrizione.clear();
         },
         EsitoScadenzaManuale::Importo, "Non è stato inserito l'importo"},
        {"descrizione", [](auto& d) { d.descrizione.clear(); }, EsitoScadenzaManuale::Descrizione,
         "Non è stata inserita la descrizione"},
        {"nessuna unità", [](auto& d) { d.unita.clear(); }, EsitoScadenzaManuale::Unita,
         "Non è stato inserito l'immobile"},
        {"unità non registrata", [](auto& d) { d.unita = "01009"; }, EsitoScadenzaManuale::Unita,
         "Non è stato inserito l'immobile"},
        {"persona non trovata", [](auto& d) { d.persona.clear(); }, EsitoScadenzaManuale::Persona,
         "Il nominativo non risulta più registrato"},
        {"persona cancellata", [](auto& d) { d.persona = "00099"; }, EsitoScadenzaManuale::Persona,
         "Il nominativo non risulta più registrato"},
    };
    // Read once before the loop and compared after it, so not one of the refusals may write a due
    // or use up a number of the counter.
    const std::int64_t prima = scadenze();
    const std::int32_t contatore = valore_contatore("sd");
    for (const auto& c : casi) {
        cond.utente.messaggi.clear();
        DatiScadenzaManuale d = dati_validi(cond);
        c.cambia(d);
        EXPECT_EQ(registra_scadenza_manuale(d), c.esito) << c.nome;
        // An ASSERT, because the lines below index the first message.
        ASSERT_EQ(cond.utente.messaggi.size(), 1u) << c.nome;
        EXPECT_EQ(cond.utente.messaggi[0].testo, QString::fromUtf8(c.messaggio)) << c.nome;
        EXPECT_EQ(cond.utente.messaggi[0].stile, 48) << c.nome;
        EXPECT_EQ(cond.utente.messaggi[0].titolo, "Errore") << c.nome;
    }
    EXPECT_EQ(scadenze(), prima);
    EXPECT_EQ(valore_contatore("sd"), contatore);
}

// The first and last day of the year are both accepted, so the period includes its ends;
// 31/12/2023, one day earlier, is refused in the test above. A positive amount goes to the debit
// and a negative one to the credit, and the unused column stays at zero.
TEST(ScadenzeManuali, ImportiInLireEdEstremiDellaGestione) {
    ScadenzarioProva cond;
    flag_euro = VALUTA_LIRE;
    struct CasoImporto {
        QString data;
        int riga;
        double importo, dare, avere;
        std::int16_t ruolo;
    } casi[] = {
        {"01/01/2024", 0, 150, 150, 0, RUOLO_PROPRIETARIO},
        {"31/12/2024", 0, -150, 0, 150, RUOLO_PROPRIETARIO},
        {"10/06/2024", 1, 1250000, 1250000, 0, RUOLO_INQUILINO},
    };
    for (const auto& c : casi) {
        DatiScadenzaManuale d = dati_validi(cond);
        d.data = c.data;
        d.unita = "01002";
        d.riga = c.riga;
        // Unit 01002 has both an owner and a tenant, so the person must match the row: Rossi for
        // row 0, Bianchi for row 1.
        d.persona = c.riga == 0 ? cond.rossi : cond.bianchi;
        d.importo = c.importo;
        QString chiave;
        ASSERT_EQ(registra_scadenza_manuale(d, &chiave), EsitoScadenzaManuale::Registrata) << c.importo;
        // Reads back through the key that the registration handed out, so the check does not
        // depend on how the counter moved.
        const Scadenza s = cond.leggi_scadenza(chiave);
        EXPECT_EQ(s.dare, c.dare);
        EXPECT_EQ(s.avere, c.avere);
        EXPECT_EQ(s.tipo, TIPO_SCADENZA_MANUALE);
        EXPECT_EQ(s.ruolo, c.ruolo);
        EXPECT_EQ(s.data, data_in_aaaammgg(c.data));
    }
    EXPECT_TRUE(cond.utente.messaggi.empty());
}

TEST(ScadenzeManuali, IlSaldoPrecedenteApreSulPrimoGiornoDellaGestione) {
    DatiCondominioProva d = condominio_semplice(2, false);
    d.gestione = dati_gestione_prova("Gestione 2007/2008", 2007);
    // The period runs from October to September, so the opening date cannot be mistaken for 1
    // January. It has to be set before the fixture is built from these data.
    d.gestione.data_inizio = "20071001";
    d.gestione.data_fine = "20080930";
    CondominioProva cond(d);
    REGSCAD regscad;
    Finestra f{&regscad};
    EXPECT_EQ(f.data()->displayText(), "01/10/2007");
    EXPECT_EQ(f.descrizione()->text(), "Saldo precedente gestione");
    REGSCAD2 regscad2;
    Finestra g{&regscad2};
    // The manual window suggests nothing: the date shows its blank mask and the description is
    // empty.
    EXPECT_EQ(g.data()->displayText(), "__/__/____");
    EXPECT_EQ(g.descrizione()->text(), "");
}

// The question comes only for a previous balance, and only when the unit already has one of the
// same kind: 7 for the owner, 8 for the tenant. An owner's balance on 01002 is therefore written
// without asking, although the tenant has one there.
TEST(ScadenzeManuali, LaDomandaSulSaldoGiaRegistrato) {
    ScadenzarioProva cond;
    struct CasoDoppio {
        GenereScadenza genere;
        QString unita;
        int riga;
        bool domanda;
    } casi[] = {
        {GenereScadenza::SaldoPrecedente, "01001", 0, true},  // kind 7 already there
        {GenereScadenza::SaldoPrecedente, "01002", 0, false}, // only the tenant's kind 8
        {GenereScadenza::SaldoPrecedente, "01003", 0, false}, // only an absorbed kind 17
        {GenereScadenza::SaldoPrecedente, "01002", 1, true},  // the tenant's kind 8
        {GenereScadenza::Manuale, "01001", 0, false},
    };
    const QString domanda =
        "Risulta già registrato il saldo della precedente gestione. Registrare lo stesso?";
    for (const auto& c : casi) {
        DatiScadenzaManuale d = dati_validi(cond);
        d.genere = c.genere;
        d.unita = c.unita;
        d.riga = c.riga;
        d.persona = c.riga == 0 ? cond.rossi : cond.bianchi;
        // "NO" first: nothing is written.
        cond.utente.messaggi.clear();
        cond.utente.risposte = {7};
        // Counted again for each case, because the earlier ones have added dues of their own.
        const std::int64_t prima = scadenze();
        const EsitoScadenzaManuale esito = registra_scadenza_manuale(d);
        if (c.domanda) {
            EXPECT_EQ(esito, EsitoScadenzaManuale::NonConfermata) << c.unita.toStdString();
            ASSERT_EQ(cond.utente.messaggi.size(), 1u);
            EXPECT_EQ(cond.utente.messaggi[0].testo, domanda);
            EXPECT_EQ(cond.utente.messaggi[0].stile, 292);
            EXPECT_EQ(cond.utente.messaggi[0].titolo, "Attenzione");
            EXPECT_EQ(scadenze(), prima);
            // "SI": a second balance of the same kind.
            cond.utente.risposte = {6};
            QString chiave;
            // The same data go in again: the refusal wrote nothing, so this is the first record
            // that the case adds.
            ASSERT_EQ(registra_scadenza_manuale(d, &chiave), EsitoScadenzaManuale::Registrata);
            EXPECT_EQ(cond.leggi_scadenza(chiave).tipo,
                      c.riga == 0 ? TIPO_SALDO_PREC_PROPRIETARIO : TIPO_SALDO_PREC_INQUILINO);
        } else {
            EXPECT_EQ(esito, EsitoScadenzaManuale::Registrata) << c.unita.toStdString();
            EXPECT_TRUE(cond.utente.messaggi.empty()) << c.unita.toStdString();
            EXPECT_EQ(scadenze(), prima + 1);
        }
        // Where no question was asked, the prepared "NO" is still waiting; it must not answer a
        // question of the next case.
        cond.utente.risposte.clear();
    }
}

// After a takeover the manual window offers both owners: the new one in Label2, the outgoing one
// in Label20 with his code in Label60. A choice with nobody behind it is disabled, as Option2 is
// here with no tenant in Label4.
TEST(ScadenzeManuali, PersoneOfferteDopoUnSubentro) {
    ScadenzarioProva cond;
    REGSCAD2 regscad2;
    Finestra f{&regscad2};
    f.scegli_unita("01003");
    EXPECT_EQ(f.etichetta("Label2"), "VERDI LUCA");
    EXPECT_EQ(f.etichetta("Label20"), "ROSSI MARIO");
    EXPECT_EQ(f.etichetta("Label60"), cond.rossi);
    EXPECT_EQ(f.etichetta("Label4"), "");
    EXPECT_TRUE(f.opzione(1)->isChecked());
    EXPECT_FALSE(f.opzione(2)->isEnabled());
    EXPECT_TRUE(f.opzione(3)->isEnabled());
    EXPECT_FALSE(f.opzione(4)->isEnabled());

    // The outgoing owner keeps role 1: only the code tells him apart.
    f.data()->setText("20/07/2024");
    f.descrizione()->setText("Conguaglio riscaldamento");
    f.opzione(3)->setChecked(true);
    f.importo()->setText("45,00");
    f.registra();
    // The window hands back no key, so it is rebuilt from the counter, which holds the last number
    // used.
    const Scadenza s = cond.leggi_scadenza(chiave_progressivo("sd", valore_contatore("sd")));
    EXPECT_EQ(s.persona, cond.rossi);
    EXPECT_EQ(s.ruolo, RUOLO_PROPRIETARIO);
    EXPECT_EQ(s.tipo, TIPO_SCADENZA_MANUALE);
    EXPECT_EQ(s.dare, 45);
    // The outgoing names stay until another unit is chosen.
    EXPECT_EQ(f.etichetta("Label20"), "ROSSI MARIO");

    // The balance window ignores takeovers: the unit's owner, the outgoing one.
    REGSCAD regscad;
    Finestra g{&regscad};
    g.scegli_unita("01003");
    EXPECT_EQ(g.etichetta("Label2"), "ROSSI MARIO");
    EXPECT_FALSE(g.opzione(2)->isEnabled());
    // Moving to a unit with a tenant must enable the choice again, so the state left by 01003 does
    // not stick.
    g.scegli_unita("01002");
    EXPECT_EQ(g.etichetta("Label4"), "BIANCHI ANNA");
    EXPECT_TRUE(g.opzione(2)->isEnabled());
}

TEST(ScadenzeManuali, UnProprietarioNonPiuRegistratoNonRiceveScadenze) {
    ScadenzarioProva cond;
    Unita u = cond.leggi_unita("01001");
    // Points the unit at a code that no person has. The record is changed before the window reads
    // the unit, so the lookup fails as soon as the unit is chosen.
    u.proprietario = "00099";
    cond.scrivi_unita("01001", u);
    REGSCAD2 regscad2;
    Finestra f{&regscad2};
    f.scegli_unita("01001");
    EXPECT_EQ(cond.utente.testi(), QStringList{"Il nominativo non risulta più registrato"});
    EXPECT_EQ(f.etichetta("Label2"), "");
    f.data()->setText("20/07/2024");
    f.descrizione()->setText("Spese");
    f.importo()->setText("10,00");
    const std::int64_t prima = scadenze();
    f.registra();
    // One message came from choosing the unit and a second from trying to register it.
    EXPECT_EQ(cond.utente.testi().size(), 2);
    EXPECT_EQ(cond.utente.testi().last(), "Il nominativo non risulta più registrato");
    EXPECT_EQ(scadenze(), prima);
    // The fields stay for another try.
    EXPECT_EQ(f.descrizione()->text(), "Spese");

    // A text typed into the list that names no unit is no unit.
    f.scegli_unita("01002");
    // setEditText changes the text but leaves the current index on 01002. If the window went by
    // the index alone, it would register a due for that unit. The other fields are still filled
    // in, so the unit is the check that fails.
    f.unita()->setEditText("Cantina");
    f.registra();
    EXPECT_EQ(cond.utente.testi().last(), "Non è stato inserito l'immobile");
    EXPECT_EQ(scadenze(), prima);
}

TEST(ScadenzeManuali, ChiaveOccupataUnaSecondaVoltaOltreMille) {
    ScadenzarioProva cond;
    // Another workstation left the counter behind the keys it used.
    imposta_contatore("sd", 0);
    QString chiave;
    ASSERT_EQ(registra_scadenza_manuale(dati_validi(cond), &chiave), EsitoScadenzaManuale::Registrata);
    // From 0 the next number would be 1, but 00000001 already holds an instalment. The entry lands
    // on 1001 and the counter follows it there, while the old record keeps its description.
    EXPECT_EQ(chiave, "00001001");
    EXPECT_EQ(valore_contatore("sd"), 1001);
    EXPECT_EQ(cond.leggi_scadenza(chiave).descrizione, "Rimborso spese");
    EXPECT_EQ(cond.leggi_scadenza("00000001").descrizione, "Rata 31/01/2024");
    EXPECT_TRUE(cond.utente.messaggi.empty());
}

TEST(ScadenzeManuali, UnaScritturaFallitaNonLasciaNullaEIlCampiRestano) {
    ScadenzarioProva cond;
    REGSCAD2 regscad2;
    Finestra f{&regscad2};
    f.data()->setText("20/07/2024");
    f.descrizione()->setText("Spese");
    f.scegli_unita("01001");
    f.importo()->setText("10,00");
    const std::int64_t prima = scadenze();
    const std::int32_t contatore = valore_contatore("sd");
    // The fields are filled in once, before the loop. The second round can use them only because
    // the first failure left them in place.
    for (int n = 1; n <= 2; ++n) {
        cond.utente.messaggi.clear();
        // The counter's write, then the entry's.
        vmx::VmxGuastoScrittura(n, vmx::VMX_ERRORE_DISCO);
        f.registra();
        // Disarmed before the checks, so that the fault can hit only the writes of the
        // registration.
        vmx::VmxGuastoScrittura(0, 0);
        ASSERT_FALSE(cond.utente.messaggi.empty()) << n;
        EXPECT_EQ(cond.utente.messaggi.back().titolo, "Errore durante operazione sugli archivi") << n;
        EXPECT_EQ(scadenze(), prima) << n;
        // In the second round the counter has already been written when the entry fails. Finding
        // the old value shows that both writes are undone together.
        EXPECT_EQ(valore_contatore("sd"), contatore) << n;
        EXPECT_EQ(f.descrizione()->text(), "Spese") << n;
        EXPECT_EQ(f.etichetta("Label2"), "ROSSI MARIO") << n;
    }
}

// The offered units come from the buildings' counts, three and one, less the position that has no
// record. Keys keep their building and position, so 01003 is not renumbered when 01002 goes.
TEST(ScadenzeManuali, LaListaDelleUnitaEsistentiConGliEdifici) {
    ScadenzarioProva cond(DatiScadenzarioProva{
        {supercondominio({{"Torre Nord", 3}, {"Torre Sud", 1}}), {"Ordinarie"}, {}, false, {}}, false});
    // A position the buildings count whose unit has no record is not offered.
    ASSERT_TRUE(elimina_record(nome_file_gestione("edi"), "01002"));
    REGSCAD2 regscad2;
    Finestra f{&regscad2};
    EXPECT_EQ(voci_di(controllo<QComboBox>(&regscad2, "Combo100")), (QStringList{"01001", "01003", "02001"}));
    EXPECT_EQ(f.unita()->itemText(0), "Torre Nord           Appartamento 1  A     1     1");
    // Row 2 is 02001, the third key above: both lists skip the missing unit and stay in step.
    EXPECT_EQ(f.unita()->itemText(2), "Torre Sud            Appartamento 1  A     1     1");
    // The heading uses the same column widths as the rows: the unit starts after 21 characters and
    // the staircase after 37. A change to one must be made in the other.
    EXPECT_EQ(f.etichetta("Label13"), "Edificio             Unità           Scala Piano Interno");
}
