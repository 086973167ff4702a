/*
 * Lays out the result of a final-accounts run either as a spreadsheet or as fixed-width printed
 * text. Both forms walk the units in the order given, ask righe_unita for each unit's person rows
 * and finish with a row of totals. The sheet keeps allocated and individual expenses in separate
 * columns, while the print adds them into one. esegui_stampa_consuntivo performs the run, then
 * produces just one of the two forms, or neither when the run returns nothing.
 */
#include "stampa_consuntivo.h"

#include <array>

#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "carattere_adattato.h"
#include "contesto.h"
#include "date.h"
#include "formato.h"
#include "righe_consuntivo.h"
#include "stampa_preventivo.h"
#include "stampa_report.h"
#include "utente.h"

namespace stampa_consuntivo_cpp {
// Both heading lines are spaced by hand to match the rows below them. Changing a width in
// riga_importi or in the unit's line means changing these too.
const QString INTESTAZIONE_1 =
    QStringLiteral("Unità           Scala Piano Interno     Saldo           Totale      Totale                       ");
const QString INTESTAZIONE_2 =
    QStringLiteral("Proprietario/Inquilino                  Precedente      Spese       Pagato   Accrediti       Saldo");
// 98 is the full row: 38 columns for the name plus five amounts of 12.
const QString SEPARATORE = QString(98, QChar('-'));

// A code without a name gives an empty text, so the row is still written with its amounts.
QString nome_di(const DatiConsuntivo& d, const QString& codice) {
    auto it = d.nomi.find(codice);
    return it == d.nomi.end() ? QString() : it->second;
}

const SaldoPrecedente& saldo_di(const DatiConsuntivo& d, const QString& chiave) {
    // One shared default value, so a reference can be returned even for a unit without previous
    // balances.
    static const SaldoPrecedente nessuno;
    auto it = d.saldi.find(chiave);
    return it == d.saldi.end() ? nessuno : it->second;
}

// The five amounts of a printed row, each in its 12 columns after the 38 of the name.
QString riga_importi(const QString& nome, const std::array<Valuta, 5>& v) {
    // Pads short names but does not cut long ones: a name beyond 38 characters starts the amounts
    // further right.
    QString r = nome.leftJustified(38, QChar(' '));
    for (const Valuta& x : v) {
        const QString t = testo_importo_stampa(x.in_double());
        // A figure wider than its field right after another figure keeps a blank between the two.
        if (t.size() > 12 && !r.isEmpty() && !r.endsWith(QChar(' '))) r += QChar(' ');
        accoda_a_destra(r, t, 12);
    }
    return r;
}

// Six running totals of the sheet and five of the print: previous balance,
// expenses (allocated, individual), payments, credits.
struct TotaliConsuntivo {
    Valuta precedente, tabelle, individuali, pagato, accrediti;
    // Each amount becomes currency before it is added, so the totals add up currency amounts
    // instead of gathering the small errors of doubles.
    void aggiungi(const RigaConsuntivo& r) {
        precedente += r.saldo_precedente;
        tabelle += Valuta::da_double(r.tabelle);
        individuali += Valuta::da_double(r.individuali);
        pagato += Valuta::da_double(r.pagato);
        accrediti += Valuta::da_double(r.accrediti);
    }
    // What is owed less what was received: 100 previous, 250 allocated and 30 individual, less 300
    // paid and 20 credited, leave 60.
    Valuta saldo() const { return precedente + tabelle + individuali - pagato - accrediti; }
};
} // namespace stampa_consuntivo_cpp

using namespace stampa_consuntivo_cpp;

// The stored dates are turned to day-first order before they are formatted as dates.
QString intestazione_consuntivo(const Gestione& g) {
    return "Bilancio consuntivo dal " + ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(g.data_inizio)) + " al " +
           ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(g.data_fine));
}

void foglio_consuntivo(F1Book& f, const DatiConsuntivo& d, const QString& intestazione, bool subentro) {
    const bool super = d.condominio.supercondominio == 1;
    // Writes two heading rows, r and r + 1. Columns 8 and 9 have a heading only in the second.
    auto intestazioni = [&](int r) {
        const char* prima[] = {"Unità", "Scala", "Piano", "Interno", "Saldo", "Spese", "Spese"};
        for (int c = 1; c <= 7; ++c)
            f.imposta_testo(r, c, QString::fromUtf8(prima[c - 1]));
        f.imposta_testo(r + 1, 1, QStringLiteral("Proprietario/Inquilino"));
        f.imposta_testo(r + 1, 5, QStringLiteral("Precedente"));
        f.imposta_testo(r + 1, 6, QStringLiteral("Ripartite"));
        f.imposta_testo(r + 1, 7, QStringLiteral("Individuali"));
        f.imposta_testo(r + 1, 8, QStringLiteral("Pagato"));
        f.imposta_testo(r + 1, 9, QStringLiteral("Accrediti"));
        // In a supercondominium the last column is headed as the total to pay, otherwise as the
        // balance; the figure below is computed the same way in both.
        if (super) {
            f.imposta_testo(r, 10, QStringLiteral("Totale"));
            f.imposta_testo(r + 1, 10, QStringLiteral("da pagare"));
        } else {
            f.imposta_testo(r + 1, 10, QStringLiteral("Saldo"));
        }
    };

    f.imposta_testo(1, 1, d.condominio.descrizione + "  " + intestazione);
    BlocchiEdificiFoglio blocchi(f, d.condominio, super, 10, 11, intestazioni);
    int riga = blocchi.inizia();

    TotaliConsuntivo totali;
    for (const auto& [chiave, u] : d.unita) {
        blocchi.prima_di(u, riga);
        ++riga;
        f.imposta_testo(riga, 1, u.descrizione);
        f.imposta_testo(riga, 2, u.scala);
        f.imposta_testo(riga, 3, u.piano);
        f.imposta_testo(riga, 4, u.interno);
        // The number of rows depends on the unit, so riga advances inside this loop and not by a
        // fixed step.
        for (const RigaConsuntivo& r : righe_unita(u, saldo_di(d, chiave), subentro, true)) {
            ++riga;
            f.imposta_testo(riga, 1, nome_di(d, r.persona) + suffisso_foglio(r));
            f.imposta_numero(riga, 5, r.saldo_precedente.in_double());
            f.imposta_numero(riga, 6, r.tabelle);
            f.imposta_numero(riga, 7, r.individuali);
            f.imposta_numero(riga, 8, r.pagato);
            f.imposta_numero(riga, 9, r.accrediti);
            // The balance is written as computed, without the cut that the print applies to
            // tenants.
            f.imposta_numero(riga, 10, r.saldo().in_double());
            totali.aggiungi(r);
        }
        blocchi.linea(riga + 1);
    }

    // Leaves a blank row before the totals: after a last row 20 they go on row 22.
    riga += 2;
    f.imposta_numero(riga, 5, totali.precedente.in_double());
    f.imposta_numero(riga, 6, totali.tabelle.in_double());
    f.imposta_numero(riga, 7, totali.individuali.in_double());
    f.imposta_numero(riga, 8, totali.pagato.in_double());
    f.imposta_numero(riga, 9, totali.accrediti.in_double());
    // Derived from the column totals, so it agrees with the other figures of this row.
    f.imposta_numero(riga, 10, totali.saldo().in_double());
    f.imposta_testo(riga, 1, QStringLiteral("Totali"));

    formato_celle_scritte(f, {1, 1, riga + 1, 11}, formato_foglio_preventivo());
    // Row 1 is left out, since the condominium's name and heading would stretch the first column.
    f.adatta_colonne({2, 1, riga, 11});
    f.imposta_cella_attiva(1, 1);
    f.seleziona(1, 1, 1, 1);
}

void stampa_consuntivo(VSPrinter& s, const DatiConsuntivo& d, const QString& intestazione, bool subentro) {
    const bool super = d.condominio.supercondominio == 1;
    const QString titolo = riga_intestazione_preventivo(intestazione);
    // The 98 columns stay on one line of paper.
    adatta_dimensione_a_riga(s, INTESTAZIONE_2, righe_pagina_report());
    auto grassetto = [&](bool b) { s.imposta_grassetto(b); };

    s.scrivi(d.condominio.descrizione);
    s.scrivi(d.condominio.indirizzo);
    s.scrivi(d.condominio.citta);
    s.scrivi(QString());
    grassetto(true);
    s.scrivi(titolo);
    s.scrivi(QString());
    QString edificio;
    if (super) {
        // The first building's heading is written before the loop, and edificio is set to 01 so
        // that its units do not trigger a second one. Index 1 of the names is building 01.
        s.scrivi(d.condominio.nomi_edifici[1]);
        edificio = QStringLiteral("01");
    }
    s.scrivi(INTESTAZIONE_1);
    s.scrivi(INTESTAZIONE_2);
    grassetto(false);
    s.scrivi(SEPARATORE);
    // Lines already on the page: three of address, a blank, the title, a blank, two headings and
    // the separator make 9, and a building's name makes 10.
    int contatore = super ? 10 : 9;

    std::array<Valuta, 5> totali{}; // previous balance, expenses, paid, credits; the balance at the end
    for (const auto& [chiave, u] : d.unita) {
        // Compares only with the previous unit, so a building gets a single heading only if its
        // units come one after another.
        if (super && u.edificio != edificio) {
            s.scrivi(QString());
            grassetto(true);
            s.scrivi(nome_edificio(d.condominio, u.edificio));
            s.scrivi(INTESTAZIONE_1);
            s.scrivi(INTESTAZIONE_2);
            grassetto(false);
            s.scrivi(SEPARATORE);
            // A blank, the building's name, two headings and the separator.
            contatore += 5;
            edificio = u.edificio;
        }
        // The widths 16, 6 and 6 place the fourth text at column 28, under its heading. A longer
        // text is not cut and shifts the rest.
        s.scrivi(u.descrizione.leftJustified(16, QChar(' ')) + u.scala.leftJustified(6, QChar(' ')) +
                 u.piano.leftJustified(6, QChar(' ')) + u.interno);
        ++contatore;
        for (const RigaConsuntivo& r : righe_unita(u, saldo_di(d, chiave), subentro, true)) {
            const Valuta spese = Valuta::da_double(r.tabelle) + Valuta::da_double(r.individuali);
            Valuta saldo = r.saldo();
            // The tenant's balance alone is cut to the whole lira or the cent.
            if (r.ruolo == RuoloRiga::Inquilino) saldo = saldo.per_difetto(flag_euro == VALUTA_EURO ? 2 : 0);
            const std::array<Valuta, 5> v{r.saldo_precedente, spese, Valuta::da_double(r.pagato),
                                          Valuta::da_double(r.accrediti), r.saldo()};
            // Only the first four amounts are summed; the fifth total is worked out after the
            // loop.
            for (std::size_t k = 0; k < 4; ++k)
                totali[k] += v[k];
            // The outgoing person's mark takes precedence; the takeover mark is for the other rows
            // flagged as subentrato.
            QString marca;
            if (r.ruolo == RuoloRiga::ProprietarioUscente || r.ruolo == RuoloRiga::InquilinoUscente)
                marca = QStringLiteral(" (prec.)");
            else if (r.subentrato)
                marca = QStringLiteral(" (sub.)");
            s.scrivi(riga_importi(nome_di(d, r.persona) + marca, {v[0], v[1], v[2], v[3], saldo}));
            ++contatore;
        }
        s.scrivi(SEPARATORE);
        ++contatore;
        // Tested only after a whole unit, so a unit is not split by this break, though its last
        // lines may pass the limit. It also runs after the last unit, in which case the totals
        // open a new page.
        if (contatore > righe_stampa) {
            s.azione(VSPrinter::NUOVA_PAGINA);
            s.scrivi(d.condominio.descrizione);
            s.scrivi(d.condominio.indirizzo);
            s.scrivi(d.condominio.citta);
            s.scrivi(QString());
            s.scrivi(titolo);
            s.scrivi(QString());
            s.scrivi(INTESTAZIONE_1);
            s.scrivi(INTESTAZIONE_2);
            // Three lines of address, a blank, the title, a blank and two headings; no separator
            // is written here, so the count is 8.
            contatore = 8;
        }
    }
    s.scrivi(QString());
    // Computed from the uncut sums, so it can differ slightly from the sum of the printed
    // balances. For example, 500 + 1200 - 900 - 100 gives 700.
    totali[4] = totali[0] + totali[1] - totali[2] - totali[3];
    s.scrivi(riga_importi(QStringLiteral("Totali"), totali));
}

void esegui_stampa_consuntivo(bool subentro, const QString& intestazione, bool anteprima, bool foglio,
                              const AvanzamentoConsuntivo& avanzamento, int massimo) {
    utente().clessidra(true);
    OpzioniConsuntivo o;
    o.subentro = subentro;
    // An empty result skips both branches below, so neither a sheet nor a print is started.
    const std::optional<DatiConsuntivo> d = esegui_consuntivo(o, avanzamento, massimo);
    if (d && foglio) {
        // When no sheet is obtained nothing is written, and the print is not used in its place.
        if (F1Book* f = inizia_foglio_report()) {
            foglio_consuntivo(*f, *d, intestazione, subentro);
            concludi_foglio_report();
        }
    }
    // The print sets the pointer itself and gives it back before the preview waits for the user.
    utente().clessidra(false);
    if (d && !foglio) {
        VSPrinter& s = inizia_stampa(anteprima);
        stampa_consuntivo(s, *d, intestazione, subentro);
        concludi_stampa(anteprima);
    }
}
