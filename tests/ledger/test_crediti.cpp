// Netting the previous year's credits into the first instalments.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "RAGSCAD1.h"
#include "aiuti_scadenzario.h"
#include "azione.h"
#include "contesto.h"
#include "crediti_precedenti.h"
#include "date.h"
#include "scadenzario_prova.h"

namespace test_crediti {

// A condominium of `n` units, each with a person of its own, and an empty ledger.
DatiScadenzarioProva senza_scadenze(int n) {
    DatiScadenzarioProva d;
    d.tabelle = senza_tabelle(condominio_semplice(n));
    // The fixture then adds no dues of its own, so a report read whole names only the credits the
    // test has written.
    d.scadenze = false;
    return d;
}

// The last three fields are record keys, not amounts: the tests use them to read the records back,
// or to find them gone, after the run.
struct Riga {
    QString persona, credito, prima, seconda;
};

// A credit C of the previous year with the first two instalments D1 and D2 of its person and unit.
Riga riga_crediti(ScadenzarioProva& c, int n, double credito, double d1, double d2) {
    Riga r;
    // n must be a single digit: 3 gives the unit "01003", while 10 would give the six characters
    // "010010".
    const QString unita = QString("0100%1").arg(n);
    r.persona = c.persona(QString("CONDOMINO %1").arg(n));
    // The two amounts are debit, then credit: the balance has 0 and the credit, while the
    // instalments below pass a debit alone.
    r.credito = c.scadenza(unita, r.persona, "20240101", TIPO_SALDO_PREC_PROPRIETARIO, RUOLO_PROPRIETARIO, 0,
                           credito, "Saldo precedente gestione");
    // The dates of the two instalments are the ones the tests pass as 31/01/2024 and 30/04/2024;
    // an instalment on another date would not be found.
    r.prima = c.scadenza(unita, r.persona, "20240131", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, d1);
    r.seconda = c.scadenza(unita, r.persona, "20240430", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, d2);
    return r;
}

// `resto` brings its own leading space, and the line break is added here, because the report is
// compared character by character.
QString prima(const QString& nome, const QString& resto) {
    return "La prima rata del bilancio preventivo del condomino: " + nome + resto + "\n";
}
QString seconda(const QString& nome, const QString& resto) {
    return "La seconda rata del bilancio preventivo del condomino: " + nome + resto + "\n";
}
// Closes the paragraph of each credit whose instalment was found; the line for an instalment not
// found is followed by none.
const QString separatore = "  \n";
const QString nuova = "Rata con credito";

} // namespace test_crediti

using namespace test_crediti;

// Runs one credit through each relation it can have to its instalments, then runs again on what
// the first pass left behind.
TEST(CreditiPrecedenti, LaTabellaDeiCasiEUnaSecondaPassata) {
    ScadenzarioProva cond(senza_scadenze(8));
    // The digit in each variable's name is its case, not its person. With two instalments of 300,
    // a credit of 100.50 is below the first, 300 equals it, 450 lies between the first and the sum
    // of 600, 600 equals the sum and 700 exceeds it.
    const Riga r3 = riga_crediti(cond, 1, 100.50, 300, 300);
    const Riga r2 = riga_crediti(cond, 2, 300, 300, 300);
    const Riga r7 = riga_crediti(cond, 3, 450, 300, 300);
    const Riga r6 = riga_crediti(cond, 4, 600, 300, 300);
    const Riga r5 = riga_crediti(cond, 5, 700, 300, 300);
    // An owner's credit and an instalment of the incoming owner: the roles differ.
    const QString p1 = cond.persona("CONDOMINO 6");
    const QString c1 =
        cond.scadenza("01006", p1, "20240101", TIPO_SALDO_PREC_PROPRIETARIO, RUOLO_PROPRIETARIO, 0, 50);
    // Person, unit and date all match the credit of 50, so the role alone keeps this instalment
    // from going down to 250.
    const QString i1 =
        cond.scadenza("01006", p1, "20240131", TIPO_RATA_PREVENTIVO, RUOLO_NUOVO_PROPRIETARIO, 300);

    // Starts with a text so that the full comparison below also proves that the run replaces the
    // content of the box rather than adding to it.
    QString box = "testo di prima";
    ASSERT_EQ(assorbi_crediti_precedenti("31/01/2024", "30/04/2024", nuova, box),
              EsitoAssorbimento::Eseguito);
    const QString atteso =
        prima("CONDOMINO 1", " è stata aggiornata detraendo il credito precedente.") + separatore +
        prima("CONDOMINO 2", " è uguale al credito precedente: la rata è stata annullata.") + separatore +
        prima("CONDOMINO 3",
              " è stata annullata (il credito precedente è maggiore della prima rata ed inferiore alla "
              "prima più la seconda rata).") +
        seconda("CONDOMINO 3",
                " è stata aggiornata (il credito precedente è maggiore della prima rata ed inferiore "
                "alla prima più la seconda rata).") +
        separatore +
        prima("CONDOMINO 4",
              " è stata annullata (il credito precedente è uguale alla prima più la seconda rata).") +
        seconda("CONDOMINO 4",
                " è stata annullata (il credito precedente è uguale alla prima più la seconda rata).") +
        separatore +
        "Il credito precedente del condomino: CONDOMINO 5 risulta maggiore della prima rata più la seconda "
        "rata del "
        "preventivo: l'operazione deve essere fatta manualmente.\n" +
        separatore + "Non è stata trovata la rata del bilancio preventivo del condomino: CONDOMINO 6.\n" +
        "Operazione terminata\n";
    EXPECT_EQ(box.toStdString(), atteso.toStdString());
    // Only the last message is looked at, since the request for confirmation comes before it.
    ASSERT_EQ(cond.utente.testi().last(), "Operazione terminata");
    EXPECT_EQ(cond.utente.messaggi.back().stile, 64);

    const QString sd = nome_file_gestione("sd");
    // Case 3: the first reduced, with the new description; everything else kept.
    Scadenza s = cond.leggi_scadenza(r3.prima);
    // 300 - 100.50 = 199.50. These amounts are exact in binary, so the doubles can be compared for
    // equality.
    EXPECT_EQ(s.dare, 199.5);
    EXPECT_EQ(s.descrizione, nuova);
    EXPECT_EQ(s.data, "20240131");
    EXPECT_EQ(s.persona, r3.persona);
    // The first instalment has used up the whole credit, so the second keeps its amount.
    EXPECT_EQ(cond.leggi_scadenza(r3.seconda).dare, 300);
    // An absorbed credit is not deleted and keeps its amount: its kind goes from 7 to 17, and this
    // is what hides it from a later run.
    EXPECT_EQ(cond.leggi_scadenza(r3.credito).tipo, 17);
    EXPECT_EQ(cond.leggi_scadenza(r3.credito).avere, 100.5);
    // Case 2.
    EXPECT_FALSE(esiste_record(sd, r2.prima));
    EXPECT_TRUE(esiste_record(sd, r2.seconda));
    EXPECT_EQ(cond.leggi_scadenza(r2.credito).tipo, 17);
    // Case 7.
    EXPECT_FALSE(esiste_record(sd, r7.prima));
    // The first instalment takes 300 of the 450 and is deleted; the remaining 150 comes off the
    // second, 300 - 150 = 150.
    EXPECT_EQ(cond.leggi_scadenza(r7.seconda).dare, 150);
    EXPECT_EQ(cond.leggi_scadenza(r7.seconda).descrizione, nuova);
    EXPECT_EQ(cond.leggi_scadenza(r7.credito).tipo, 17);
    // Case 6.
    EXPECT_FALSE(esiste_record(sd, r6.prima));
    // 600 covers both instalments exactly, and one reduced to zero is deleted rather than kept.
    EXPECT_FALSE(esiste_record(sd, r6.seconda));
    EXPECT_EQ(cond.leggi_scadenza(r6.credito).tipo, 17);
    // Case 5, and case 1: untouched.
    EXPECT_EQ(cond.leggi_scadenza(r5.prima).dare, 300);
    // 700 is more than the 600 of both instalments, so nothing is written; the kind stays 7 and
    // the second run meets this credit again.
    EXPECT_EQ(cond.leggi_scadenza(r5.credito).tipo, 7);
    EXPECT_EQ(cond.leggi_scadenza(i1).dare, 300);
    EXPECT_EQ(cond.leggi_scadenza(c1).tipo, 7);

    // A credit larger than its only instalment, and a second run without the
    // second date: the absorbed credits are not taken again.
    const Riga r4 = riga_crediti(cond, 7, 450, 300, 300);
    cond.utente.messaggi.clear();
    // The blank mask means no second date. The instalments of 30 April still exist for persons 5
    // and 7 but are not considered, so 700 and 450 are each weighed against 300 alone and both end
    // in case 4.
    ASSERT_EQ(assorbi_crediti_precedenti("31/01/2024", "__/__/____", nuova, box),
              EsitoAssorbimento::Eseguito);
    // This case speaks of "La rata", not "La prima rata", so the helper `prima` cannot build its
    // line.
    const QString caso4 =
        " risulta inferiore al credito prec. gestione e non verrà aggiornata (non esiste seconda "
        "rata preventivo)\n";
    EXPECT_EQ(box.toStdString(),
              ("La rata del bilancio preventivo del condomino: CONDOMINO 5" + caso4 + separatore +
               "Non è stata trovata la rata del bilancio preventivo del condomino: CONDOMINO 6.\n" +
               "La rata del bilancio preventivo del condomino: CONDOMINO 7" + caso4 + separatore +
               "Operazione terminata\n")
                  .toStdString());
    // Case 4 only reports: the credit keeps its kind and stays available to a later run that gives
    // a second date.
    EXPECT_EQ(cond.leggi_scadenza(r4.credito).tipo, 7);
    EXPECT_EQ(cond.leggi_scadenza(r4.prima).dare, 300);
}

TEST(CreditiPrecedenti, SoloLaRataDellaStessaPersonaUnitaERuolo) {
    ScadenzarioProva cond;
    // BIANCHI's credit of 40 (tenant of 01002): the owner's instalment of the
    // unit, an extraordinary one and a settled one are on her dates too.
    const QString del_proprietario =
        cond.scadenza("01002", cond.bianchi, "20240131", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 500);
    // Here the role is right and only the kind of instalment differs, the opposite of the entry
    // above.
    const QString straordinaria =
        cond.scadenza("01002", cond.bianchi, "20240131", TIPO_RATA_STRAORDINARIO, RUOLO_INQUILINO, 500);
    // Read back, marked as settled and written under its own key, so that nothing else about the
    // instalment changes.
    Scadenza pagata = cond.leggi_scadenza(cond.k.rata_bianchi_1);
    pagata.saldata = 1;
    cond.scrivi_scadenza(pagata, cond.k.rata_bianchi_1);
    // A debit balance is never a credit to absorb.
    QString box;
    ASSERT_EQ(assorbi_crediti_precedenti("31/01/2024", "30/04/2024", nuova, box),
              EsitoAssorbimento::Eseguito);
    // The credit of 40 brings it from 120 to 80.
    EXPECT_EQ(cond.leggi_scadenza(cond.k.rata_bianchi_1).dare, 80); // settled, reduced all the same
    EXPECT_EQ(cond.leggi_scadenza(del_proprietario).dare, 500);
    EXPECT_EQ(cond.leggi_scadenza(straordinaria).dare, 500);
    // A tenant's credit goes from 8 to 18, as an owner's goes from 7 to 17.
    EXPECT_EQ(cond.leggi_scadenza(cond.k.credito_bianchi).tipo, 18);
    // This balance has the same kind as an owner's credit, so the kind alone does not make an
    // entry a credit to absorb.
    EXPECT_EQ(cond.leggi_scadenza(cond.k.saldo_rossi).tipo, 7);
    EXPECT_EQ(cond.leggi_scadenza(cond.k.assorbito).tipo, 17);
    // A single paragraph in the whole report: neither the debit balance nor the credit already
    // absorbed was taken up.
    EXPECT_EQ(box, prima("BIANCHI ANNA", " è stata aggiornata detraendo il credito precedente.") +
                       separatore + "Operazione terminata\n");
}

// With one date for both instalments, the search for the second must pass over the record already
// taken as the first. The credit of 450 deletes `a` for 300 and leaves 150 to take off `b`, 300 -
// 150 = 150; were `a` found twice, `b` would keep its 300.
TEST(CreditiPrecedenti, DateUgualiVoglionoDueRateDiverse) {
    ScadenzarioProva cond(senza_scadenze(1));
    const QString p = cond.persona("UNICO");
    const QString c =
        cond.scadenza("01001", p, "20240101", TIPO_SALDO_PREC_PROPRIETARIO, RUOLO_PROPRIETARIO, 0, 450);
    const QString a = cond.scadenza("01001", p, "20240131", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 300);
    const QString b = cond.scadenza("01001", p, "20240131", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 300);
    QString box;
    ASSERT_EQ(assorbi_crediti_precedenti("31/01/2024", "31/01/2024", nuova, box),
              EsitoAssorbimento::Eseguito);
    EXPECT_FALSE(esiste_record(nome_file_gestione("sd"), a));
    EXPECT_EQ(cond.leggi_scadenza(b).dare, 150);
    EXPECT_EQ(cond.leggi_scadenza(c).tipo, 17);
}

TEST(CreditiPrecedenti, RifiutiERinunce) {
    ScadenzarioProva cond;
    // Each row gives the input, the outcome that names the field at fault, and the only message
    // expected.
    struct CasoRifiutoCrediti {
        const char* prima;
        const char* seconda;
        const char* descrizione;
        EsitoAssorbimento esito;
        const char* messaggio;
    } casi[] = {
        {"__/__/____", "__/__/____", "x", EsitoAssorbimento::PrimaData, "La data inserita non è valida"},
        {"31/01/2023", "__/__/____", "x", EsitoAssorbimento::PrimaData,
         "La data inserita non è compresa nel periodo di gestione del condominio"},
        {"31/01/2024", "31/02/2024", "x", EsitoAssorbimento::SecondaData, "La data inserita non è valida"},
        {"30/04/2024", "31/01/2024", "x", EsitoAssorbimento::OrdineDate,
         "La data della prima rata è minore della data della seconda rata"},
        {"31/01/2024", "__/__/____", "", EsitoAssorbimento::Descrizione,
         "Non è stata inserita la descrizione"},
    };
    for (const auto& c : casi) {
        cond.utente.messaggi.clear();
        // Refused input must leave the box alone, whereas a run that goes ahead replaces its text.
        QString box = "invariato";
        EXPECT_EQ(assorbi_crediti_precedenti(c.prima, c.seconda, c.descrizione, box), c.esito) << c.messaggio;
        EXPECT_EQ(cond.utente.testi(), QStringList{QString::fromUtf8(c.messaggio)});
        EXPECT_EQ(box, "invariato");
    }
    // "NO" to the question: nothing changes, the box keeps its text.
    cond.utente.messaggi.clear();
    cond.utente.risposte = {7};
    QString box = "invariato";
    // These arguments pass the checks, so the outcome can only come from the answer given to the
    // question.
    EXPECT_EQ(assorbi_crediti_precedenti("31/01/2024", "30/04/2024", nuova, box),
              EsitoAssorbimento::NonConfermato);
    ASSERT_EQ(cond.utente.messaggi.size(), 1u);
    EXPECT_EQ(
        cond.utente.messaggi[0].testo,
        "Il saldo a credito della precedente gestione sarà azzerato ed inserito nella rata del bilancio "
        "preventivo indicata. Confermare l'operazione. ");
    EXPECT_EQ(cond.utente.messaggi[0].stile, 292);
    EXPECT_EQ(box, "invariato");
    // Still the tenant's open kind; absorption would have made it 18.
    EXPECT_EQ(cond.leggi_scadenza(cond.k.credito_bianchi).tipo, 8);
}

// The question is asked before the credits are looked for, so two messages are expected even
// though there is nothing to absorb.
TEST(CreditiPrecedenti, SenzaCreditiNullaDaFare) {
    ScadenzarioProva cond(senza_scadenze(1));
    QString box = "prima";
    EXPECT_EQ(assorbi_crediti_precedenti("31/01/2024", "__/__/____", nuova, box),
              EsitoAssorbimento::NessunCredito);
    // The box is rewritten in this case too, and its closing line appears there without a message
    // of its own.
    EXPECT_EQ(box, "Non risulta nessun saldo a credito della precedente gestione\nOperazione terminata\n");
    EXPECT_EQ(
        cond.utente.testi(),
        (QStringList{"Il saldo a credito della precedente gestione sarà azzerato ed inserito nella rata del "
                     "bilancio preventivo indicata. Confermare l'operazione. ",
                     "Non risulta nessun saldo a credito della precedente gestione"}));
    EXPECT_EQ(cond.utente.messaggi[1].titolo, "Attenzione");
}

TEST(CreditiPrecedenti, UnaScritturaFallitaAnnullaTuttaLaPassata) {
    ScadenzarioProva cond(senza_scadenze(3));
    // Both credits are below their first instalment, and such a credit takes two writes: the
    // reduced instalment and the credit's new kind.
    const Riga a = riga_crediti(cond, 1, 100, 300, 300);
    const Riga b = riga_crediti(cond, 2, 100, 300, 300);
    // The first credit's two writes land, the second's first fails.
    vmx::VmxGuastoScrittura(3, vmx::VMX_ERRORE_DISCO);
    QString box;
    EXPECT_EQ(assorbi_crediti_precedenti("31/01/2024", "30/04/2024", nuova, box), EsitoAssorbimento::Fallito);
    // The fault is set by a free function, not through the fixture, so it is cleared at once,
    // before it can reach other writes.
    vmx::VmxGuastoScrittura(0, 0);
    // The first credit had already brought this instalment to 200; reading 300 shows that its
    // writes were undone with the failed one, so no credit is left half absorbed.
    EXPECT_EQ(cond.leggi_scadenza(a.prima).dare, 300);
    EXPECT_EQ(cond.leggi_scadenza(a.credito).tipo, 7);
    EXPECT_EQ(cond.leggi_scadenza(b.credito).tipo, 7);
    EXPECT_EQ(box, "");
    EXPECT_FALSE(cond.utente.testi().contains("Operazione terminata"));
    EXPECT_EQ(cond.utente.messaggi.back().titolo, "Errore durante operazione sugli archivi");
}

// Guards against a limit on how many credits one run collects: the entry past the ten thousandth
// must be handled like the others.
TEST(CreditiPrecedenti, OltreDiecimilaCreditiSonoPresiTutti) {
    ScadenzarioProva cond(senza_scadenze(1));
    const QString p = cond.persona("UNICO");
    {
        // Written straight in one action: 10,000 credits without an instalment, then one with.
        vmx::Handle h = 0;
        ASSERT_EQ(VmxOpen(nome_file_gestione("sd"), 0, 3, h, password_archivi), 0);
        // One action spans all the puts and is concluded while the handle is still open.
        AzioneAtomica azione;
        Scadenza s;
        s.persona = p;
        s.unita = "01001";
        s.data = s.data_riferimento = "20240101";
        // The two joined fields are filled by hand because the record goes straight to VmxPut; the
        // unit's one becomes "0100120240101". They must agree with the unit, person and date set
        // above.
        s.persona_data = p + s.data;
        s.unita_data = s.unita + s.data;
        s.tipo = TIPO_SALDO_PREC_PROPRIETARIO;
        s.ruolo = RUOLO_PROPRIETARIO;
        s.avere = 1;
        for (int i = 1; i <= 10001; ++i) {
            if (i == 10001) s.avere = 300;
            // Keys are padded to eight digits, from 00000001 to 00010001, so their order as text
            // is also their order as numbers.
            VmxPut(h, QString("%1").arg(i, 8, 10, QChar('0')), s, 1);
        }
        EXPECT_TRUE(azione.concludi());
        VmxClose(h);
    }
    // The instalment of 1 of the credits' person and unit.
    Scadenza rata;
    rata.persona = p;
    rata.unita = "01001";
    rata.data = rata.data_riferimento = "20240131";
    rata.tipo = TIPO_RATA_PREVENTIVO;
    rata.ruolo = RUOLO_PROPRIETARIO;
    rata.dare = 1;
    // A key above the last credit's 00010001, so the instalment overwrites none of them.
    const QString chiave_rata = cond.scrivi_scadenza(rata, "00020000");
    QString box;
    ASSERT_EQ(assorbi_crediti_precedenti("31/01/2024", "__/__/____", nuova, box),
              EsitoAssorbimento::Eseguito);
    // The first credit of 1 absorbs the instalment of 1 (case 2); the other
    // 10,000, the last beyond the ten thousandth, are each reported (case 1).
    EXPECT_FALSE(esiste_record(nome_file_gestione("sd"), chiave_rata));
    EXPECT_EQ(cond.leggi_scadenza("00000001").tipo, 17);
    // 10,001 credits less the one absorbed; a run that stopped at the ten thousandth would report
    // 9,999.
    EXPECT_EQ(box.count("Non è stata trovata la rata"), 10000);
}

TEST(CreditiPrecedenti, LaFinestra) {
    ScadenzarioProva cond;
    RAGSCAD1 w;
    auto* data1 = controllo<QLineEdit>(&w, "text1");
    EXPECT_EQ(data1->displayText(), "__/__/____");
    EXPECT_EQ(controllo<QLineEdit>(&w, "text1BIS")->displayText(), "__/__/____");
    // Entering the first date empty puts the mask with the current year in it;
    // entering it with a date keeps the date.
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    // sendEvent delivers at once and does not take ownership, so the field can be read on the next
    // line and the same event on the stack can be sent again.
    QApplication::sendEvent(data1, &entra);
    EXPECT_EQ(data1->displayText(), maschera_anno());
    data1->setText("31/01/2024");
    QApplication::sendEvent(data1, &entra);
    EXPECT_EQ(data1->displayText(), "31/01/2024");
    // The second date keeps its blank mask, so the click starts a run with the first instalment
    // only.
    controllo<QLineEdit>(&w, "text2")->setText(nuova);
    controllo<QPushButton>(&w, "command1")->click();
    EXPECT_EQ(controllo<QPlainTextEdit>(&w, "Text3")->toPlainText(),
              prima("BIANCHI ANNA", " è stata aggiornata detraendo il credito precedente.") + separatore +
                  "Operazione terminata\n");
    // The amount is read from the archive, not from the window: 120 less the credit of 40, the
    // same result as calling the procedure directly.
    EXPECT_EQ(cond.leggi_scadenza(cond.k.rata_bianchi_1).dare, 80);
}
