// The year-end consolidation on the final accounts' large case
// (bench::opzioni_consuntivo_grande: 100 units a building, an owner and a
// tenant each, 40 tables, 20 journal movements and 34 ledger entries a unit)
// at 1,000, 3,000 and 9,900 units, with 300 suppliers and 10 supplier dues and
// 2 cash movements every 3 units, five accounts, three funds and the next year
// opened; the carried dues in 12 instalments. The whole run against the same
// reads, arithmetic and writes in plain SQLite, which must leave the same rows
// in both years.
//
// The run writes into the next year: its database is put back as it was
// before each run, untimed.
#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdio>
#include <memory>
#include <unordered_map>

#include "archivi.h"
#include "bench_comune.h"
#include "consolidamento.h"
#include "consuntivo_grezzo.h"
#include "contesto.h"
#include "gestioni.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "record_prova.h"
#include "utente.h"

namespace {
using bench::fallito;
using namespace bench::grezzo;

// Asks for two yearly books, because the run carries balances from the first into the second,
// which must already be open.
OpzioniGrandeInstallazione opzioni_consolidamento(int unita) {
    OpzioniGrandeInstallazione o = bench::opzioni_consuntivo_con_tesoreria(unita);
    o.gestioni = 2;
    return o;
}

// The plan of the window: 12 equal monthly instalments from January 2025, in euro, not rounded.
constexpr int RATE = 12;

// The constructor fills the plan, keeps a copy of the next year, lets the program run once and
// then holds the floor to the same rows. Only the next year is put back between runs; what a run
// rewrites in the current year stays there.
struct DatiConsolidamentoBench : bench::InstallazioneGrande {
    OpzioniConsolidamento opzioni;
    QString database_nuovo, copia_nuovo;
    int scadenze_riportate = 0, fornitori_riportati = 0;

    explicit DatiConsolidamentoBench(int unita) : InstallazioneGrande(opzioni_consolidamento(unita)) {
        scegli_supercondominio();
        // The window's lists and plan: every supplier, account and fund.
        for (const QString& v : voci_fornitori_consolidamento())
            opzioni.fornitori << v.right(5);
        for (const QString& v : voci_conti_consolidamento())
            opzioni.conti << v.right(5);
        // The funds' entries are used whole as keys, so nothing is cut from them.
        opzioni.fondi = voci_fondi_consolidamento();
        PianoRateSaldo& p = opzioni.piano;
        p.numero_rate = RATE;
        p.euro_nuova_gestione = VALUTA_EURO;
        p.inizio_nuova_gestione = "20250101";
        // Day and month are padded to two digits because grezzo() cuts these dates by position:
        // month 3 gives "10/03/2025".
        for (int m = 1; m <= RATE; ++m)
            p.date << QStringLiteral("10/%1/2025").arg(m, 2, 10, QChar('0'));
        if (opzioni.fornitori.size() != 300) fallito("fornitori");

        database_nuovo = database_gestione_successiva();
        copia_nuovo = database_nuovo + ".copia";
        // The files are closed before the copy, so that it is taken from a database with no open
        // connection still writing to it.
        chiudi_archivi_di_prova();
        if (!QFile::copy(database_nuovo, copia_nuovo)) fallito("copia della gestione successiva");
        scegli_supercondominio();
        // One run to count what it writes and to compare the floor with.
        if (!consolida_gestione(opzioni)) fallito("consolida_gestione");
        // Counted while the run's rows are still there: ripristina() below takes them away again.
        scadenze_riportate = int(conta_record(nome_file(codice_condominio, "02", "sd")));
        fornitori_riportati = int(conta_record(nome_file(codice_condominio, "02", "sf")));
        const std::string progetto = impronta();
        // The floor has to start from the same state as the program did. On top of the first run
        // it would find the counters already advanced, and its rows would get other keys.
        ripristina();
        grezzo();
        if (impronta() != progetto) fallito("il consolidamento grezzo non scrive le stesse righe");
        ripristina();
    }

    // The next year's database back from its copy, every file closed meanwhile.
    void ripristina() {
        chiudi_archivi_di_prova();
        // QFile::copy does not overwrite an existing file, so the used database has to be removed
        // first.
        if (!QFile::remove(database_nuovo) || !QFile::copy(copia_nuovo, database_nuovo))
            fallito("ripristino della gestione successiva");
        scegli_supercondominio();
    }

    // Every row the run writes, in both years, as stored.
    std::string impronta() const {
        vmx::VmxRilasciaLetture();
        // In the SQL the current year is main and the next year is n, hence the prefixes in the
        // table list below.
        Connessione c(database_gestione(), database_condominio(), database_gestione_successiva());
        std::string tutto;
        for (const char* t : {"main.edi", "main.ges", "n.sd", "n.sf", "n.cas", "n.cc", "n.fon", "n.ges", "n.pr"}) {
            // Sorting by key makes the result independent of the order in which the rows were
            // inserted. Only key and record are compared, not the index columns.
            Istruzione q(c.db(), std::string("SELECT k, r FROM ") + t + " ORDER BY k");
            while (q.passo() == SQLITE_ROW) {
                // The zero bytes part key from record, so that "ab" with "c" does not read like
                // "a" with "bc".
                tutto.append(q.colonna_testo(0)).push_back('\0');
                tutto.append(q.colonna_blob(1)).push_back('\0');
            }
        }
        return tutto;
    }

    void grezzo() const;
};

// ------------------------------------------------------------------ the floor

std::string cifre(std::int64_t n, int larghezza) {
    char b[24];
    // The width comes from the argument, so cifre(42, 8) gives "00000042". With the padding the
    // keys sort as text in the order of their numbers.
    std::snprintf(b, sizeof b, "%0*lld", larghezza, static_cast<long long>(n));
    return b;
}

// The next year's counter of a file, read and written back by the caller.
struct Contatore {
    std::string chiave;
    // The last number given out: writers increment it first and then use it.
    std::int32_t valore = 0;
    // The text that follows the number in the record, kept only to be written back unchanged.
    std::string testo;
};

Contatore leggi_contatore(Connessione& c, const char* nome) {
    Istruzione q(c.db(), "SELECT r FROM n.pr WHERE k = ?1");
    q.testo(1, nome);
    // Without a stored row the counter starts at 0, and the first key given out is number 1.
    Contatore k{nome, 0, {}};
    if (q.passo() == SQLITE_ROW) {
        const std::string_view r = q.colonna_blob(0);
        // The record is a 32-bit number at byte 0 and a text from byte 4, the layout
        // scrivi_contatore() writes back.
        k.valore = intero32_in(r, 0);
        k.testo = testo_in(r, 4);
    }
    return k;
}

void scrivi_contatore(Connessione& c, const Contatore& k) {
    Codifica r;
    r.int32(k.valore).testo(k.testo);
    // Replacing on insert also covers a counter that had no row when it was read.
    Istruzione w(c.db(), "INSERT OR REPLACE INTO n.pr(k, r) VALUES(?1, ?2)");
    w.testo(1, k.chiave);
    w.blob(2, r.dati());
    w.esegui();
}

// A record read by key (empty when missing) and one rewritten with a double replaced.
std::string leggi_riga(Connessione& c, const std::string& tabella, std::string_view chiave) {
    // The table name is joined into the text because SQLite binds values, not identifiers.
    Istruzione q(c.db(), "SELECT r FROM " + tabella + " WHERE k = ?1");
    q.testo(1, chiave);
    // The bytes are copied into a string because the column's memory belongs to the statement,
    // which ends with this function.
    return q.passo() == SQLITE_ROW ? std::string(q.colonna_blob(0)) : std::string();
}

void riscrivi_doppio(Connessione& c, const std::string& tabella, std::string_view chiave, std::string r,
                     std::uint32_t posizione, double valore, const std::string& indice = {}) {
    // Overwrites eight bytes in place and leaves the rest of the record as read. The caller must
    // pass a position worked out on this very record, with at least eight bytes from there on.
    std::memcpy(r.data() + posizione, &valore, 8);
    // The ?3 placeholder exists only when an index value is given, so the binding below depends on
    // the same test.
    Istruzione w(c.db(), "UPDATE " + tabella + " SET r = ?1" + (indice.empty() ? "" : ", i1 = ?3") + " WHERE k = ?2");
    w.blob(1, r);
    w.testo(2, chiave);
    if (!indice.empty()) w.testo(3, indice);
    w.esegui();
}

// A ledger entry of a carried balance, as the program stores it.
struct RigaSaldo {
    std::string data, persona, unita, descrizione, data_pagamento;
    std::int16_t tipo, ruolo, saldata;
    double dare, avere;
};

// Works through suppliers, cash, accounts and funds, then the units' balances and last the two
// year records, on one connection and in one transaction. Rows must be numbered in the program's
// order, since impronta() compares the keys too.
void DatiConsolidamentoBench::grezzo() const {
    const PianoRateSaldo& piano = opzioni.piano;
    Connessione c(database_gestione(), database_condominio(), database_gestione_successiva());
    // Takes the write lock before the first read. Without an explicit transaction each statement
    // would commit by itself, and the floor would measure that instead.
    c.esegui("BEGIN IMMEDIATE");
    const std::string inizio = piano.inizio_nuova_gestione.toStdString();

    // The suppliers' balances: one pass over the dues, summed by supplier.
    {
        static const Tracciato tsf(ScadenzaFornitore::info.tmpl);
        std::vector<std::uint32_t> in;
        std::unordered_map<std::string, std::pair<Valuta, Valuta>> totali;
        // Keeps the suppliers in the order of the options: the map has no order of its own, and
        // the order decides which number each due gets.
        std::vector<std::string> codici;
        for (const QString& f : opzioni.fornitori) {
            codici.push_back(f.toStdString());
            // Every chosen supplier starts at zero, so the dues of one that was not chosen are
            // recognised by their missing entry and skipped.
            totali.emplace(codici.back(), std::pair<Valuta, Valuta>{});
        }
        Istruzione q(c.db(), "SELECT r FROM main.sf ORDER BY k");
        while (q.passo() == SQLITE_ROW) {
            const std::string_view r = q.colonna_blob(0);
            if (!tsf.inizi(r, in, 5)) fallito("scadenza fornitore grezza");
            auto it = totali.find(std::string(testo_in(r, in[1])));
            if (it == totali.end()) continue;
            it->second.first += Valuta::da_double(doppio_in(r, in[4]));
            it->second.second += Valuta::da_double(doppio_in(r, in[5]));
        }
        Contatore k = leggi_contatore(c, "sf");
        Istruzione w(c.db(), "INSERT INTO n.sf(k, r, i1, i2, i3) VALUES(?1, ?2, ?3, ?4, ?5)");
        Codifica r;
        for (const std::string& f : codici) {
            const auto& [dare, avere] = totali[f];
            const Valuta saldo = dare - avere;
            // A settled supplier gets no row and uses up no number.
            if (saldo == Valuta()) continue;
            // Supplier and date joined, as "00012" and "20250101" give "0001220250101"; it goes
            // both into the record and into the index column i3.
            const std::string fd = f + inizio;
            r.clear();
            r.testo(inizio).testo(f).testo(fd).testo("Saldo precedente gestione");
            // The balance goes on one side only: with 500 dare and 620 avere it is -120, stored as
            // 0 dare and 120 avere.
            r.dbl(saldo > Valuta() ? saldo.in_double() : 0).dbl(saldo < Valuta() ? saldo.assoluto().in_double() : 0);
            r.testo({}).int16(0).int16(SF_SALDO_PRECEDENTE).testo({}).testo({}).dbl(0).dbl(0).dbl(0);
            const std::string chiave = cifre(++k.valore, 8);
            w.testo(1, chiave);
            w.blob(2, r.dati());
            w.testo(3, inizio);
            w.testo(4, f);
            w.testo(5, fd);
            w.esegui();
        }
        // Saved after the loop, so that the next due entered in that year does not take a number
        // already used.
        scrivi_contatore(c, k);
    }
    // The cash: the movements summed, the closing balance into the next year.
    {
        double dare = 0, avere = 0;
        static const Tracciato tmca(MovimentoCassa::info.tmpl);
        std::vector<std::uint32_t> in;
        // The amounts are added as plain doubles, where the order of the additions can change the
        // last bits, so the order is fixed. The sum becomes a Valuta once, at the end.
        Istruzione q(c.db(), "SELECT r FROM main.mca ORDER BY i1, k");
        while (q.passo() == SQLITE_ROW) {
            const std::string_view r = q.colonna_blob(0);
            if (!tmca.inizi(r, in, 3)) fallito("movimento di cassa grezzo");
            dare += doppio_in(r, in[2]);
            avere += doppio_in(r, in[3]);
        }
        const std::string attuale = leggi_riga(c, "main.cas", "1");
        const std::string nuova = leggi_riga(c, "n.cas", "1");
        // Opening balance plus receipts less payments: 1,000 + 250 - 300 gives 950. The result
        // goes to the same byte 8 of the next year's record, where it is the opening balance.
        const double chiusura = Valuta::da_double(doppio_in(attuale, 8) + dare - avere).in_double();
        riscrivi_doppio(c, "n.cas", "1", nuova, 8, chiusura);
    }
    // Each account's and fund's closing balance into the next year's record.
    auto riporta = [&](const std::string& attuali, const std::string& nuovi, const QStringList& chiavi,
                       const Tracciato& t, int saldo, int precedente) {
        std::vector<std::uint32_t> in;
        for (const QString& k : chiavi) {
            const std::string chiave = k.toStdString();
            const std::string a = leggi_riga(c, attuali, chiave);
            const std::string n = leggi_riga(c, nuovi, chiave);
            if (!t.inizi(a, in)) fallito("conto o fondo grezzo");
            // The closing balance is the previous balance plus the year's own: 1,000 and 250 make
            // 1,250, which becomes the previous balance of the new record.
            const Valuta chiusura = Valuta::da_double(doppio_in(a, in[std::size_t(precedente)])) +
                                    Valuta::da_double(doppio_in(a, in[std::size_t(saldo)]));
            // The positions are worked out again because the texts in the two records can differ
            // in length, which shifts the fields after them.
            if (!t.inizi(n, in)) fallito("conto o fondo grezzo");
            riscrivi_doppio(c, nuovi, chiave, n, in[std::size_t(precedente)], chiusura.in_double());
        }
    };
    static const Tracciato tcc(ContoCorrente::info.tmpl), tfon(Fondo::info.tmpl);
    // The two numbers are field indexes in the record's layout, first the year's balance and then
    // the previous one.
    riporta("main.cc", "n.cc", opzioni.conti, tcc, 10, 11);
    riporta("main.fon", "n.fon", opzioni.fondi, tfon, 1, 2);

    // The final accounts, then each unit's balances as the next year's dues.
    ConsuntivoGrezzo g(c);
    // These steps must precede the loop over the units, which reads the amounts and previous
    // balances they leave in g.
    g.carica();
    g.giornale(true);
    g.saldi(true);
    g.scrivi();
    Contatore k = leggi_contatore(c, "sd");
    Istruzione w(c.db(), "INSERT INTO n.sd(k, r, i1, i2, i3, i4, i5) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    std::vector<std::string> date;
    // Turns "10/03/2025" into "20250310", once for all the units, so that the dates sort as text.
    for (const QString& d : piano.date)
        date.push_back(d.mid(6, 4).toStdString() + d.mid(3, 2).toStdString() + d.left(2).toStdString());
    Codifica r;
    auto scrivi = [&](const RigaSaldo& s) {
        // Person with date and unit with date are stored in the record and again in i3 and i5, so
        // record and index columns are filled from the same strings.
        const std::string pd = s.persona + s.data, ud = s.unita + s.data;
        r.clear();
        r.testo(s.data).testo(s.persona).testo(pd).testo(s.unita).testo(ud).testo(s.descrizione);
        r.int16(s.tipo).int16(s.ruolo).dbl(s.dare).dbl(s.avere).testo(s.data).testo(s.data_pagamento);
        r.testo({}).testo({}).int16(s.saldata).int16(0).int16(0).testo({}).testo({}).testo({}).dbl(0).dbl(0).dbl(0);
        // The counter is shared by all the calls, so credits and instalments are numbered in one
        // sequence, in the order they are written.
        const std::string chiave = cifre(++k.valore, 8);
        w.testo(1, chiave);
        w.blob(2, r.dati());
        w.testo(3, s.data);
        w.testo(4, s.persona);
        w.testo(5, pd);
        w.testo(6, s.unita);
        w.testo(7, ud);
        w.esegui();
    };
    const std::string descrizione = piano.descrizione.toStdString();
    Valuta totale;
    // Stands in for units without previous balances. It is declared outside the loop because p
    // refers to it without copying.
    const SaldiGrezzi nessuno{};
    for (const UnitaGrezza& u : g.unita()) {
        auto it = g.saldi_letti().find(u.chiave);
        const SaldiGrezzi& p = it == g.saldi_letti().end() ? nessuno : it->second;
        // The amounts are kept as doubles and converted one by one, so that the sums below are
        // made in Valuta.
        auto da = [&](int campo) { return Valuta::da_double(u.campi[std::size_t(campo)]); };
        const Valuta chiusura[4] = {
            p[0] + da(TAB_P) + da(IND_P) - da(PAG_P) - da(ACC_P),
            p[1] + da(TAB_I) + da(IND_I) - da(PAG_I) - da(ACC_I),
            p[2] + da(TAB_PREC_P) + da(PREV_P) - da(STRAORD_P) - da(ACC_PREC_P),
            p[3] + da(TAB_PREC_I) + da(PREV_I) - da(STRAORD_I) - da(ACC_PREC_I)};
        // Each balance is the previous one plus charges less payments: 50 + 900 + 100 - 600 - 200
        // gives 250. All four enter the year's total, but only the first two become ledger entries
        // below.
        for (const Valuta& v : chiusura)
            totale += v;
        for (int ruolo = 0; ruolo < 2; ++ruolo) {
            const bool proprietario = ruolo == 0;
            const Valuta saldo = chiusura[ruolo];
            // Starts blank for each role, so a credit keeps dare at 0, while instalments keep
            // avere at 0, no payment date and the unsettled mark.
            RigaSaldo s{};
            // After a takeover the balance passes to the incoming person, not to the one who left.
            s.persona = proprietario ? (u.subentro_p ? u.nuovo_p : u.proprietario)
                                     : (u.subentro_i ? u.nuovo_i : u.codice_inquilino);
            s.unita = u.chiave;
            s.tipo = proprietario ? TIPO_SALDO_PREC_PROPRIETARIO : TIPO_SALDO_PREC_INQUILINO;
            s.ruolo = proprietario ? RUOLO_PROPRIETARIO : RUOLO_INQUILINO;
            if (saldo < Valuta()) {
                const Valuta credito = saldo.assoluto().arrotonda_meta_su(2);
                // A credit below half a cent, such as 0.004, rounds to nothing and is not written.
                if (credito == Valuta()) continue;
                // A credit is a single entry on the first day of the new year, already settled on
                // that same day, and is not split into instalments.
                s.data = s.data_pagamento = inizio;
                s.descrizione = "Credito precedente gestione";
                s.avere = credito.in_double();
                s.saldata = 1;
                scrivi(s);
                continue;
            }
            if (saldo == Valuta()) continue;
            // Equal instalments to the cent, the last one taking what the roundings left.
            Valuta rate[RATE], altre;
            // Index of the last part above zero. It stays -1 when the division leaves nothing, and
            // then the instalments are all zero and none is written.
            int ultima = -1;
            for (int i = 0; i < RATE; ++i) {
                const Valuta grezza = quoziente_valuta(saldo.in_double(), RATE);
                rate[i] = grezza.arrotonda_meta_su(2);
                if (grezza > Valuta()) ultima = i;
            }
            for (int i = 0; i < RATE; ++i)
                if (i != ultima) altre += rate[i];
            // For 100.00 the parts are 8.33; eleven of them make 91.63, so the last one is 8.37
            // and the sum is exact.
            if (ultima >= 0) rate[ultima] = saldo.arrotonda_meta_su(2) - altre;
            for (int i = 0; i < RATE; ++i) {
                // Small balances leave empty instalments: 0.05 in twelve parts rounds to 0.00
                // each, and only the last is written, with the whole 0.05.
                if (rate[i] == Valuta()) continue;
                s.data = date[std::size_t(i)];
                s.descrizione = descrizione + " " + std::to_string(i + 1) + "\u00b0 rata";
                s.dare = rate[i].in_double();
                scrivi(s);
            }
        }
    }
    // Written back once, after the last unit, with the number of the last entry.
    scrivi_contatore(c, k);
    // The year's total into the next year, and the current year consolidated.
    static const Tracciato tges(Gestione::info.tmpl);
    std::vector<std::uint32_t> in;
    const std::string gn = leggi_riga(c, "n.ges", "1");
    if (!tges.inizi(gn, in)) fallito("gestione grezza");
    // The total includes the balances of all the units, also those too small to become an entry.
    riscrivi_doppio(c, "n.ges", "1", gn, in[8], totale.in_double());
    const std::string ga = leggi_riga(c, "main.ges", "1");
    // The positions found for the next year's record do not hold for this one, so they are worked
    // out again before the write.
    if (!tges.inizi(ga, in)) fallito("gestione grezza");
    riscrivi_doppio(c, "main.ges", "1", ga, in[11], 1.0);
    // From here the rows are visible to other connections, such as the one impronta() opens to
    // compare them.
    c.esegui("COMMIT");
}

DatiConsolidamentoBench& dati_consolidamento(int unita) {
    return bench::dati_di<DatiConsolidamentoBench>(unita);
}

void BM_Consolidamento(benchmark::State& s) {
    const int n = int(s.range(0));
    DatiConsolidamentoBench& d = dati_consolidamento(n);
    // Takes the program's run, the floor and the reset, in that order. Both runs need the reset,
    // because each adds rows and advances the counters in the next year.
    bench::confronta(
        s, "consolidamento", n,
        [&] {
            if (!consolida_gestione(d.opzioni)) fallito("consolidamento");
        },
        [&] { d.grezzo(); }, [&] { d.ripristina(); });
    // These counts come from the run made in the constructor, not from the timed ones.
    s.counters["scadenze"] = d.scadenze_riportate;
    s.counters["fornitori"] = d.fornitori_riportati;
}

// The benchmarks are registered as a side effect of initialising this constant, before main()
// starts; its value carries no information.
const bool registrati = [] {
    for (int n : bench::DIMENSIONI)
        bench::registra_confronto("BM_Consolidamento", BM_Consolidamento, n);
    return true;
}();
} // namespace
