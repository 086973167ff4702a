/*
 * Checks the functions that register incomes and advances without any window, by reading back the
 * records, counters and balances they leave. An income settles an open due and adds a payment, a
 * cash movement, a journal movement and, when an account is given, an account movement, all linked
 * by their keys. The tests then cover the lookup by reference, the refusals, failures half-way,
 * cancelling and the payment of several dues together. State is read before each operation and
 * compared after it, so a refused or failed one must leave it as it was.
 */
#include <gtest/gtest.h>

#include "annullamento_registrazioni.h"
#include "incassi.h"
#include "incassi_prova.h"

namespace test_incassi_cpp {

// Builds the requests used by the tests, all dated 20/08/2024 so that the stored date is always
// "20240820".
class IncassiTest : public incassi_prova::IncassiProva {
protected:
    // Leaves the kind and amount at their defaults: a full income takes its amount from the due
    // itself. An empty account means cash only.
    static Incasso incasso(const QString& chiave, const QString& conto = {}) {
        Incasso in;
        in.chiave = chiave;
        in.data = "20/08/2024";
        in.descrizione = "Incasso ROSSI MARIO";
        in.conto = conto;
        return in;
    }
    // Starts from a full income and sets what makes it an advance: its kind and an amount of its
    // own, which is not read from the due.
    static Incasso acconto(const QString& chiave, double importo) {
        Incasso in = incasso(chiave);
        in.tipo = MOV_INCASSO_ACCONTO;
        in.importo = importo;
        in.descrizione = "Acconto rata";
        return in;
    }
};

// Every record of an income, field by field, with and without an account.
TEST_F(IncassiTest, RecordDiUnIncasso) {
    for (const bool banca : {false, true}) {
        SCOPED_TRACE(banca ? "con conto" : "solo cassa");
        // Each pass pays a different instalment, because the one paid in the first pass is no
        // longer open in the second.
        const QString dovuta = banca ? cond.k.rata_verdi_1 : cond.k.rata_rossi_3;
        const Scadenza prima = scadenza(dovuta);
        // The counters hold the last number used, so the keys expected below are built from each
        // value plus one.
        const auto sd = valore_contatore("sd"), mca = valore_contatore("mca"), mcc = valore_contatore("mcc"),
                   mc = valore_contatore("mc");
        const double cassa = saldo_cassa(), conto = saldo_conto();

        const RisultatoIncasso r = registra_incasso(incasso(dovuta, banca ? "00301" : ""));
        ASSERT_EQ(r.esito, EsitoIncasso::Registrato);
        EXPECT_TRUE(u.messaggi.empty());
        EXPECT_EQ(r.importo, prima.dare);
        EXPECT_EQ(r.pagamento, chiave_progressivo("sd", sd + 1));
        EXPECT_EQ(r.cassa, chiave_progressivo("mca", mca + 1));
        // With no account there is no account movement: its key is empty and, as checked below,
        // its counter does not move.
        EXPECT_EQ(r.banca, banca ? chiave_progressivo("mcc", mcc + 1) : "");
        EXPECT_EQ(r.movimento, chiave_progressivo("mc", mc + 1));
        EXPECT_EQ(valore_contatore("mcc"), mcc + (banca ? 1 : 0));

        // Starts from the due as it was and changes only the settled flag, so any other field
        // touched by the income fails the comparison.
        Scadenza saldata = prima;
        saldata.saldata = 1;
        EXPECT_EQ(scadenza(dovuta), saldata);

        // The payment expected, filled field by field. Fields not set here keep their defaults, so
        // a value written in one of them by mistake is caught as well.
        Scadenza p;
        p.data = "20240820";
        p.persona = prima.persona;
        // Person and date joined in one text, so that a person's entries sort by date; the unit
        // has the same pair below.
        p.persona_data = prima.persona + "20240820";
        p.unita = prima.unita;
        p.unita_data = prima.unita + "20240820";
        p.descrizione = prima.descrizione;
        p.tipo = TIPO_PAGAMENTO;
        p.ruolo = prima.ruolo;
        // What the due holds in dare, the payment holds in avere.
        p.avere = prima.dare;
        p.data_pagamento = "20240820";
        p.saldata = 1;
        // The link from the payment back to the due it settles.
        p.riferimento = dovuta;
        EXPECT_EQ(scadenza(r.pagamento), p);

        Movimento m;
        m.data = "20240820";
        m.voce_data = "20240820";
        m.persona = prima.persona;
        m.unita = prima.unita;
        m.descrizione = "Incasso ROSSI MARIO";
        m.tipo = MOV_INCASSO;
        m.lato = prima.ruolo;
        m.dare = prima.dare;
        // The journal movement holds the keys of the payment, the account movement and the cash
        // movement, so the whole income can be reached from it.
        m.scadenza = r.pagamento;
        m.movimento_conto = r.banca;
        m.movimento_cassa = r.cassa;
        EXPECT_EQ(record_di<Movimento>(nome_file_gestione("mc"), r.movimento), m);

        const auto mv = record_di<MovimentoCassa>(nome_file_gestione("mca"), r.cassa);
        EXPECT_EQ(mv.data, "20240820");
        EXPECT_EQ(mv.descrizione, "Incasso ROSSI MARIO");
        EXPECT_EQ(mv.dare, prima.dare);
        EXPECT_EQ(mv.avere, 0);
        EXPECT_DOUBLE_EQ(saldo_cassa(), cassa + prima.dare);
        EXPECT_DOUBLE_EQ(saldo_conto(), conto + (banca ? prima.dare : 0));
        if (banca) {
            const auto mb = record_di<MovimentoConto>(nome_file_gestione("mcc"), r.banca);
            EXPECT_EQ(mb.conto, "00301");
            // The account "00301" followed by the date "20240820".
            EXPECT_EQ(mb.conto_data, "0030120240820");
            EXPECT_EQ(mb.dare, prima.dare);
            EXPECT_EQ(mb.descrizione, "Incasso ROSSI MARIO");
        }
    }
}

// The lookup by reference: what is accepted, what is met as unknown, what is settled.
TEST_F(IncassiTest, CercaRiferimento) {
    // Pays an instalment first, to have the key of a real payment to look up among the cases.
    const QString pagato = registra_incasso(incasso(cond.k.rata_rossi_3)).pagamento;
    // A reference with its expected outcome, beeps and message. An unknown reference only beeps, a
    // settled one beeps and says so, and zero does neither.
    struct CasoRiferimento {
        const char* nome;
        QString chiave;
        EsitoRiferimento esito;
        int beep;
        QString messaggio;
    } casi[] = {
        {"zero", "00000000", EsitoRiferimento::Nessuno, 0, ""},
        {"sconosciuto", "00099999", EsitoRiferimento::NonTrovato, 1, ""},
        {"rata saldata", cond.k.rata_rossi_1, EsitoRiferimento::GiaPagata, 1, "La scadenza risulta già pagata"},
        {"pagamento", pagato, EsitoRiferimento::GiaPagata, 1, "La scadenza risulta già pagata"},
        // A payment that owes nothing is not an entry to pay, whatever its flag.
        {"pagamento senza segno", cond.k.pagamento_1, EsitoRiferimento::NonTrovato, 1, ""},
        {"credito", cond.k.credito_bianchi, EsitoRiferimento::NonTrovato, 1, ""},
        {"saldo assorbito", cond.k.assorbito, EsitoRiferimento::NonTrovato, 1, ""},
        {"rata aperta", cond.k.rata_bianchi_1, EsitoRiferimento::Trovato, 0, ""},
        {"rata con acconto", cond.k.rata_rossi_2, EsitoRiferimento::Trovato, 0, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        u.messaggi.clear();
        u.beep_suonati = 0;
        // The key is passed as a number, so "00099999" is looked up as 99999 and the function has
        // to restore the zeros.
        const Riferimento r = incassi::cerca_riferimento(c.chiave.toLongLong());
        EXPECT_EQ(r.esito, c.esito);
        EXPECT_EQ(u.beep_suonati, c.beep);
        EXPECT_EQ(u.testi(), c.messaggio.isEmpty() ? QStringList() : QStringList{c.messaggio});
    }
    const Riferimento r = incassi::cerca_riferimento(cond.k.rata_bianchi_1.toLongLong());
    EXPECT_EQ(r.chiave, cond.k.rata_bianchi_1);
    EXPECT_EQ(r.nominativo, "BIANCHI ANNA");
    EXPECT_EQ(r.importo, "120,00");
    // The number is padded with zeros to eight digits, the length of a key.
    EXPECT_EQ(chiave_riferimento(57), "00000057");
}

// A person or unit gone is reported and the lookup goes on, never showing another's name.
TEST_F(IncassiTest, RiferimentoSenzaPersonaNeUnita) {
    Scadenza s = scadenza(cond.k.rata_rossi_3);
    // Codes that match no registered person or unit, written into a due that otherwise stays open
    // and payable.
    s.persona = "00999";
    s.unita = "09999";
    scrivi_record(nome_file_gestione("sd"), cond.k.rata_rossi_3, s);
    // Leaves another person's name in the shared record, so that a lookup which fails without
    // clearing its result would show "ALTRO".
    rec_pp.nominativo = "ALTRO";
    const Riferimento r = incassi::cerca_riferimento(cond.k.rata_rossi_3.toLongLong());
    EXPECT_EQ(r.esito, EsitoRiferimento::Trovato);
    EXPECT_EQ(r.nominativo, "");
    EXPECT_EQ(r.unita, "");
    // The person is looked up before the unit, so the messages come in that order, and the first
    // does not stop the second.
    EXPECT_EQ(u.testi(), (QStringList{"Il nominativo non risulta più registrato",
                                      "Non è stato trovato il riferimento all'unità immobiliare"}));
}

// The journal key already taken: the movement lands 1000 past it and the counter follows.
TEST_F(IncassiTest, ChiaveGiornaleOccupata) {
    const auto mc = valore_contatore("mc");
    // Puts an empty movement under the very key the next income would take.
    scrivi_record(nome_file_gestione("mc"), chiave_progressivo("mc", mc + 1), Movimento{});
    const RisultatoIncasso r = registra_incasso(incasso(cond.k.rata_rossi_3));
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato);
    // The first key tried is mc + 1 and the jump adds 1000. With a counter at 7, key 8 is taken
    // and the movement goes to 1008.
    EXPECT_EQ(r.movimento, chiave_progressivo("mc", mc + 1001));
    EXPECT_EQ(valore_contatore("mc"), mc + 1001);
    // Confirms that the movement at the new key is the one just registered, through its link to
    // the payment.
    EXPECT_EQ(record_di<Movimento>(nome_file_gestione("mc"), r.movimento).scadenza, r.pagamento);
}

// Settled meanwhile, gone, not open for an advance, or an advance below zero: nothing is written.
TEST_F(IncassiTest, ScadenzaNonPiuIncassabile) {
    // Settles the instalment that the first two cases then try to pay again.
    ASSERT_EQ(registra_incasso(incasso(cond.k.rata_rossi_3)).esito, EsitoIncasso::Registrato);
    struct CasoRifiuto {
        const char* nome;
        Incasso incasso;
        EsitoIncasso esito;
    } casi[] = {
        {"saldata", incasso(cond.k.rata_rossi_3), EsitoIncasso::GiaPagata},
        {"acconto su saldata", acconto(cond.k.rata_rossi_3, 10), EsitoIncasso::GiaPagata},
        // An entry these windows do not pay is met as no entry, not as one paid.
        {"credito", incasso(cond.k.credito_bianchi), EsitoIncasso::NonTrovata},
        {"sparita", incasso("00099999"), EsitoIncasso::NonTrovata},
        // A negative advance would be a charge posted as a receipt.
        {"acconto negativo", acconto(cond.k.rata_rossi_2, -10), EsitoIncasso::Fallito},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        u.messaggi.clear();
        // Lists of keys are compared rather than their sizes, so a record replaced by another
        // would be noticed too.
        const auto sd = chiavi("sd"), mc = chiavi("mc"), mca = chiavi("mca");
        const double cassa = saldo_cassa();
        // The counter must not move either: a refusal may not use up a number.
        const auto contatore = valore_contatore("sd");
        EXPECT_EQ(registra_incasso(c.incasso).esito, c.esito);
        // Each refusal tells the user once, whichever its reason.
        EXPECT_EQ(u.messaggi.size(), 1u);
        EXPECT_EQ(chiavi("sd"), sd);
        EXPECT_EQ(chiavi("mc"), mc);
        EXPECT_EQ(chiavi("mca"), mca);
        EXPECT_EQ(saldo_cassa(), cassa);
        EXPECT_EQ(valore_contatore("sd"), contatore);
    }
}

// A failure half-way (the cash record gone) leaves nothing: the instalment stays open.
TEST_F(IncassiTest, GuastoAMetaNonLasciaNulla) {
    // Without the cash record the balance cannot be updated, so the income fails after the due has
    // been found payable.
    ASSERT_TRUE(elimina_record(nome_file_gestione("cas"), "1"));
    const auto sd = chiavi("sd"), mc = chiavi("mc");
    // The three counters are grouped so that one comparison covers them all at the end.
    const auto contatori = std::array{valore_contatore("sd"), valore_contatore("mca"), valore_contatore("mc")};
    const RisultatoIncasso r = registra_incasso(incasso(cond.k.rata_rossi_3));
    EXPECT_EQ(r.esito, EsitoIncasso::Fallito);
    EXPECT_FALSE(u.messaggi.empty());
    EXPECT_EQ(scadenza(cond.k.rata_rossi_3).saldata, 0);
    EXPECT_EQ(chiavi("sd"), sd);
    EXPECT_EQ(chiavi("mc"), mc);
    // The numbers are back where they were, so the next income starts from the same keys. The
    // outer parentheses protect the commas inside the braces from the macro.
    EXPECT_EQ((std::array{valore_contatore("sd"), valore_contatore("mca"), valore_contatore("mc")}), contatori);
}

// Two advances leave the instalment open with its whole amount; the income then pays it all.
TEST_F(IncassiTest, DueAccontiPoiIncasso) {
    const QString k = cond.k.rata_rossi_3;
    const RisultatoIncasso a1 = registra_incasso(acconto(k, 50));
    const RisultatoIncasso a2 = registra_incasso(acconto(k, 70.5));
    ASSERT_EQ(a1.esito, EsitoIncasso::Registrato);
    ASSERT_EQ(a2.esito, EsitoIncasso::Registrato);
    // Each result is paired with its amount, so the same checks run on both advances.
    for (const auto& [a, importo] : {std::pair{a1, 50.0}, std::pair{a2, 70.5}}) {
        const Scadenza p = scadenza(a.pagamento);
        EXPECT_EQ(p.acconto, 1.0);
        EXPECT_EQ(p.avere, importo);
        // Both payments point to the same instalment; several advances may refer to one due.
        EXPECT_EQ(p.riferimento, k);
        EXPECT_EQ(p.descrizione, "Acconto rata");
        const auto m = record_di<Movimento>(nome_file_gestione("mc"), a.movimento);
        EXPECT_EQ(m.tipo, MOV_INCASSO_ACCONTO);
        EXPECT_EQ(m.dare, importo);
    }
    // The 120,50 received so far neither settles the instalment nor lowers its amount.
    EXPECT_EQ(scadenza(k).saldata, 0);
    EXPECT_EQ(scadenza(k).dare, 300);
    const double cassa = saldo_cassa();
    const RisultatoIncasso i = registra_incasso(incasso(k));
    ASSERT_EQ(i.esito, EsitoIncasso::Registrato);
    // The income is for the whole 300 and not for the 179,50 that the advances left.
    EXPECT_EQ(i.importo, 300);
    EXPECT_EQ(scadenza(k).saldata, 1);
    // The payment of a full income does not carry the mark of an advance, even when advances came
    // before it.
    EXPECT_EQ(scadenza(i.pagamento).acconto, 0);
    EXPECT_DOUBLE_EQ(saldo_cassa(), cassa + 300);
}

// Registering and cancelling an income (kind 5) or an advance (kind 6), of
// an instalment, a manual due or a previous-year balance, with or without an
// account, gives back every record and balance.
TEST_F(IncassiTest, AndataERitornoConAnnullamento) {
    // The due to pay, whether as an advance, and the account, empty for cash only. The same
    // instalment appears in two cases, which works only because the cancellation of the first
    // opens it again.
    struct CasoRitorno {
        const char* nome;
        QString chiave;
        bool acconto;
        QString conto;
    } casi[] = {
        {"rata, conto", cond.k.rata_verdi_2, false, "00301"},
        {"scadenza manuale, cassa", cond.k.manuale, false, ""},
        {"saldo precedente, conto", cond.k.saldo_rossi, false, "00301"},
        {"acconto, conto", cond.k.rata_verdi_2, true, "00301"},
        {"acconto, cassa", cond.k.rata_bianchi_1, true, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const Scadenza prima = scadenza(c.chiave);
        // All four sets of keys and both balances are read before registering, to be compared
        // after the cancellation.
        const auto sd = chiavi("sd"), mc = chiavi("mc"), mca = chiavi("mca"), mcc = chiavi("mcc");
        const double cassa = saldo_cassa(), conto = saldo_conto();
        Incasso in = c.acconto ? acconto(c.chiave, 40) : incasso(c.chiave);
        in.conto = c.conto;
        const RisultatoIncasso r = registra_incasso(in);
        ASSERT_EQ(r.esito, EsitoIncasso::Registrato);
        // Makes sure the movement has the kind under test before it is cancelled; otherwise the
        // case would prove nothing about that kind.
        ASSERT_EQ(record_di<Movimento>(nome_file_gestione("mc"), r.movimento).tipo,
                  c.acconto ? MOV_INCASSO_ACCONTO : MOV_INCASSO);
        // The journal key alone is enough to cancel: the other records are reached from the
        // movement.
        ASSERT_EQ(annulla_registrazione(r.movimento), EsitoAnnullamentoRegistrazione::Annullata);
        // The due is compared in full, so a cancelled income must clear the settled flag and leave
        // nothing else changed.
        EXPECT_EQ(scadenza(c.chiave), prima);
        EXPECT_EQ(chiavi("sd"), sd);
        EXPECT_EQ(chiavi("mc"), mc);
        EXPECT_EQ(chiavi("mca"), mca);
        EXPECT_EQ(chiavi("mcc"), mcc);
        EXPECT_DOUBLE_EQ(saldo_cassa(), cassa);
        EXPECT_DOUBLE_EQ(saldo_conto(), conto);
    }
}

// A person's payable entries, oldest first, each line ending with its key.
TEST_F(IncassiTest, ScadenzeAperteDiUnaPersona) {
    const auto righe = carica_scadenze_aperte(cond.rossi);
    QStringList chiavi_righe;
    for (const auto& r : righe) {
        chiavi_righe << r.chiave;
        // Reads the key back from the text of the line, which is how a selected line leads to its
        // due.
        EXPECT_EQ(chiave_riga_incasso(r.riga), r.chiave);
        EXPECT_TRUE(r.riga.endsWith(QString(30, ' ') + r.chiave));
    }
    // Not the settled instalment, the payments, nor the absorbed balance.
    EXPECT_EQ(chiavi_righe, (QStringList{cond.k.saldo_rossi, cond.k.manuale, cond.k.rata_rossi_2,
                                         cond.k.rata_rossi_3}));
    // The visible part takes 62 columns: 10 for the date, a space, 40 for the description and 11
    // for the amount aligned to the right.
    EXPECT_EQ(righe[1].riga.left(62), "15/03/2024 " + QString("Spese legali").leftJustified(40) + "      80,50");
    // An unknown person gives an empty list, not an error.
    EXPECT_TRUE(carica_scadenze_aperte("00999").empty());
}

// An amount too long for its column is shown whole, still ending in column 62.
TEST_F(IncassiTest, ImportoLungoIntero) {
    // The formatted amount takes 18 characters and a space before it, 19 in all, against the 11 of
    // the usual column.
    const QString k = cond.scadenza("01001", cond.rossi, "20240901", TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO,
                                    123456789012.5, 0, "Danni");
    for (const auto& r : carica_scadenze_aperte(cond.rossi)) {
        if (r.chiave != k) continue;
        // The description gives up the 8 columns needed and shrinks from 40 to 32: 11 + 32 + 19 is
        // still 62.
        EXPECT_EQ(r.riga.left(62).toStdString(),
                  ("01/09/2024 " + QString("Danni").leftJustified(32) + " 123.456.789.012,50").toStdString());
        EXPECT_EQ(chiave_riga_incasso(r.riga), k);
        // Leaves the test once the line is found and checked, so the failure after the loop is
        // reached only when it is not listed.
        return;
    }
    FAIL() << "riga mancante";
}

// Three lines with an account: three of every record, one action; a line paid
// meanwhile is skipped and named.
TEST_F(IncassiTest, IncassoDiPiuRate) {
    const QStringList scelte{cond.k.manuale, cond.k.rata_rossi_2, cond.k.rata_rossi_3};
    const auto sd = chiavi("sd").size(), mc = chiavi("mc").size(), mca = chiavi("mca").size(),
               mcc = chiavi("mcc").size();
    const double cassa = saldo_cassa(), conto = saldo_conto();
    // The name is passed with leading spaces, which must not reach the description checked below.
    const auto e = registra_incassi_selezionati(scelte, "20/08/2024", "  ROSSI MARIO", "00301");
    ASSERT_TRUE(e.registrati);
    ASSERT_EQ(e.pagati.size(), 3u);
    EXPECT_TRUE(e.saltati.empty());
    EXPECT_EQ(chiavi("sd").size(), sd + 3);
    EXPECT_EQ(chiavi("mc").size(), mc + 3);
    EXPECT_EQ(chiavi("mca").size(), mca + 3);
    EXPECT_EQ(chiavi("mcc").size(), mcc + 3);
    // 80,50 + 300,00 + 300,00, added to the cash and to the account alike.
    EXPECT_DOUBLE_EQ(saldo_cassa(), cassa + 680.5);
    EXPECT_DOUBLE_EQ(saldo_conto(), conto + 680.5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scadenza(scelte[i]).saldata, 1);
        const auto m = record_di<Movimento>(nome_file_gestione("mc"), e.pagati[std::size_t(i)].movimento);
        EXPECT_EQ(m.descrizione, "Incasso ROSSI MARIO");
        // Follows the links from the journal movement to the payment and from there to the due,
        // which must be the one chosen at that position.
        EXPECT_EQ(scadenza(m.scadenza).riferimento, scelte[i]);
    }
    // In list order: each instalment takes its numbers before the next.
    EXPECT_LT(e.pagati[0].movimento, e.pagati[1].movimento);

    u.messaggi.clear();
    // The first entry was paid just above and the second is still open. The call succeeds with one
    // paid and one skipped, so a settled line does not hold back the others.
    const auto ancora = registra_incassi_selezionati({cond.k.rata_rossi_3, cond.k.saldo_rossi}, "21/08/2024",
                                                     "ROSSI MARIO", "");
    ASSERT_TRUE(ancora.registrati);
    ASSERT_EQ(ancora.pagati.size(), 1u);
    ASSERT_EQ(ancora.saltati.size(), 1u);
    EXPECT_EQ(ancora.saltati[0].chiave, cond.k.rata_rossi_3);
    // A single message, naming the skipped entry by its key.
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_TRUE(u.messaggi[0].testo.contains(cond.k.rata_rossi_3));
}

// A failure on a later line leaves nothing of the earlier ones.
TEST_F(IncassiTest, SelezioneTuttoONiente) {
    // Removes the account that both lines are to be paid into, so the account movement cannot be
    // completed.
    ASSERT_TRUE(elimina_record(nome_file_gestione("cc"), "00301"));
    const auto sd = chiavi("sd");
    const auto e = registra_incassi_selezionati({cond.k.manuale, cond.k.rata_rossi_3}, "20/08/2024", "ROSSI",
                                                "00301");
    EXPECT_FALSE(e.registrati);
    // No payment remains for either line, and the manual due, first in the selection, is still
    // open.
    EXPECT_EQ(chiavi("sd"), sd);
    EXPECT_EQ(scadenza(cond.k.manuale).saldata, 0);
}

} // namespace test_incassi_cpp
