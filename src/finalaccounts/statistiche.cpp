/*
 * Builds two spreadsheet reports from the journal: what was spent on each expense item, and each
 * budgeted item against its spending. For both, one function gathers the figures from the
 * archives, a second lays them out in a sheet, and a third runs the two in that order. Gathering
 * keeps the rows in a vector, which fixes their order, and a map from item text to row index, so a
 * single pass over the journal is enough. Amounts are summed as Valuta and turned into double only
 * for cells and quotients.
 */
#include "statistiche.h"

#include <QDate>
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "F1Book.h"
#include "Foglio.h"
#include "archivi.h"
#include "contesto.h"
#include "date.h"
#include "lettura.h"
#include "ripartizione_tabelle.h"
#include "stampa_preventivo.h"
#include "utente.h"

namespace statistiche_cpp {
// The movements both statistics count: expenses (kinds below 5) with an amount.
bool spesa_contata(const Movimento& m) {
    // A negative amount passes the test as well and lowers its item's total; only an exact 0 is
    // dropped.
    return m.tipo < MOV_INCASSO && m.avere != 0;
}

// The last number the counter "mc" gave: the progress counts one step per movement.
int movimenti_registrati() {
    // Any result but VMX_OK counts as 0, so the progress maximum is then just the number of items.
    // The status is put back to 0 either way, so the outcome of this read does not linger.
    Progressivo p;
    const int n = VmxGetEsatto(h_pr, 0, QStringLiteral("mc"), p) == vmx::VMX_OK ? p.valore : 0;
    stato_archivi = 0;
    return n;
}

// The progress of a scan: one step per counted movement, up to the maximum.
struct Avanzamento {
    // A reference, so the caller's function must outlive this object; an empty one is allowed and
    // is tested before each call.
    const AvanzamentoStatistica& f;
    int valore = 0;
    int massimo = 0;
    void inizia(int m) {
        massimo = m;
        if (f) f(0, massimo);
    }
    void passo() {
        // The counter can be lower than the number of movements really counted, so the value stops
        // at the maximum: with a maximum of 3, a fourth step still reports 3 of 3.
        if (valore < massimo) ++valore;
        if (f) f(valore, massimo);
    }
};

// A stored date "yyyymmdd", or "dd/mm/yyyy" as typed.
QDate data_di(const QString& testo) {
    // Text that does not fit the chosen form gives an invalid QDate, which the caller has to test
    // before counting days.
    return testo.contains(QChar('/')) ? QDate::fromString(testo, QStringLiteral("dd/MM/yyyy"))
                                      : QDate::fromString(testo, QStringLiteral("yyyyMMdd"));
}

// a / b, or nothing when b is 0 (the cell is then left unwritten).
std::optional<double> quoziente(double a, double b) {
    if (b == 0) return std::nullopt;
    return a / b;
}
// T / ((B / P) × E), in that order of operations.
std::optional<double> utilizzo_relativo(double t, double b, int p, int e) {
    // With B = 1200, P = 300 and E = 75 the share due so far is 4 × 75 = 300, so T = 150 gives
    // 0.5. P is tested here because it divides first; E = 0 makes the divisor 0, and quoziente
    // then returns nothing.
    if (p == 0) return std::nullopt;
    return quoziente(t, b / double(p) * double(e));
}
} // namespace statistiche_cpp

using namespace statistiche_cpp;

std::vector<TotaleVoce> totali_spese_per_voce(const AvanzamentoStatistica& avanzamento) {
    std::vector<TotaleVoce> voci;
    // Keyed by description: an item's movements find it at once, however many items.
    std::unordered_map<QString, std::size_t> posizioni;
    apri_spe();
    VoceSpesa v;
    scorri_archivio(h_spe, 1, v, [&](const VoceSpesa& x, const QString&) {
        if (x.tipo >= VOCE_ACCREDITO) return;
        // The index is taken before the row is added, so size() is the position the row will get.
        // Should a description repeat, the map keeps the first row and the second stays at 0,
        // which the sheet leaves out.
        posizioni.emplace(x.descrizione, voci.size());
        voci.push_back({x.descrizione, Valuta()});
    });
    chiudi_spe();

    Avanzamento passo{avanzamento};
    // The maximum needs the number of items, so the progress can start only after the item scan.
    passo.inizia(int(voci.size()) + movimenti_registrati());
    apri_mc();
    Movimento m;
    scorri_archivio(h_mc, 1, m, [&](const Movimento& x, const QString&) {
        if (!spesa_contata(x)) return;
        auto it = posizioni.find(x.voce);
        if (it != posizioni.end()) voci[it->second].totale += Valuta::da_double(x.avere);
        passo.passo();
    });
    chiudi_mc();
    stato_archivi = 0;
    return voci;
}

void foglio_statistica_spese(F1Book& f, const std::vector<TotaleVoce>& voci) {
    f.imposta_testo(2, 1, QStringLiteral("Voce di spesa"));
    f.imposta_testo(2, 2, QStringLiteral("Importo"));
    int riga = 2, n = 0;
    Valuta somma;
    for (const TotaleVoce& v : voci) {
        // Summed before zero totals are skipped; n counts the rows really written, and the share
        // formulas below depend on it.
        somma += v.totale;
        if (v.totale == Valuta()) continue;
        ++n;
        ++riga;
        f.imposta_testo(riga, 1, v.descrizione);
        f.imposta_numero(riga, 2, v.totale.in_double());
    }
    // Empty rows of the range stay below the items, whatever the signs of the totals.
    f.ordina({3, 1, std::min(int(voci.size()) + 3, F1Book::MAX_RIGHE), 2}, true, -2);
    // The sum must be written after the sort, whose range reaches far enough to take this row in.
    // With 3 items written they fill rows 3 to 5, the sum lands in row 6, and the first share is
    // b3/b6.
    ++riga;
    f.imposta_numero(riga, 2, somma.in_double());
    f.imposta_bordi({riga, 2, riga, 2}, -1, -1, -1, 2, -1);
    for (int r = 3; r <= n + 2; ++r) {
        f.imposta_formula(r, 3, QStringLiteral("b%1/b%2").arg(r).arg(n + 3));
        f.imposta_formato({r, 3, r, 3}, QStringLiteral("##0,0%"));
    }
    f.imposta_font({2, 1, 2, 2}, font_titolo_foglio());
    // The range ends at column 2, so the shares in column 3 keep their percent format.
    formato_celle_scritte(f, {1, 1, riga + 1, 2}, formato_foglio_preventivo());
    f.adatta_colonne({1, 1, riga, 2});
    f.imposta_cella_attiva(1, 1);
    f.seleziona(1, 1, 1, 1);
}

void statistica_spese(const AvanzamentoStatistica& avanzamento) {
    utente().clessidra(true);
    const std::vector<TotaleVoce> voci = totali_spese_per_voce(avanzamento);
    // Without a sheet nothing is laid out, but the run still reaches the call that ends the
    // hourglass.
    if (F1Book* f = inizia_foglio_report()) {
        foglio_statistica_spese(*f, voci);
        concludi_foglio_report();
    }
    utente().clessidra(false);
}

DatiUtilizzo dati_utilizzo_preventivo(const AvanzamentoStatistica& avanzamento) {
    DatiUtilizzo d;
    const QDate inizio = data_di(inizio_gestione);
    const QDate fine = data_di(fine_gestione);
    const QDate oggi_avvio = data_di(oggi());
    // The first day itself is not counted: 1 January to 31 December of a common year gives 364. An
    // invalid date leaves the 0 default, and the relative quotient is then omitted.
    if (inizio.isValid() && fine.isValid()) d.periodo = int(inizio.daysTo(fine));
    if (inizio.isValid() && oggi_avvio.isValid()) d.trascorsi = int(inizio.daysTo(oggi_avvio));

    std::unordered_map<QString, std::size_t> posizioni;
    apri_bp();
    RigaPreventivo riga;
    scorri_archivio(h_bp, 0, riga, [&](const RigaPreventivo& r, const QString&) {
        // One row per item, whatever its number of budget lines: A 100, B 50, A 30 gives A 130 and
        // B 50, because the second A finds index 0 and adds no row.
        auto [it, nuova] = posizioni.emplace(r.voce, d.voci.size());
        if (nuova) d.voci.push_back({r.voce, {}, {}, {}});
        d.voci[it->second].preventivo += Valuta::da_double(r.importo);
    });
    chiudi_bp();

    Avanzamento passo{avanzamento};
    passo.inizia(int(d.voci.size()) + movimenti_registrati());
    // The machine's date now, not the one taken at start-up: what was spent up to this moment.
    const QString limite = oggi_aaaammgg();
    apri_mc();
    Movimento m;
    scorri_archivio(h_mc, 1, m, [&](const Movimento& x, const QString&) {
        if (!spesa_contata(x)) return;
        auto it = posizioni.find(x.voce);
        if (it != posizioni.end()) {
            VoceUtilizzo& v = d.voci[it->second];
            const Valuta importo = Valuta::da_double(x.avere);
            v.speso += importo;
            // Dates in "yyyymmdd" form sort as text in calendar order, so comparing strings is
            // enough. Later movements still count in speso.
            if (x.data <= limite) {
                v.speso_a_oggi += importo;
                d.speso_a_oggi += importo;
            }
        }
        passo.passo();
    });
    chiudi_mc();
    stato_archivi = 0;
    return d;
}

void foglio_utilizzo_preventivo(F1Book& f, const DatiUtilizzo& d) {
    const char* intestazioni[] = {"Voce di spesa", "Importo preventivo", "Importo speso",
                                  "% utilizzo assoluta", "% utilizzo relativa"};
    for (int c = 1; c <= 5; ++c)
        f.imposta_testo(2, c, QString::fromUtf8(intestazioni[c - 1]));
    auto numero = [&](int r, int c, std::optional<double> v) {
        if (v) f.imposta_numero(r, c, *v);
    };
    int riga = 2;
    Valuta preventivo, speso;
    for (const VoceUtilizzo& v : d.voci) {
        // The totals take in every item before the skip: one whose budget lines cancel out gets no
        // row, yet its spending is in the last row.
        preventivo += v.preventivo;
        speso += v.speso;
        if (v.preventivo == Valuta()) continue;
        ++riga;
        const double b = v.preventivo.in_double();
        f.imposta_testo(riga, 1, v.voce);
        f.imposta_numero(riga, 2, b);
        f.imposta_numero(riga, 3, v.speso.in_double());
        numero(riga, 4, quoziente(v.speso.in_double(), b));
        numero(riga, 5, utilizzo_relativo(v.speso_a_oggi.in_double(), b, d.periodo, d.trascorsi));
    }
    ++riga;
    f.imposta_numero(riga, 2, preventivo.in_double());
    f.imposta_numero(riga, 3, speso.in_double());
    numero(riga, 4, quoziente(speso.in_double(), preventivo.in_double()));
    // Worked out from the summed amounts, not by averaging the percentages of the rows.
    numero(riga, 5,
           utilizzo_relativo(d.speso_a_oggi.in_double(), preventivo.in_double(), d.periodo, d.trascorsi));

    f.imposta_bordi({riga, 2, riga, 5}, -1, -1, -1, 2, -1);
    f.imposta_font({2, 1, 2, 5}, font_titolo_foglio());
    formato_celle_scritte(f, {1, 1, riga + 1, 3}, formato_foglio_preventivo());
    formato_celle_scritte(f, {1, 4, riga + 1, 5}, QStringLiteral("##0%"));
    f.adatta_colonne({1, 1, riga, 5});
    f.imposta_cella_attiva(1, 1);
    f.seleziona(1, 1, 1, 1);
}

void utilizzo_preventivo(const AvanzamentoStatistica& avanzamento) {
    utente().clessidra(true);
    const DatiUtilizzo d = dati_utilizzo_preventivo(avanzamento);
    if (F1Book* f = inizia_foglio_report()) {
        foglio_utilizzo_preventivo(*f, d);
        concludi_foglio_report();
    }
    utente().clessidra(false);
}
