/*
 * Checks the closing of one year into the next: what is carried over, what is refused, and what
 * survives a run cut short. The fixture writes a small first year, opens the second from it, and
 * lets each test call consolida_gestione directly or through the CONSOL window. Results are read
 * back from the files of both years, with the messages collected by the scripted user. The crash
 * tests run the consolidation in child processes, then compare the folder with its contents before
 * and after a whole run. Several tests change process-wide values such as flag_euro,
 * codice_gestione or cartella_dati and must put them back for the tests that follow.
 */
#include <cstdio>
#include <gtest/gtest.h>

#include "CONSOL.h"
#include "campo_data.h"
#include "commit_interrotto.h"
#include "consolidamento.h"
#include "consuntivo_prova.h"
#include "date.h"
#include "gestioni.h"
#include "piano_date_rate.h"
#include "postazione_prova.h"
#include "record_prova.h"
#include "vmx_manutenzione.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>
#include <unistd.h>

using namespace consuntivo_prova;

namespace test_consolidamento_cpp {

// Makes n instalments due on the 15th of consecutive months from January 2025, so n must stay
// within 12. Passing percentages switches the plan from equal instalments to manual ones, and the
// list should then have n entries, zeros included.
PianoRateSaldo piano(std::int16_t euro, int n, bool arrotonda, std::vector<double> perc = {}) {
    PianoRateSaldo p;
    p.numero_rate = n;
    p.rate_uguali = perc.empty();
    p.percentuali = perc;
    p.arrotonda = arrotonda;
    p.euro_nuova_gestione = euro;
    p.inizio_nuova_gestione = "20250101";
    for (int i = 1; i <= n; ++i)
        p.date << QStringLiteral("15/%1/2025").arg(i, 2, 10, QChar('0'));
    return p;
}

std::vector<double> importi(const std::vector<Scadenza>& v) {
    std::vector<double> out;
    for (const auto& s : v)
        out.push_back(s.dare != 0 ? s.dare : -s.avere);
    return out;
}

// Two years of one condominium: units, journal, suppliers, cash, an account
// and a fund in the first; the second opened from it.
DatiTabelleProva dati_anno(bool lire) {
    // The currency is set on the data before ConsuntivoProva is built from it, so the first year
    // is already written in lire.
    DatiTabelleProva d = dati(2024, 2);
    if (lire) d.condominio.gestione.euro = VALUTA_LIRE;
    return d;
}

// Holds a first year with one case of each balance to carry: a debtor owner, a debtor tenant, a
// unit in credit after a change of owner, suppliers on both sides and even, cash, accounts and
// funds. The amounts are chosen so that each expected result can be worked out by hand, and tests
// of other behaviour rely on the same totals, such as 380 for the units and 1500 for the cash.
class Consolidamento : public ::testing::Test {
protected:
    explicit Consolidamento(bool lire = false) : c(dati_anno(lire)) {
        c.unita("01001", c.unita_base("01", ROSSI, BIANCHI, 600));
        Unita b = c.unita_base("01", ROSSI, {}, 400);
        // The new owner takes over on the first day of the year, so the whole charge of 400 falls
        // on VERDI while ROSSI remains as the outgoing owner with only his previous balance.
        b.subentro_proprietario = 1;
        b.nuovo_proprietario = VERDI;
        b.data_subentro_proprietario = "20240101";
        c.unita("01002", b);
        c.voce("Pulizie", 1, 50);
        // The 1000 is split on table 1, whose values are 600 and 400, so the units bear 600 and
        // 400. The item is half the owner's and half the tenant's; with no tenant in 01002 the
        // owner bears both halves.
        c.movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizie", 0, 1000);
        c.movimento(MOV_INCASSO, "", 100, 0, "01001", ROSSI, RUOLO_PROPRIETARIO);
        c.movimento(MOV_INCASSO, "", 500, 0, "01002", VERDI, RUOLO_PROPRIETARIO);
        // BIANCHI starts with a credit of 50, while ROSSI starts with a debt of 30 on the unit he
        // has left. The second one tests a balance that belongs to somebody who is no longer the
        // current owner.
        c.saldo("01001", BIANCHI, TIPO_SALDO_PREC_INQUILINO, 0, 50);
        c.saldo("01002", ROSSI, TIPO_SALDO_PREC_PROPRIETARIO, 30);
        // Suppliers: 00101 paid 300 of 1000, 00102 paid 1000 of 300, 00103 even.
        sf("00101", 300, 1000);
        sf("00102", 1000, 300);
        sf("00103", 200, 200);
        // Cash closes at 1000 brought forward + 700 in − 200 out = 1500, the opening balance
        // expected in the next year.
        MovimentoCassa m;
        m.dare = 700;
        m.avere = 200;
        scrivi_record(nome_file_gestione("mca"), "00000001", m);
        scrivi_record(nome_file_gestione("cas"), "1", Cassa{0, 1000, 0});
        ContoCorrente cc;
        cc.descrizione = "Banca Uno";
        // Closing balance of an account is the year's 250 plus the 50 brought forward, 300; the
        // fund below makes 90 + 10 = 100 the same way.
        cc.saldo = 250;
        cc.saldo_precedente = 50;
        scrivi_record(nome_file_gestione("cc"), "00060", cc);
        Fondo f;
        f.nome = "Fondo riserva";
        f.saldo = 90;
        f.saldo_precedente = 10;
        scrivi_record(nome_file_gestione("fon"), f.nome, f);
        // The order matters: the first account and fund must exist before the next year is opened,
        // and the second ones must be written after it. The objects cc and f are reused for these,
        // so the late account and fund have the same balances, 300 and 100.
        successiva = apri_gestione_successiva_prova();
        // Opened in the first year after the second was: the consolidation makes them there.
        cc.descrizione = "Banca Due";
        scrivi_record(nome_file_gestione("cc"), "00061", cc);
        f.nome = "Fondo lavori";
        scrivi_record(nome_file_gestione("fon"), f.nome, f);
    }
    // Keys follow the counter sf_, from "00000001" on, so a test that adds dues can find the last
    // ones again by counting back from it.
    void sf(const QString& fornitore, double dare, double avere) {
        ScadenzaFornitore s;
        s.fornitore = fornitore;
        s.dare = dare;
        s.avere = avere;
        scrivi_record(nome_file_gestione("sf"), QStringLiteral("%1").arg(++sf_, 8, 10, QChar('0')), s);
    }
    // Reads a counter of the next year through a handle of its own, opened and closed here,
    // because the counters live in that year's "pr" archive and not in the current one.
    std::int32_t contatore_nuovo(const QString& nome) const {
        vmx::Handle h = 0;
        apri_archivio("pr", codice_condominio, successiva, h);
        const std::int32_t v = valore_contatore(nome, h);
        VmxClose(h);
        return v;
    }
    QString nuovo(const QString& base) const { return nome_file(codice_condominio, successiva, base); }
    // The run in a child process killed at step `passo` of its commit (0:
    // not killed): its exit code, 128 + SIGKILL when killed; with 0, the
    // steps its commit counted (at most 250).
    int consolida_uccisa_al_passo(int passo) {
        return in_figlio([&] {
            // Armed inside the child, so that the kill cannot reach the test process and the count
            // starts afresh for each run.
            uccidi_nel_commit(passo);
            const bool fatto = consolida_gestione(opzioni());
            // The result travels as an exit status, which holds eight bits. Capping the count at
            // 250 keeps it apart from 255, which stands for a run that failed; a caller must
            // therefore take 250 as "too many to count".
            if (passo == 0) return fatto ? std::min(passi_contati(), 250) : 255;
            return fatto ? 0 : 1;
        });
    }
    // A valid choice that consolidates as it stands: two unrounded euro instalments on 15/01/2025
    // and 15/02/2025, with all suppliers, accounts and funds selected. The even supplier 00103 is
    // included on purpose, to see that it produces no record. Tests take a copy and alter the one
    // option they are about.
    OpzioniConsolidamento opzioni() const {
        OpzioniConsolidamento o;
        o.piano = piano(VALUTA_EURO, 2, false);
        o.fornitori = {"00101", "00102", "00103"};
        o.conti = {"00060", "00061"};
        o.fondi = {"Fondo lavori", "Fondo riserva"};
        return o;
    }

    ConsuntivoProva c;
    // Bound to a member of c, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    UtenteDiProva& u = c.utente;
    QString successiva;
    int sf_ = 0;
    // Keys of the two records that the "unità" case of the out-of-range test adds, kept here so
    // that its repair can delete exactly those.
    QString chiave_guasta, chiave_guasta_2;
};
class ConsolidamentoLire : public Consolidamento {
protected:
    // The currency is the process's: the tests after these find the euro again.
    ~ConsolidamentoLire() override { flag_euro = VALUTA_EURO; }
    // The base constructor has already opened the next year by the time this body runs, so its
    // currency is rewritten in the stored record. Both years are then in lire, and a test that
    // wants a euro year after a lire one changes that record again.
    ConsolidamentoLire() : Consolidamento(true) {
        flag_euro = VALUTA_LIRE;
        Gestione g = record_di<Gestione>(nuovo("ges"), "1");
        g.euro = VALUTA_LIRE;
        scrivi_record(nuovo("ges"), "1", g);
    }
};
} // namespace test_consolidamento_cpp

using namespace test_consolidamento_cpp;

TEST(RateSaldo, EsempiDelSaldoRiportato) {
    struct CasoRateSaldo {
        const char* nome;
        PianoRateSaldo piano;
        double saldo;
        // Signed as importi gives them; an empty list means that no entry at all is made.
        std::vector<double> attesi;
    } casi[] = {
        {"lire arrotondate", piano(VALUTA_LIRE, 3, true), 100000, {34000, 34000, 34000}},
        {"lire non arrotondate", piano(VALUTA_LIRE, 3, false), 100000, {33333, 33333, 33334}},
        {"euro arrotondati", piano(VALUTA_EURO, 3, true), 100, {34, 34, 34}},
        {"euro non arrotondati", piano(VALUTA_EURO, 3, false), 100, {33.33, 33.33, 33.34}},
        {"1000,5 lire alle mille", piano(VALUTA_LIRE, 1, true), 1000.5, {1000}},
        {"credito in euro", piano(VALUTA_EURO, 3, true), -1234.5678, {-1234.57}},
        {"credito in lire", piano(VALUTA_LIRE, 3, false), -1234.5, {-1235}},
        {"percentuali con uno zero", piano(VALUTA_EURO, 3, false, {50, 0, 50}), 99.99, {50, 49.99}},
        {"meno di un centesimo a rata", piano(VALUTA_EURO, 3, false), 0.01, {0.01}},
        {"saldo zero", piano(VALUTA_EURO, 3, false), 0, {}},
        {"credito sotto il mezzo centesimo", piano(VALUTA_EURO, 1, false), -0.004, {}},
    };
    // Rounding goes up for each instalment: 100000 / 3 = 33333.33 becomes 34000 three times,
    // 102000 in all, more than the balance. Unrounded, the last instalment takes what is left:
    // 33.33 + 33.33 leaves 33.34 of 100. A credit ignores both the count and the rounding option
    // and makes one entry, -1234.5678 giving -1234.57. Amounts that come to zero make no entry: a
    // cent over three instalments gives 0, 0 and 0.01, of which only the last is kept.
    for (const auto& caso : casi) {
        Unita un;
        un.proprietario = ROSSI;
        const auto v = scadenze_saldo("01001", un, Valuta::da_double(caso.saldo), true, caso.piano);
        // For 99.99 at 50, 0 and 50 per cent the first instalment is 49.995, rounded to 50, the
        // second disappears and the last is 99.99 − 50 = 49.99. The 1000.5 lire case stops at
        // 1000: the half lira does not push it to the next thousand.
        EXPECT_EQ(importi(v), caso.attesi) << caso.nome;
    }
}

TEST(RateSaldo, CampiDelleRateEDelCredito) {
    Unita un;
    un.proprietario = ROSSI;
    un.inquilino = BIANCHI;
    // With the change of owner marked, the owner's entries must go to VERDI and not to ROSSI, who
    // is still in un.proprietario.
    un.subentro_proprietario = 1;
    un.nuovo_proprietario = VERDI;
    // The middle instalment of 0 per cent is left out, but the others keep their place in the
    // plan: the second entry is called "3° rata" and has the third date, 15/03/2025.
    PianoRateSaldo p = piano(VALUTA_EURO, 3, false, {50, 0, 50});
    p.descrizione = "Saldo 2024";
    const auto rate = scadenze_saldo("01002", un, Valuta::intero(100), true, p);
    ASSERT_EQ(rate.size(), 2u);
    EXPECT_EQ(rate[0].descrizione, "Saldo 2024 1° rata");
    EXPECT_EQ(rate[1].descrizione, "Saldo 2024 3° rata");
    Scadenza attesa;
    attesa.data = "20250315";
    attesa.persona = VERDI; // the incoming owner, role 1
    attesa.persona_data = QString(VERDI) + "20250315";
    attesa.unita = "01002";
    attesa.unita_data = "0100220250315";
    attesa.descrizione = "Saldo 2024 3° rata";
    attesa.tipo = TIPO_SALDO_PREC_PROPRIETARIO;
    attesa.ruolo = RUOLO_PROPRIETARIO;
    attesa.dare = 50;
    attesa.data_riferimento = "20250315";
    // Compares the whole record, so a field filled unexpectedly fails as well as a wrong one. The
    // two joined fields repeat person and unit followed by the date, and have to agree with the
    // single fields.
    EXPECT_EQ(rate[1], attesa);

    p = piano(VALUTA_EURO, 1, false);
    p.descrizione = "Saldo 2024";
    // Passing false asks for the tenant's side: person, role and kind all change together. With a
    // single instalment the description stays as given, without "1° rata".
    const auto una = scadenze_saldo("01002", un, Valuta::intero(10), false, p);
    ASSERT_EQ(una.size(), 1u);
    EXPECT_EQ(una[0].descrizione, "Saldo 2024");
    EXPECT_EQ(una[0].persona, BIANCHI);
    EXPECT_EQ(una[0].ruolo, RUOLO_INQUILINO);
    EXPECT_EQ(una[0].tipo, TIPO_SALDO_PREC_INQUILINO);

    // A credit is not something to collect: it is written on the avere side as already settled,
    // dated on the first day of the new year instead of the plan's date, and with a fixed
    // description in place of "Saldo 2024".
    const auto credito = scadenze_saldo("01002", un, Valuta::da_double(-1234.5678), false, p);
    ASSERT_EQ(credito.size(), 1u);
    EXPECT_EQ(credito[0].avere, 1234.57);
    EXPECT_EQ(credito[0].dare, 0);
    EXPECT_EQ(credito[0].saldata, 1);
    EXPECT_EQ(credito[0].descrizione, "Credito precedente gestione");
    for (const QString& d : {credito[0].data, credito[0].data_pagamento, credito[0].data_riferimento})
        EXPECT_EQ(d, "20250101");
}

TEST_F(Consolidamento, DueAnniConsolidatiRecordPerRecord) {
    const auto o = opzioni();
    ASSERT_TRUE(consolida_gestione(o)) << u.testi().join("\n").toStdString();
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join("\n").toStdString();

    // 01001: table 600/1000 of 1000 → 600, half to tenant: owner 300 − 100 paid = 200, tenant 300 − 50 = 250.
    // 01002: no tenant, owner VERDI 400 − 500 = −100 + previous 30 of ROSSI (outgoing) → credit 100 to VERDI.
    const QStringList chiavi = chiavi_record(nuovo("sd"));
    // Entries are numbered in the order they are made: unit by unit, the owner before the tenant,
    // with the instalments of each together. That is two for ROSSI, two for BIANCHI and the single
    // credit of VERDI.
    ASSERT_EQ(chiavi, (QStringList{"00000001", "00000002", "00000003", "00000004", "00000005"}));
    auto sd = [&](int i) { return record_di<Scadenza>(nuovo("sd"), chiavi[i]); };
    EXPECT_EQ(sd(0).persona, ROSSI);
    EXPECT_EQ(sd(0).dare, 100);
    EXPECT_EQ(sd(1).dare, 100);
    EXPECT_EQ(sd(1).descrizione, "Saldo precedente gestione 2° rata");
    EXPECT_EQ(sd(2).persona, BIANCHI);
    EXPECT_EQ(sd(2).dare + sd(3).dare, 250);
    EXPECT_EQ(sd(4).persona, VERDI);
    EXPECT_EQ(sd(4).avere, 100);
    EXPECT_EQ(sd(4).saldata, 1);
    // The counter has to end on the last key used, or the next entry made in the new year would
    // meet a key already taken.
    EXPECT_EQ(contatore_nuovo("sd"), 5);

    // The carried total: 200 + 250 − 100 + 30 (the outgoing owner's).
    EXPECT_EQ(record_di<Gestione>(nuovo("ges"), "1").saldo_precedente, 380);
    // The five entries add up to 200 + 250 − 100 = 350, while the total carried is 380: the
    // outgoing owner's 30 is counted there without an entry of its own. The mark checked here is
    // what makes a later run ask before going on.
    EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").consolidata, 1.0);

    // Three suppliers were selected but two are written, as 200 against 200 leaves nothing to
    // carry. The others keep the side of their difference: 1000 − 300 = 700 still owed goes to
    // avere, 1000 − 300 = 700 paid in excess goes to dare.
    const QStringList fornitori = chiavi_record(nuovo("sf"));
    ASSERT_EQ(fornitori.size(), 2);
    const auto f1 = record_di<ScadenzaFornitore>(nuovo("sf"), fornitori[0]);
    const auto f2 = record_di<ScadenzaFornitore>(nuovo("sf"), fornitori[1]);
    EXPECT_EQ(f1.fornitore, "00101");
    EXPECT_EQ(f1.avere, 700);
    EXPECT_EQ(f1.dare, 0);
    EXPECT_EQ(f1.tipo, SF_SALDO_PRECEDENTE);
    EXPECT_EQ(f1.descrizione, "Saldo precedente gestione");
    EXPECT_EQ(f1.data, "20250101");
    EXPECT_EQ(f1.fornitore_data, "0010120250101");
    EXPECT_EQ(f2.fornitore, "00102");
    EXPECT_EQ(f2.dare, 700);
    EXPECT_EQ(f2.avere, 0);

    const Cassa cas = record_di<Cassa>(nuovo("cas"), "1");
    EXPECT_EQ(cas.saldo_precedente, 1500);
    EXPECT_EQ(cas.saldo, 0);
    // Both accounts open with 250 + 50 = 300 and no movement of their own yet. 00060 was already
    // in the next year and had to be updated, 00061 had to be created first.
    for (const char* k : {"00060", "00061"}) {
        const auto cc = record_di<ContoCorrente>(nuovo("cc"), k);
        EXPECT_EQ(cc.saldo_precedente, 300) << k;
        EXPECT_EQ(cc.saldo, 0) << k;
    }
    EXPECT_EQ(record_di<ContoCorrente>(nuovo("cc"), "00061").descrizione, "Banca Due");
    for (const char* k : {"Fondo lavori", "Fondo riserva"})
        EXPECT_EQ(record_di<Fondo>(nuovo("fon"), k).saldo_precedente, 100) << k;
}

// An account and a fund opened in the year after the next one was are made in
// the next year as its opening copies them, and take their closing balances;
// nothing is reported.
TEST_F(Consolidamento, ContoEFondoMancantiNellAnnoDopoCreatiERiportati) {
    // Makes sure that the fixture really left the two records out, since otherwise the test would
    // pass without any being created.
    ASSERT_FALSE(esiste_record(nuovo("cc"), "00061"));
    ASSERT_FALSE(esiste_record(nuovo("fon"), "Fondo lavori"));
    auto o = opzioni();
    // Without the unit entries the run has fewer steps, and the test shows that making accounts
    // and funds does not depend on them.
    o.genera_scadenze = false;
    ASSERT_TRUE(consolida_gestione(o));
    EXPECT_EQ(u.testi(), QStringList{});
    // The expected record is built with the same function that gives the next year's copy, then
    // only the opening balance is changed. Comparing whole records shows that creation during the
    // consolidation and at the opening of the year give the same fields.
    ContoCorrente conto = conto_successivo(record_di<ContoCorrente>(nome_file_gestione("cc"), "00061"));
    conto.saldo_precedente = 300;
    EXPECT_EQ(record_di<ContoCorrente>(nuovo("cc"), "00061"), conto);
    Fondo fondo = fondo_successivo(record_di<Fondo>(nome_file_gestione("fon"), "Fondo lavori"));
    fondo.saldo_precedente = 100;
    EXPECT_EQ(record_di<Fondo>(nuovo("fon"), "Fondo lavori"), fondo);
}

TEST_F(Consolidamento, LireInEuroConvertiteOgniImporto) {
    auto o = opzioni();
    // Amounts are divided by the fixed rate of 1936.27 lire to the euro and rounded to the cent:
    // 1000000 gives 516.46, 1500 gives 0.77, 380 gives 0.20.
    o.piano.converti = true;
    o.piano.numero_rate = 1;
    o.piano.date = {"01/02/2025"};
    sf("00104", 0, 1000000); // 516.46 euro still owed
    sf("00105", 0, 9);       // 0.0046 euro: nothing carried
    o.fornitori << "00104"
                << "00105";
    ASSERT_TRUE(consolida_gestione(o));
    QStringList fornitori;
    for (const QString& k : chiavi_record(nuovo("sf")))
        fornitori << record_di<ScadenzaFornitore>(nuovo("sf"), k).fornitore;
    // 00103 is missing because it is even, 00105 because its 9 lire round to 0.00 euro. The test
    // for "nothing to carry" must therefore be made on the converted amount.
    EXPECT_EQ(fornitori, (QStringList{"00101", "00102", "00104"}));
    EXPECT_EQ(record_di<ScadenzaFornitore>(nuovo("sf"), chiavi_record(nuovo("sf")).last()).avere, 516.46);
    EXPECT_EQ(record_di<Cassa>(nuovo("cas"), "1").saldo_precedente, 0.77);    // 1500 lire
    EXPECT_EQ(record_di<Gestione>(nuovo("ges"), "1").saldo_precedente, 0.20); // 380 lire
}

TEST_F(Consolidamento, UnaChiavePresenteSaltaDiMille) {
    Scadenza s;
    s.descrizione = "già qui";
    // Written straight into the archive, so the counter of the new year knows nothing of it and
    // will come to key 3 by itself.
    scrivi_record(nuovo("sd"), "00000003", s);
    ASSERT_TRUE(consolida_gestione(opzioni()));
    // The first two entries take 1 and 2. Key 3 is taken, so the third moves on by 1000 to 1003
    // and the rest continue from there; the record that was in the way is kept. The counter
    // follows to 1005, so later entries start after the jump.
    EXPECT_EQ(chiavi_record(nuovo("sd")),
              (QStringList{"00000001", "00000002", "00000003", "00001003", "00001004", "00001005"}));
    EXPECT_EQ(contatore_nuovo("sd"), 1005);
}

TEST_F(Consolidamento, UnGuastoAllaQuintaScadenzaLasciaIDueAnniComeErano) {
    // State of the next year before the run, read again after the failure. It covers archives
    // written early in the run as well as the one in which the write fails.
    const auto prima_sd = chiavi_record(nuovo("sd"));
    const auto prima_sf = chiavi_record(nuovo("sf"));
    const Gestione ges_nuova = record_di<Gestione>(nuovo("ges"), "1");
    const Cassa cas_nuova = record_di<Cassa>(nuovo("cas"), "1");
    const Unita unita = c.leggi_unita("01001");
    // Writes: 1 counter "sf", 2 supplier records, cash, 2 accounts, 2 funds, 2 units, counter "sd", then the
    // entries.
    vmx::VmxGuastoScrittura(11 + 5, vmx::VMX_ERRORE_DISCO);
    EXPECT_FALSE(consolida_gestione(opzioni()));
    // The fault is switched off before anything else is read or written, so that it cannot hit the
    // checks below or a later test.
    vmx::VmxGuastoScrittura(0, 0);
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_EQ(u.messaggi.back().titolo, "Errore durante operazione sugli archivi");
    EXPECT_EQ(chiavi_record(nuovo("sd")), prima_sd);
    EXPECT_EQ(chiavi_record(nuovo("sf")), prima_sf);
    EXPECT_EQ(record_di<Gestione>(nuovo("ges"), "1"), ges_nuova);
    EXPECT_EQ(record_di<Cassa>(nuovo("cas"), "1"), cas_nuova);
    // The account created during the run has to vanish too: a failure undoes new records as well
    // as changed balances.
    EXPECT_FALSE(esiste_record(nuovo("cc"), "00061"));
    EXPECT_EQ(c.leggi_unita("01001"), unita);
    // Had the first year kept its mark, a user would be told that it was already consolidated
    // although nothing reached the second.
    EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").consolidata, 0);
}

// Killed at each step of its commit, the consolidation is found whole or not
// at all by a workstation that sees the data folder at another path: the
// folder moved after the crash and opened there by the program, a second
// workstation reading the new year there before the first comes back at its
// own path, or a backup's snapshot of the new year taken there first. Every
// database passes SQLite's integrity check and nothing is left to roll back.
TEST_F(Consolidamento, UccisoNelCommitEApertoAUnAltroPercorso) {
    namespace fs = std::filesystem;
    // Files are about to be copied and renamed underneath the program, so no handle may stay open
    // on them.
    chiudi_archivi_di_prova();
    const QString cartella_prima = cartella_dati;
    // Removes the final slash, so that "-altrove" is added to the folder's own name and makes a
    // sibling of it.
    const fs::path qui = cartella_dati.chopped(1).toStdString();
    const fs::path altrove = qui.string() + "-altrove";
    const std::string anno_nuovo = (codice_condominio + successiva + ".ISD").toStdString();
    // The folder goes back where its owner will remove it, whatever happens.
    struct Ritorno {
        // Holds references to the two paths and a copy of the folder name. As a local object it is
        // destroyed even when an ASSERT leaves the test early, and so puts back both the folder
        // and cartella_dati.
        const fs::path &qui, &altrove;
        QString cartella;
        ~Ritorno() {
            chiudi_archivi_di_prova();
            // Renames only if the folder is away and its place is free, so the destructor does
            // nothing wrong when the test ended with the folder at home.
            if (fs::exists(altrove) && !fs::exists(qui)) fs::rename(altrove, qui);
            cartella_dati = cartella;
        }
    } ritorno{qui, altrove, cartella_prima};
    // Closes, renames, then points the program at the new place. The order cannot change: handles
    // opened before the move would still refer to the old path, where any journal would be looked
    // for.
    auto sposta = [&](const fs::path& da, const fs::path& a) {
        chiudi_archivi_di_prova();
        fs::rename(da, a);
        cartella_dati = QString::fromStdString(a.string()) + "/";
    };
    // Reading one record is enough to make the program open that database, and opening it is what
    // settles a transaction left half done.
    auto legge = [](const QString& file) {
        Gestione g;
        return leggi_record(file, "1", g);
    };
    auto legge_i_due_anni = [&] { return legge(nome_file_gestione("ges")) && legge(nuovo("ges")); };

    // Two pictures of the folder: the raw files, used to start again from the same bytes, and the
    // database contents, used to judge the outcome whatever the layout of the files.
    const auto iniziali = file_della_cartella(qui);
    const auto prima = contenuto_database(qui);
    // The whole run, counting its commit's steps.
    const int passi = consolida_uccisa_al_passo(0);
    // The lower bound makes sure there is a commit worth cutting; the upper one that the count was
    // not cut at the 250 cap, which would leave the last steps untried.
    ASSERT_GT(passi, 10);
    ASSERT_LT(passi, 250);
    const auto dopo = contenuto_database(qui);
    // If the run changed nothing in the new year, "whole" and "not at all" would look the same and
    // the checks below would prove nothing.
    ASSERT_NE(dopo.at(anno_nuovo), prima.at(anno_nuovo));

    struct Caso {
        const char* nome;
        std::function<bool()> altrove;
        // False leaves the folder at the other path for the final checks; true takes it back home
        // first, after the second workstation has already read from it.
        bool torna; // the first workstation then reads both years at its own path
        int interi = 0, assenti = 0;
    } casi[] = {
        {"la cartella spostata, aperta dal programma", legge_i_due_anni, false},
        {"una seconda postazione legge il nuovo anno",
         [&] { return in_figlio([&] { return legge(nuovo("ges")) ? 0 : 1; }) == 0; }, true},
        {"la copia di sicurezza del nuovo anno per prima",
         [&] {
             // Takes the snapshot of the new year alone, before either year has been opened
             // normally, so that the backup is the first to meet the leftovers.
             vmx::Immagine immagine;
             return vmx::VmxIstantanea((altrove / anno_nuovo).string(), immagine) == vmx::VMX_OK &&
                    legge_i_due_anni();
         },
         false},
    };
    // One step in three, and the last ones, after the point of no return.
    int uccisi = 0, con_master = 0;
    // With 20 steps the kills fall at 1, 4, 7, 10, 13, 16, 19 and 20: the stride is 3 until adding
    // it would reach the end, then 1. This keeps the test short and still covers the last step.
    for (int passo = 1; passo <= passi; passo += passo + 3 < passi ? 3 : 1) {
        rimetti_cartella(qui, iniziali);
        ASSERT_EQ(consolida_uccisa_al_passo(passo), 128 + SIGKILL) << "passo " << passo;
        ++uccisi;
        // What the killed process left on disk, kept so that the three cases each start from the
        // same crash and not from what the case before has repaired.
        const auto lasciati = file_della_cartella(qui);
        // SQLite names the journal that ties several databases after the main one, with "-mj"
        // added. A step counts once, however many such files it left.
        for (const auto& [nome, byte] : lasciati)
            if (nome.starts_with("vmx.db-mj")) {
                ++con_master;
                break;
            }
        for (auto& caso : casi) {
            const std::string dove = std::string(caso.nome) + ", passo " + std::to_string(passo);
            rimetti_cartella(qui, lasciati);
            sposta(qui, altrove);
            // The first contact with the crashed folder happens here, away from the path written
            // in its journals. Failing to read is an error by itself, even when the contents turn
            // out right.
            EXPECT_TRUE(caso.altrove()) << dove;
            if (caso.torna) {
                sposta(altrove, qui);
                EXPECT_TRUE(legge_i_due_anni()) << dove;
            }
            // Closed so that the comparison reads the files as any later program would find them.
            chiudi_archivi_di_prova();
            const fs::path ora = caso.torna ? qui : altrove;
            const auto trovati = contenuto_database(ora);
            // The two years are compared together: either both are as after a whole run or both as
            // before it. One year changed and the other not matches neither picture and is
            // reported.
            if (trovati == dopo)
                ++caso.interi;
            else if (trovati == prima)
                ++caso.assenti;
            else
                ADD_FAILURE() << dove << ": consolidamento a metà";
            for (const auto& [nome, byte] : file_della_cartella(ora))
                if (nome.ends_with(".ISD") || nome == "vmx.db")
                    EXPECT_EQ(controllo_integrita(ora / nome), "ok") << dove << ", " << nome;
            // The next start finds nothing left to roll back and no master without its journals.
            EXPECT_TRUE(legge_i_due_anni()) << dove;
            // Leftovers are counted after another opening and closing, since that opening may be
            // what removes the last of them.
            chiudi_archivi_di_prova();
            EXPECT_EQ(resti_del_commit(ora), std::vector<std::string>{}) << dove;
            if (!caso.torna) sposta(altrove, qui);
        }
    }
    // Kills before and after the commit's point of no return, and while a master tied the two years.
    EXPECT_GT(con_master, 0);
    // Each way of opening must have met both outcomes, or the kills would all have fallen on one
    // side of the decisive step. The sum shows that no kill ended in a mixed state.
    for (const auto& caso : casi) {
        EXPECT_GT(caso.assenti, 0) << caso.nome;
        EXPECT_GT(caso.interi, 0) << caso.nome;
        EXPECT_EQ(caso.assenti + caso.interi, uccisi) << caso.nome;
    }
}

// Killed in its commit, the consolidation leaves both years' journals and
// their master; two workstations then start at the same instant, as after a
// power cut: each opens the registry and chooses both years, one the first
// year first, the other the second. Whichever rolls a journal back, and
// whatever it removes meanwhile, neither calls a year damaged or not opened,
// and both years are found whole or not at all.
TEST_F(Consolidamento, DuePostazioniPartonoInsiemeDopoUnaCorsaUccisa) {
    namespace fs = std::filesystem;
    chiudi_archivi_di_prova();
    const fs::path qui = cartella_dati.chopped(1).toStdString();
    const auto iniziali = file_della_cartella(qui);
    const auto prima = contenuto_database(qui);
    const int passi = consolida_uccisa_al_passo(0);
    ASSERT_GT(passi, 10);
    ASSERT_LT(passi, 250);
    const auto dopo = contenuto_database(qui);
    // The counting run has consolidated the folder, so the initial files are put back; the
    // reference contents before and after are already taken.
    rimetti_cartella(qui, iniziali);

    const QString primo = codice_gestione, secondo = successiva;
    // Returns the work of one workstation. The two years and the instant are captured by value
    // because the parameters are gone when the child runs it; the rest is captured by reference
    // from the test.
    auto avvio = [&](const QString& a, const QString& b, std::chrono::steady_clock::time_point via) {
        return [&, a, b, via] {
            // The child starts with a copy of the parent's messages, which must not be taken for
            // its own.
            u.messaggi.clear();
            rallenta_giornali(10);
            // Both children wait for the same instant, so they open the folder together however
            // long each took to start.
            std::this_thread::sleep_until(via);
            apri_condo();
            Gestione letta;
            const bool aperti = stato_archivi == 0 &&
                                applica_scelta(codice_condominio, a, letta) == EsitoScelta::Fatta &&
                                applica_scelta(codice_condominio, b, letta) == EsitoScelta::Fatta;
            // Success needs both years chosen and not a single message: a warning that goes away
            // by itself would still be a false alarm for the user.
            return aperti && u.messaggi.empty() ? 0 : 1;
        };
    };
    int partenze = 0, false_segnalazioni = 0;
    // The first round takes the odd steps and the second the even ones, so each step is tried
    // once.
    for (int giro = 0; giro < 2; ++giro)
        for (int passo = 1 + giro; passo <= passi; passo += 2) {
            rimetti_cartella(qui, iniziali);
            ASSERT_EQ(consolida_uccisa_al_passo(passo), 128 + SIGKILL) << "passo " << passo;
            if (resti_del_commit(qui).empty()) continue; // nothing left to roll back
            // Leaves 30 milliseconds to start both processes before the common instant.
            const auto via = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
            // The opposite order of the years makes each workstation meet first the journal that
            // the other meets second.
            const pid_t uno = avvia_figlio(avvio(primo, secondo, via));
            const pid_t due = avvia_figlio(avvio(secondo, primo, via));
            const int esito_uno = attendi_figlio(uno), esito_due = attendi_figlio(due);
            partenze += 2;
            false_segnalazioni += (esito_uno != 0) + (esito_due != 0);
            EXPECT_EQ(esito_uno, 0) << "passo " << passo << ", giro " << giro;
            EXPECT_EQ(esito_due, 0) << "passo " << passo << ", giro " << giro;
            const auto trovati = contenuto_database(qui);
            // Whoever did the recovery, the result must be one of the two pictures taken at the
            // beginning, and nothing of the commit may remain.
            EXPECT_TRUE(trovati == prima || trovati == dopo)
                << "passo " << passo << ": consolidamento a metà";
            EXPECT_EQ(resti_del_commit(qui), std::vector<std::string>{}) << "passo " << passo;
        }
    // Steps that leave nothing behind are skipped above, so without this check the test could pass
    // having started hardly any pair.
    EXPECT_GT(partenze, 20);
    EXPECT_EQ(false_segnalazioni, 0) << "su " << partenze << " partenze";
}

namespace test_consolidamento_cpp {
// Texts from position da on. Tests note the size of the list before an action and so look at its
// messages alone; a da equal to the size gives an empty list.
QStringList testi_da(const UtenteScriptato& u, std::size_t da) {
    QStringList t;
    for (std::size_t i = da; i < u.messaggi.size(); ++i)
        t << u.messaggi[i].testo;
    return t;
}
} // namespace test_consolidamento_cpp

TEST(ConsolFinestra, SenzaGestioneSuccessivaSiFermaAlSecondoControllo) {
    ConsuntivoProva c(dati(2024, 1));
    // Only the first year exists here, as the fixture that opens the next one is not used.
    CONSOL w;
    w.conferma();
    ASSERT_EQ(c.utente.messaggi.size(), 1u);
    EXPECT_EQ(c.utente.messaggi[0].testo, "Gli archivi della gestione successiva non sono stati aperti.");
    EXPECT_EQ(c.utente.messaggi[0].stile, 48);
    EXPECT_EQ(c.utente.messaggi[0].titolo, "Errore");
}

TEST_F(Consolidamento, FinestraControlliInOrdineEPoiIlConsolidamento) {
    CONSOL w;
    EXPECT_EQ(w.findChild<QCheckBox*>("Check10")->text(), "Arrotonda importi ad 1 Euro");
    EXPECT_TRUE(w.findChild<QCheckBox*>("Check4")->isHidden());
    EXPECT_EQ(w.findChild<QComboBox*>("combo2")->count(), 0); // no supplier registered, only their dues
    EXPECT_EQ(w.findChild<QComboBox*>("Combo3")->count(), 2);
    // The key follows the description after 30 spaces, out of sight but part of the item. "Banca
    // Due" comes before "Banca Uno" although its key is the higher one.
    EXPECT_EQ(w.findChild<QComboBox*>("Combo3")->itemText(0), "Banca Due" + QString(30, ' ') + "00061");
    EXPECT_TRUE(w.findChild<QComboBox*>("Combo3")->isHidden());

    // A new count empties the plan.
    w.findChild<QComboBox*>("combo1")->setCurrentIndex(2);
    w.findChild<campo_data*>("Text200")->setText("31/01/2025");
    // Index 2 of the list means three instalments. Monthly steps from 31/01/2025 bring the third
    // to 31/03/2025: the short month in between does not pull the later date back to the 28th.
    w.piano_date();
    EXPECT_EQ(w.Rata[3]->text(), "31/03/2025");
    w.findChild<QComboBox*>("combo1")->setCurrentIndex(1);
    // Looks for digits and not for an empty text, so separators left in a date field do not count
    // as a date.
    for (int i = 1; i <= 12; ++i)
        EXPECT_FALSE(w.Rata[i]->text().contains(QRegularExpression("[0-9]"))) << i;
    EXPECT_EQ(w.Label[3]->text(), "");

    // A bad date stops at check 4.
    w.Rata[1]->setText("31/02/2025");
    w.Rata[2]->setText("28/02/2025");
    std::size_t da = u.messaggi.size();
    w.conferma();
    EXPECT_EQ(testi_da(u, da), QStringList{"La data inserita non è valida"});

    // Percentages short of 100 stop at check 5.
    w.Rata[1]->setText("31/01/2025");
    w.findChild<QCheckBox*>("Check3")->click();
    EXPECT_TRUE(w.Perc[2]->isEnabled());
    w.Perc[1]->setText("50,4");
    // 50.4 + 49.5 = 99.9, a tenth short. The dates have been put right just before, so that the
    // check on the percentages is the one reached.
    w.Perc[2]->setText("49,5");
    da = u.messaggi.size();
    w.conferma();
    ASSERT_EQ(testi_da(u, da),
              QStringList{"La somma delle percentuali delle rate inserite manualmente non è uguale a 100%"});
    EXPECT_EQ(u.messaggi.back().titolo, "");

    // A "NO" to check 6 writes nothing.
    w.Perc[1]->setText("50,5");
    // Now 50.5 + 49.5 = 100 and the run gets as far as its questions. The scripted 7 answers the
    // first of them with "NO".
    u.risposte = {7};
    da = u.messaggi.size();
    w.conferma();
    EXPECT_EQ(
        testi_da(u, da),
        QStringList{"Il consolidamento può essere effettuato una sola volta. Confermare l'operazione."});
    EXPECT_FALSE(esiste_record(nuovo("cc"), "00061"));
    EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").consolidata, 0);

    // Then the run, "Operazione effettuata" after it landed.
    da = u.messaggi.size();
    // No answer is scripted this time, and the questions are accepted. The order of the three
    // texts shows that the final message comes after both confirmations.
    w.conferma();
    EXPECT_EQ(testi_da(u, da),
              (QStringList{"Il consolidamento può essere effettuato una sola volta. Confermare l'operazione.",
                           "Sono state effettuate le copie di backup?", "Operazione effettuata"}));
    EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").consolidata, 1.0);
    EXPECT_EQ(record_di<Gestione>(nuovo("ges"), "1").saldo_precedente, 380);
    EXPECT_EQ(chiavi_record(nuovo("sd")).size(), 5); // 200 (2), 250 (2), the credit
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // A second run asks check 1 first.
    CONSOL w2;
    u.risposte = {7};
    da = u.messaggi.size();
    w2.conferma();
    // Exactly one more message: the "NO" to the warning about a year already consolidated ends the
    // attempt before the other checks.
    ASSERT_EQ(u.messaggi.size(), da + 1);
    EXPECT_EQ(u.messaggi.back().titolo, "ATTENZIONE");
    EXPECT_EQ(u.messaggi.back().stile, 292);
}

// Percentages that make 100 but whose running total in whole per cents makes
// 99 are refused, saying so: not that their sum is not 100.
TEST_F(Consolidamento, PercentualiCheFanno100MaNonInInteri) {
    CONSOL w;
    w.findChild<QComboBox*>("combo1")->setCurrentIndex(2);
    w.findChild<campo_data*>("Text200")->setText("31/01/2025");
    w.piano_date();
    w.findChild<QCheckBox*>("Check3")->click();
    w.Perc[1]->setText("33,33");
    w.Perc[2]->setText("33,33");
    // 33.33 + 33.33 + 33.34 = 100, but rounded at each step the total goes 33, 66, 99.
    w.Perc[3]->setText("33,34");
    const std::size_t da = u.messaggi.size();
    w.conferma();
    EXPECT_EQ(
        testi_da(u, da).join('|').toStdString(),
        "Le percentuali delle rate inserite manualmente, arrotondate all'unità rata per rata, danno 99%: "
        "vanno corrette in modo che anche così diano 100%");
    EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").consolidata, 0);
}

namespace test_consolidamento_cpp {
// Shown and active, as the menu opens it: where the focus is can be asked.
void mostra(QWidget& w) {
    // The window must be active as well as visible, or QApplication::focusWidget() would not
    // report its fields; the events are processed so that this has taken effect on return.
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

// Leaves the field by Tab, as a user does, and lets the focus settle.
void lascia(QWidget* campo) {
    // The field gets the focus first, because only a field that has it can lose it and set off its
    // check. Events are processed after each move, since the reaction to leaving may itself move
    // the focus.
    campo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    campo->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}
} // namespace test_consolidamento_cpp

// Leaving "Data 1° rata:" plans from what it holds: nothing for the prefill;
// an incomplete date is refused like any bad date, the plan emptied and the
// focus back on the field; "OK" clicked straight after a good date plans
// before its checks.
TEST_F(Consolidamento, LaPrimaDataLasciataPianificaORifiuta) {
    // The prefill as the start-up sets it.
    const QString maschera = std::exchange(maschera_data, maschera_anno());
    // Built after maschera_data has been changed, so that the first date starts from that prefill.
    CONSOL w;
    mostra(w);
    auto* prima = w.findChild<campo_data*>("Text200");
    w.findChild<QComboBox*>("combo1")->setCurrentIndex(2);
    // Passing through an untouched prefill must be silent: the user has not entered a date yet, so
    // there is nothing to refuse.
    lascia(prima);
    EXPECT_EQ(prima->testo(), maschera_data);
    EXPECT_EQ(u.testi(), QStringList{});

    prima->setText("31/01/2025");
    lascia(prima);
    EXPECT_EQ(w.Rata[3]->text(), "31/03/2025");

    prima->setFocus(Qt::TabFocusReason);
    // Too short to be a date, yet different from the prefill, so it is treated as an attempt and
    // refused.
    prima->setText("31/0");
    lascia(prima);
    EXPECT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(QApplication::focusWidget(), prima);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(w.Rata[i]->text().contains(QRegularExpression("[0-9]"))) << i;

    prima->setFocus(Qt::TabFocusReason);
    prima->setText("15/11/2025");
    auto* ok = w.findChild<QPushButton*>("command1");
    // click() alone does not move the focus, so it is moved first, as a mouse would. Leaving the
    // date field makes the plan, and the button then finds it ready.
    ok->setFocus(Qt::MouseFocusReason);
    u.risposte = {7};
    ok->click();
    // Two months after 15/11/2025, across the end of the year.
    EXPECT_EQ(w.Rata[3]->text(), "15/01/2026");
    // Position 0 still holds the refusal of "31/0"; position 1 is the first question of this
    // attempt.
    EXPECT_EQ(u.testi().value(1),
              "Il consolidamento può essere effettuato una sola volta. Confermare l'operazione.");
    QApplication::processEvents();
    // Checked after the pending events, to show that leaving the field has not queued a second
    // message behind the question.
    EXPECT_EQ(u.testi().size(), 2);
    // The prefill belongs to the whole process and is restored for the other tests.
    maschera_data = maschera;
}

// A refused date takes the focus to its row, refused percentages to the first
// percentage, the conversion refused to its tick box.
TEST_F(Consolidamento, IlFuocoDopoIRifiutiVaAlCampoInDifetto) {
    CONSOL w;
    mostra(w);
    w.findChild<QComboBox*>("combo1")->setCurrentIndex(1);
    w.Rata[1]->setText("31/01/2025");
    w.Rata[2]->setText("30/02/2025");
    auto* ok = w.findChild<QPushButton*>("command1");
    // The focus is put on the button before the click, so that finding it on a date afterwards can
    // only come from the refusal.
    ok->setFocus(Qt::MouseFocusReason);
    ok->click();
    EXPECT_EQ(QApplication::focusWidget(), w.Rata[2]);

    w.Rata[2]->setText("28/02/2025");
    w.findChild<QCheckBox*>("Check3")->click();
    w.Perc[1]->setText("50");
    // 50 + 40 = 90. The focus goes to the first percentage, since no single row can be blamed for
    // a wrong sum.
    w.Perc[2]->setText("40");
    ok->setFocus(Qt::MouseFocusReason);
    ok->click();
    EXPECT_EQ(u.testi().last(),
              "La somma delle percentuali delle rate inserite manualmente non è uguale a 100%");
    EXPECT_EQ(QApplication::focusWidget(), w.Perc[1]);
}

// The keypad's decimal key types a comma in a percentage.
TEST_F(Consolidamento, LaVirgolaDelTastierinoNellePercentuali) {
    CONSOL w;
    mostra(w);
    w.findChild<QCheckBox*>("Check3")->click();
    w.Perc[1]->setFocus(Qt::TabFocusReason);
    // Selects what the field holds, so that the typed digits replace it.
    w.Perc[1]->selectAll();
    QTest::keyClicks(w.Perc[1], "50");
    // The key sent is a period with the keypad modifier, while the field must show a comma, the
    // separator used for percentages in this window.
    QTest::keyClick(w.Perc[1], Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(w.Perc[1], "5");
    EXPECT_EQ(w.Perc[1]->text(), "50,5");
}

TEST_F(ConsolidamentoLire, DaLireALireLaConversioneSiFermaAlTerzoControllo) {
    CONSOL w;
    mostra(w);
    EXPECT_EQ(w.findChild<QCheckBox*>("Check10")->text(), "Arrotonda importi alle 1000 Lire");
    w.findChild<QCheckBox*>("Check4")->click();
    // The label follows the currency in which the dues will be written: once conversion is ticked,
    // rounding is to the euro and no longer to 1000 lire.
    EXPECT_EQ(w.findChild<QCheckBox*>("Check10")->text(), "Arrotonda importi ad 1 Euro");
    w.Rata[1]->setText("31/01/2025");
    w.findChild<QPushButton*>("command1")->setFocus(Qt::MouseFocusReason);
    w.conferma();
    // Refused before any question, as the next year's record says lire. The focus goes to the box
    // that caused it.
    EXPECT_EQ(u.testi(),
              QStringList{
                  "La gestione successiva non è in Euro. Gli importi non possono essere convertiti in Euro"});
    EXPECT_EQ(QApplication::focusWidget(), w.findChild<QCheckBox*>("Check4"));
    EXPECT_EQ(chiavi_record(nuovo("sd")).size(), 0);
}

// Unticked, the conversion is no choice of the user's: question eight says the amounts will be converted.
TEST_F(ConsolidamentoLire, DaLireAEuroSiConverteSempreDopoLaDomandaOtto) {
    // Only the next year's currency changes; the year being closed and flag_euro stay in lire,
    // which is what makes a conversion necessary.
    Gestione g = record_di<Gestione>(nuovo("ges"), "1");
    g.euro = VALUTA_EURO;
    scrivi_record(nuovo("ges"), "1", g);
    CONSOL w; // Check4 left unticked
    w.Rata[1]->setText("31/01/2025");
    w.conferma();
    EXPECT_EQ(
        u.testi(),
        (QStringList{"Il consolidamento può essere effettuato una sola volta. Confermare l'operazione.",
                     "La gestione successiva è in Euro: gli importi trasferiti saranno convertiti in Euro. "
                     "Confermare l'operazione.",
                     "Sono state effettuate le copie di backup?", "Operazione effettuata"}));
    // 380 / 1936.27 = 0.196, stored as 0.20: the amounts are converted although the box was left
    // unticked.
    EXPECT_EQ(record_di<Gestione>(nuovo("ges"), "1").saldo_precedente, 0.20); // 380 lire
    EXPECT_EQ(record_di<Cassa>(nuovo("cas"), "1").saldo_precedente, 0.77);    // 1500 lire
}

TEST_F(Consolidamento, LaGestioneNovantanoveNonHaUnaSuccessiva) {
    // The name formed with "100" belongs to no management, even when such a file is there.
    const Gestione g = record_di<Gestione>(nome_file_gestione("ges"), "1");
    // Real files are made for both numbers, so the refusal cannot come from a file that is not
    // there.
    for (const char* gestione : {"99", "100"}) {
        ASSERT_EQ(crea_archivio<Gestione>(nome_file(codice_condominio, gestione, "ges")), 0) << gestione;
        scrivi_record(nome_file(codice_condominio, gestione, "ges"), "1", g);
    }
    const QString prima = codice_gestione;
    codice_gestione = "99";
    EXPECT_FALSE(gestione_successiva_consolidamento());
    {
        // The inner block destroys the window before codice_gestione gets its value back.
        CONSOL w;
        w.Rata[1]->setText("31/01/2025");
        w.conferma();
    }
    // Restored before the next ASSERT, which would leave the test on failure and let the wrong
    // management reach the tests that follow.
    codice_gestione = prima;
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_EQ(u.messaggi.back().testo, "Gli archivi della gestione successiva non sono stati aperti.");
    EXPECT_EQ(record_di<Gestione>(nome_file(codice_condominio, "99", "ges"), "1").consolidata, 0);
}

TEST_F(Consolidamento, UnNoAlleDomandeDaSetteANoveNonScriveNulla) {
    struct Caso {
        const char* nome;
        bool genera_scadenze;
        bool lire_in_euro;
        std::vector<int> risposte;
        const char* ultima;
        bool conversione_scelta = false;
    } casi[] = {
        {"scadenze non generate",
         false,
         false,
         {6, 7},
         "E' stato scelto di NON generare le scadenze. Le scadenze non potranno più essere generate "
         "automaticamente. Confermare l'operazione."},
        {"conversione in euro",
         true,
         true,
         {6, 7},
         "La gestione successiva è in Euro: gli importi trasferiti saranno convertiti in Euro. Confermare "
         "l'operazione."},
        {"conversione scelta",
         true,
         true,
         {6, 7},
         "E' stato scelto di convertire gli importi trasferiti nella gestione successiva in Euro. Confermare "
         "l'operazione.",
         true},
        {"copie di backup", true, false, {6, 7}, "Sono state effettuate le copie di backup?"},
    };
    for (const auto& caso : casi) {
        // The next year is in euro in all cases, so changing the currency of the current one is
        // enough to bring up the conversion question or leave it out.
        flag_euro = caso.lire_in_euro ? VALUTA_LIRE : VALUTA_EURO;
        CONSOL w;
        w.findChild<QCheckBox*>("check2")->setChecked(caso.genera_scadenze);
        w.findChild<QCheckBox*>("Check4")->setChecked(caso.conversione_scelta);
        w.Rata[1]->setText("31/01/2025");
        // 6 accepts the question that the run can be made only once, 7 refuses the one that
        // follows. Which question comes second depends on the options set above.
        u.risposte.assign(caso.risposte.begin(), caso.risposte.end());
        const std::size_t da = u.messaggi.size();
        w.conferma();
        const QStringList testi = testi_da(u, da);
        // Two texts and no more: after a refusal there is neither another question nor a final
        // message.
        EXPECT_EQ(testi.size(), 2) << caso.nome;
        EXPECT_EQ(testi.value(1), caso.ultima) << caso.nome;
        EXPECT_TRUE(chiavi_record(nuovo("sf")).isEmpty()) << caso.nome;
        EXPECT_FALSE(esiste_record(nuovo("cc"), "00061")) << caso.nome;
        EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").consolidata, 0) << caso.nome;
        EXPECT_NE(w.result(), QDialog::Accepted) << caso.nome;
    }
    // Reached even after a failure, since the loop uses EXPECT, which does not leave the test.
    flag_euro = VALUTA_EURO;
}

// The carried dues are always due in 1 to 12 instalments, each on its date.
// Delete keeps the count; a count emptied some other way is refused before
// any question; and the run refuses, writing nothing in either year, a plan
// that would write a due without its date, whoever gives it.
TEST_F(Consolidamento, NessunaScadenzaRiportataSenzaLaSuaData) {
    CONSOL w;
    w.show();
    auto* numero = w.findChild<QComboBox*>("combo1");
    numero->setCurrentIndex(1);
    w.Rata[1]->setText("31/01/2025");
    w.Rata[2]->setText("28/02/2025");
    numero->setFocus();
    // The count comes from a list, and a Delete that emptied it would leave dates on screen
    // belonging to no number of instalments.
    QTest::keyClick(numero, Qt::Key_Delete);
    EXPECT_EQ(numero->currentText(), "2");
    EXPECT_EQ(w.Rata[2]->text(), "28/02/2025");

    // Looks at both years: the unit and supplier entries of the new one and the mark of the old
    // one.
    const auto niente_scritto = [&](const char* caso) {
        EXPECT_TRUE(chiavi_record(nuovo("sd")).isEmpty()) << caso;
        EXPECT_TRUE(chiavi_record(nuovo("sf")).isEmpty()) << caso;
        EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").consolidata, 0) << caso;
    };
    // Index -1 leaves the list with no choice, the way round the Delete key tried above.
    numero->setCurrentIndex(-1);
    std::size_t da = u.messaggi.size();
    w.conferma();
    EXPECT_EQ(testi_da(u, da), QStringList{"Il numero delle rate deve essere compreso fra 1 e 12"});
    EXPECT_EQ(w.focusWidget(), numero);
    niente_scritto("finestra");

    const QString fine = ". Il consolidamento non è stato effettuato.";
    const struct {
        const char* nome;
        // Spoils one point of a valid plan of two instalments, so that the message can only
        // concern that point.
        std::function<void(PianoRateSaldo&)> guasta;
        QString messaggio;
    } casi[] = {
        {"nessuna rata", [](PianoRateSaldo& p) { p.numero_rate = 0; },
         "Il numero delle rate deve essere compreso fra 1 e 12" + fine},
        {"tredici rate", [](PianoRateSaldo& p) { p.numero_rate = 13; },
         "Il numero delle rate deve essere compreso fra 1 e 12" + fine},
        {"seconda data mancante", [](PianoRateSaldo& p) { p.date.removeLast(); },
         "La data della 2° rata non è valida" + fine},
        {"data vuota", [](PianoRateSaldo& p) { p.date[0].clear(); },
         "La data della 1° rata non è valida" + fine},
        {"data impossibile", [](PianoRateSaldo& p) { p.date[1] = "31/02/2025"; },
         "La data della 2° rata non è valida" + fine},
        {"percentuali",
         [](PianoRateSaldo& p) {
             p.rate_uguali = false;
             p.percentuali = {50, 40};
         },
         "La somma delle percentuali delle rate inserite manualmente non è uguale a 100%" + fine},
    };
    for (const auto& caso : casi) {
        // A fresh copy for each case, so that damages do not add up.
        OpzioniConsolidamento o = opzioni();
        caso.guasta(o.piano);
        da = u.messaggi.size();
        EXPECT_FALSE(consolida_gestione(o)) << caso.nome;
        // The same reasons as in the window, followed by the statement that nothing was done; a
        // single message, with no question before it.
        EXPECT_EQ(testi_da(u, da), QStringList{caso.messaggio}) << caso.nome;
        niente_scritto(caso.nome);

        // The carrying of the balances refuses it too, with the next year open.
        apri_pr_nuova_gestione();
        apri_sd_nuova_gestione();
        // A unit that owes 100 and has paid nothing: its balance needs instalments, so the spoiled
        // plan cannot go unnoticed as it might with a credit or a zero.
        Unita debitore = c.unita_base("01", ROSSI);
        debitore.consuntivo_tabelle_proprietario = 100;
        CorsaConsolidamento corsa;
        EXPECT_FALSE(genera_rate_saldo({{"01001", debitore}}, {}, o.piano, corsa)) << caso.nome;
        // Closed in each round, because the next one runs the whole consolidation, which opens the
        // same archives itself.
        chiudi_sd_nuova_gestione();
        chiudi_pr_nuova_gestione();
        niente_scritto(caso.nome);
    }

    // A whole plan: every carried due dated, its reference date with it.
    ASSERT_TRUE(consolida_gestione(opzioni()));
    const QStringList chiavi = chiavi_record(nuovo("sd"));
    ASSERT_FALSE(chiavi.isEmpty());
    for (const QString& k : chiavi) {
        const auto s = record_di<Scadenza>(nuovo("sd"), k);
        // Stored dates are in the year-month-day form, and the check is made on that form instead
        // of the one typed in the window.
        EXPECT_TRUE(data_memorizzata_corretta(s.data)) << k.toStdString();
        EXPECT_EQ(s.data_riferimento, s.data) << k.toStdString();
    }
}

TEST_F(Consolidamento, SenzaScadenzeRiportaITotaliESegnaLAnno) {
    CONSOL w;
    w.findChild<QCheckBox*>("check2")->setChecked(false);
    w.Rata[1]->setText("31/01/2025");
    w.conferma();
    EXPECT_EQ(u.testi().last(), "Operazione effettuata");
    EXPECT_TRUE(chiavi_record(nuovo("sd")).isEmpty());
    // With no entries made, the units' total is not carried either and stays 0, instead of 380.
    // Accounts, cash and the mark on the first year go ahead as usual.
    EXPECT_EQ(record_di<Gestione>(nuovo("ges"), "1").saldo_precedente, 0);
    EXPECT_EQ(record_di<ContoCorrente>(nuovo("cc"), "00061").saldo_precedente, 300);
    EXPECT_EQ(record_di<Cassa>(nuovo("cas"), "1").saldo_precedente, 1500);
    EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").consolidata, 1.0);
}

TEST_F(Consolidamento, LaBarraAvanzaPerOgniRecordDeiPassaggi) {
    // The fixture writes its records without going through the counters, so they are set by hand
    // to what it wrote. Their sum, 3 + 2 + 3 = 8, is the maximum expected of the bar.
    imposta_contatore("mc", 3);
    imposta_contatore("sd", 2);
    imposta_contatore("sf", 3);
    std::vector<int> valori;
    int massimo = -1;
    ASSERT_TRUE(consolida_gestione(opzioni(), [&](int v, int m) {
        valori.push_back(v);
        massimo = m;
    }));
    EXPECT_EQ(massimo, 8);
    EXPECT_TRUE(std::is_sorted(valori.begin(), valori.end()));
    // 0, the three supplier records, the three movements, then units and entries up to the maximum.
    ASSERT_GE(valori.size(), 9u);
    // The bar starts from 0 and moves by one for each supplier record and movement, up to 3 + 3 =
    // 6; the last two places belong to units and entries.
    EXPECT_EQ(std::vector<int>(valori.begin(), valori.begin() + 7), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(valori.back(), 8);
}

TEST_F(Consolidamento, UnaCorsaInterrottaAMetaLasciaIDueAnniComeErano) {
    // The run is cut from inside the bar's callback, so the bar is given a long way to go.
    imposta_contatore("mc", 100);
    const auto prima_sd = chiavi_record(nuovo("sd"));
    const auto prima_sf = chiavi_record(nuovo("sf"));
    const Gestione ges_nuova = record_di<Gestione>(nuovo("ges"), "1");
    const Cassa cas_nuova = record_di<Cassa>(nuovo("cas"), "1");
    const Unita unita = c.leggi_unita("01001");
    const auto o = opzioni();
    // The process ends once the third carried entry is written, its action still open.
    const pid_t figlio = avvia_figlio([&] {
        VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi); // the bar's maximum
        // The callback looks for the third entry in the next year's archive. Being in the same
        // process and action, it sees records not yet committed; the handle is tested first
        // because the archive is not open during the early steps.
        consolida_gestione(o, [](int, int) {
            Scadenza s;
            if (h_sd_nuova_gestione && vmx::VmxInAzione() &&
                VmxGetEsatto(h_sd_nuova_gestione, 0, QStringLiteral("00000003"), s) == vmx::VMX_OK)
                ::_exit(3);
        });
        // Reached if the cut never happened, and different from the 3 given by the callback, which
        // ends the process at once without closing or committing anything.
        return 1;
    });
    ASSERT_EQ(attendi_figlio(figlio), 3) << "the run was not cut while writing the entries";
    // What the child wrote before it ended must be gone for a reader that opens the files
    // afterwards.
    EXPECT_EQ(chiavi_record(nuovo("sd")), prima_sd);
    EXPECT_EQ(chiavi_record(nuovo("sf")), prima_sf);
    EXPECT_EQ(record_di<Gestione>(nuovo("ges"), "1"), ges_nuova);
    EXPECT_EQ(record_di<Cassa>(nuovo("cas"), "1"), cas_nuova);
    EXPECT_FALSE(esiste_record(nuovo("cc"), "00061"));
    EXPECT_EQ(c.leggi_unita("01001"), unita);
    EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").consolidata, 0);
    // And the run, made again, lands whole.
    ASSERT_TRUE(consolida_gestione(o));
    // The five entries start from a clean state: had any of the cut run remained, there would be
    // more of them or their keys would have jumped.
    EXPECT_EQ(chiavi_record(nuovo("sd")).size(), 5);
}

// A commit that fails (the disk full as it writes the master journal that
// ties the databases) names, in one box, the databases it was writing, the
// condominium's and the two years', and leaves them as they were.
TEST_F(Consolidamento, UnCommitFallitoNominaGliArchivi) {
    const auto prima_sd = chiavi_record(nuovo("sd"));
    // The databases are named with their full path and in a fixed order: the condominium, the year
    // being closed, the next one.
    const QString d = cartella_dati + codice_condominio;
    const QString atteso = "Non è possibile scrivere i file " + d + ".ISD, " + d + codice_gestione +
                           ".ISD, " + d + successiva + ".ISD: il disco è pieno. Nulla è stato registrato.";
    // Run in a child so that the simulated full disk ends with it and cannot affect the checks
    // made by the parent.
    const int esito = in_figlio([&] {
        riempi_nel_commit(1);
        if (consolida_gestione(opzioni())) return 1;
        const QStringList testi = u.testi();
        // Also requires that no message contains "DISCO PIENO": the failure must be told once, in
        // the text that names the files, and not a second time in general terms.
        if (!testi.isEmpty() && testi.last() == atteso && testi.filter("DISCO PIENO").isEmpty()) return 0;
        // The child's messages are lost when it ends, so they are printed for whoever has to
        // understand a failure.
        std::fprintf(stderr, "detto: %s\n", qPrintable(testi.join(" | ")));
        return 2;
    });
    EXPECT_EQ(esito, 0);
    EXPECT_EQ(chiavi_record(nuovo("sd")), prima_sd);
    EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").consolidata, 0);
}

TEST_F(Consolidamento, UnImportoFuoriScalaFermaLaCorsaENominaIlPasso) {
    // The original records, written back by the repairs of the cash and fund cases.
    const Cassa cassa = record_di<Cassa>(nome_file_gestione("cas"), "1");
    const Fondo fondo = record_di<Fondo>(nome_file_gestione("fon"), "Fondo riserva");
    // Each amount one a record may keep (a larger one makes its record
    // unreadable), their sum beyond what the currency holds.
    const double META = 5e14;
    // Each case exceeds the limit by a sum and not by a single amount: two dues of 5e14 make 1e15,
    // cash of 9e14 with 5e14 more makes 1.4e15, a fund has 5e14 twice. Records with 9e14 are
    // accepted, so the stop has to come from the arithmetic of the step named in passo.
    struct Caso {
        const char* nome;
        std::function<void()> guasta, ripara;
        const char* passo;
    } casi[] = {
        {"fornitore",
         [&] {
             sf("00102", META, 0);
             sf("00102", META, 0);
         },
         [&] {
             // Deletes the last two dues by counting back from sf_. The counter is not lowered, so
             // later keys go on after the gap.
             for (int i = 0; i < 2; ++i)
                 elimina_record(nome_file_gestione("sf"),
                                QStringLiteral("%1").arg(sf_ - i, 8, 10, QChar('0')));
         },
         "riporto dei saldi dei fornitori, fornitore 00102"},
        {"cassa",
         [&] {
             scrivi_record(nome_file_gestione("cas"), "1", Cassa{0, 9e14, 0});
             MovimentoCassa m;
             m.dare = META;
             scrivi_record(nome_file_gestione("mca"), "00000099", m);
         },
         [&] {
             scrivi_record(nome_file_gestione("cas"), "1", cassa);
             elimina_record(nome_file_gestione("mca"), "00000099");
         },
         "riporto del saldo di cassa"},
        {"fondo",
         [&] {
             Fondo f = fondo;
             f.saldo = f.saldo_precedente = META;
             scrivi_record(nome_file_gestione("fon"), f.nome, f);
         },
         [&] { scrivi_record(nome_file_gestione("fon"), fondo.nome, fondo); },
         "riporto dei saldi dei fondi, fondo Fondo riserva"},
        // A balance carried in and a payment taken back, each kept by its
        // record and by the unit's total: the balance they make is not.
        {"unità",
         [&] {
             // c.saldo does not return the key it used, so the keys are listed before and after,
             // and the new one is remembered for the repair.
             const QStringList prima = chiavi_record(nome_file_gestione("sd"));
             c.saldo("01001", ROSSI, TIPO_SALDO_PREC_PROPRIETARIO, 9e14, 0);
             for (const QString& k : chiavi_record(nome_file_gestione("sd")))
                 if (!prima.contains(k)) chiave_guasta_2 = k;
             // A negative payment increases the debt: 9e14 brought forward − (−9e14) paid =
             // 1.8e15.
             chiave_guasta = c.movimento(MOV_INCASSO, "", -9e14, 0, "01001", ROSSI, RUOLO_PROPRIETARIO);
         },
         [&] {
             elimina_record(nome_file_gestione("mc"), chiave_guasta);
             elimina_record(nome_file_gestione("sd"), chiave_guasta_2);
         },
         "generazione delle scadenze, unità 01001"},
    };
    const Gestione ges_nuova = record_di<Gestione>(nuovo("ges"), "1");
    for (const auto& caso : casi) {
        caso.guasta();
        const std::size_t da = u.messaggi.size();
        EXPECT_FALSE(consolida_gestione(opzioni())) << caso.nome;
        const QStringList testi = testi_da(u, da);
        // One message, which names the step and, where there is one, the supplier, fund or unit,
        // so that the user knows which amount to look for.
        EXPECT_EQ(testi, QStringList{"Il consolidamento non è stato effettuato: un importo supera il limite "
                                     "ammesso (" +
                                     QString(caso.passo) + "). Nessun dato è stato registrato."})
            << caso.nome;
        // For the later steps this matters most: by the time the units are reached, the suppliers,
        // cash and funds have already been carried and must be undone.
        EXPECT_TRUE(chiavi_record(nuovo("sd")).isEmpty()) << caso.nome;
        EXPECT_TRUE(chiavi_record(nuovo("sf")).isEmpty()) << caso.nome;
        EXPECT_EQ(record_di<Gestione>(nuovo("ges"), "1"), ges_nuova) << caso.nome;
        EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").consolidata, 0) << caso.nome;
        // Repaired before the next case, or the run would stop again at this step and never reach
        // the following one.
        caso.ripara();
    }
    // Mended, the same files consolidate.
    EXPECT_TRUE(consolida_gestione(opzioni()));
    // The usual total of 380 also proves that the repairs put everything back, with no extra
    // record left in the first year.
    EXPECT_EQ(record_di<Gestione>(nuovo("ges"), "1").saldo_precedente, 380);
}
