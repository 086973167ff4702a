/*
 * Turns the year's closing balances into entries of the next year's archives. Balances are
 * computed per unit in currency arithmetic, with a range check at each step that stops the run
 * through the shared CorsaConsolidamento. One path splits the current owner's and tenant's
 * balances into instalments or a credit, gathers them in memory and then writes them under a block
 * of numbers. The other path sums all four balances of every unit and stores the total in the
 * management record.
 */
#include "rate_saldo.h"

#include <algorithm>

#include "archivi.h"
#include "contatori.h"
#include "date.h"
#include "piano_date_rate.h"

// Checks run in order and the first failure gives the message: the count, then each date, then the
// percentages when they are used.
std::optional<QString> rifiuto_piano_saldo(const PianoRateSaldo& piano) {
    const int n = piano.numero_rate;
    if (n < 1 || n > 12) return QStringLiteral("Il numero delle rate deve essere compreso fra 1 e 12");
    for (int i = 0; i < n; ++i) {
        // A list shorter than the count yields an empty date here instead of an access past its
        // end. The date must also survive the conversion to yyyymmdd and back unchanged, so a text
        // that the conversion would alter is refused.
        const QString d = i < piano.date.size() ? piano.date[i] : QString();
        if (aaaammgg_in_data(data_in_aaaammgg(d)) != d || !data_memorizzata_corretta(data_in_aaaammgg(d)))
            return QStringLiteral("La data della %1° rata non è valida").arg(i + 1);
    }
    if (!piano.rate_uguali) {
        // The percentages are cut or padded with 0 to exactly n values, so surplus ones do not
        // count and missing ones weigh as 0 in the check, just as scadenze_saldo reads them.
        std::vector<double> perc(piano.percentuali.begin(),
                                 piano.percentuali.begin() +
                                     std::min<std::size_t>(n, piano.percentuali.size()));
        perc.resize(std::size_t(n), 0);
        if (const QString r = rifiuto_percentuali_rate(perc); !r.isEmpty()) return r;
    }
    return std::nullopt;
}

bool saldi_chiusura(const Unita& u, const SaldoPrecedente& s, SaldiChiusura& c, CorsaConsolidamento& corsa) {
    // Each balance: the previous one, plus the charges, minus the payments and credits, in this order.
    auto saldo = [&](Valuta& esito, Valuta precedente, std::initializer_list<double> piu,
                     std::initializer_list<double> meno) {
        esito = precedente;
        Valuta v;
        // Each amount is range-checked before its conversion and again when summed; the first
        // failure ends the whole computation, leaving the remaining balances unset.
        for (double d : piu)
            if (!corsa.importo(d, v) || !corsa.somma(esito, v)) return false;
        for (double d : meno)
            if (!corsa.importo(d, v) || !corsa.somma(esito, v, true)) return false;
        return true;
    };
    // For the outgoing persons the preventivo fields are read as individual expenses and the
    // straordinario fields as payments, as righe_unita does for their rows. Changing one reading
    // without the other would make the sheet and the carried balance differ.
    return saldo(c.proprietario, s.proprietario,
                 {u.consuntivo_tabelle_proprietario, u.consuntivo_individuali_proprietario},
                 {u.consuntivo_pagato_proprietario, u.consuntivo_accrediti_proprietario}) &&
           saldo(c.inquilino, s.inquilino, {u.consuntivo_tabelle_inquilino, u.consuntivo_individuali_inquilino},
                 {u.consuntivo_pagato_inquilino, u.consuntivo_accrediti_inquilino}) &&
           saldo(c.proprietario_uscente, s.proprietario_uscente,
                 {u.consuntivo_tabelle_prec_proprietario, u.preventivo_proprietario},
                 {u.straordinario_proprietario, u.consuntivo_accrediti_prec_proprietario}) &&
           saldo(c.inquilino_uscente, s.inquilino_uscente,
                 {u.consuntivo_tabelle_prec_inquilino, u.preventivo_inquilino},
                 {u.straordinario_inquilino, u.consuntivo_accrediti_prec_inquilino});
}

Valuta arrotonda_rata(Valuta a, std::int16_t euro, bool arrotonda) {
    // Adding 999 and cutting down to thousands rounds up: 12001 becomes 13000, while 12000 becomes
    // 12999 and returns to 12000. The euro branch does the same towards whole euros. Any other
    // currency code leaves the amount as it is.
    if (euro == VALUTA_LIRE) return arrotonda ? (a + Valuta::intero(999)).per_difetto(-3) : a.arrotonda_meta_su(0);
    if (euro == VALUTA_EURO)
        return arrotonda ? (a + Valuta::grezzo(9900)).per_difetto(0) : a.arrotonda_meta_su(2);
    return a;
}

namespace rate_saldo_cpp {
// Half up to the currency's unit (a credit, and the total the unrounded instalments make).
Valuta al_centesimo(Valuta c, std::int16_t euro) {
    if (euro == VALUTA_LIRE) return c.arrotonda_meta_su(0);
    if (euro == VALUTA_EURO) return c.arrotonda_meta_su(2);
    return c;
}

Scadenza voce_saldo(const QString& chiave_unita, const Unita& u, bool proprietario, const QString& data) {
    Scadenza s;
    s.data = data;
    // After a registered takeover the entry goes to the new person, because this balance is the
    // current person's; the outgoing person's balance produces no entry.
    s.persona = proprietario ? (u.subentro_proprietario == 1 ? u.nuovo_proprietario : u.proprietario)
                             : (u.subentro_inquilino == 1 ? u.nuovo_inquilino : u.inquilino);
    s.persona_data = s.persona + s.data;
    s.unita = chiave_unita;
    s.unita_data = s.unita + s.data;
    s.tipo = proprietario ? TIPO_SALDO_PREC_PROPRIETARIO : TIPO_SALDO_PREC_INQUILINO;
    s.ruolo = proprietario ? RUOLO_PROPRIETARIO : RUOLO_INQUILINO;
    s.data_riferimento = s.data;
    return s;
}
} // namespace rate_saldo_cpp

using namespace rate_saldo_cpp;

std::vector<Scadenza> scadenze_saldo(const QString& chiave_unita, const Unita& u, Valuta saldo, bool proprietario,
                                     const PianoRateSaldo& piano) {
    std::vector<Scadenza> out;
    if (saldo < Valuta()) {
        const Valuta c = al_centesimo(saldo.assoluto(), piano.euro_nuova_gestione);
        // A credit that rounds to nothing, such as 0.004 euro, leaves no entry.
        if (c == Valuta()) return out;
        Scadenza s = voce_saldo(chiave_unita, u, proprietario, piano.inizio_nuova_gestione);
        s.descrizione = QStringLiteral("Credito precedente gestione");
        s.avere = c.in_double();
        // The credit is dated on the first day of the new year and marked as paid that same day,
        // so it enters already settled.
        s.data_pagamento = s.data;
        s.saldata = 1;
        out.push_back(s);
        return out;
    }
    if (saldo == Valuta()) return out;
    const int n = std::clamp(piano.numero_rate, 1, 12);
    std::vector<Valuta> grezze(n), rate(n);
    int ultima = -1;
    for (int i = 0; i < n; ++i) {
        const double p = i < int(piano.percentuali.size()) ? piano.percentuali[i] : 0;
        grezze[i] = piano.rate_uguali ? quoziente_valuta(saldo.in_double(), n)
                                      : parte_percentuale_valuta(saldo.in_double(), p);
        rate[i] = arrotonda_rata(grezze[i], piano.euro_nuova_gestione, piano.arrotonda);
        // The test looks at the unrounded share, so an instalment of 0 percent can never become
        // the one that absorbs the difference. With 50, 50 and 0 percent the second instalment
        // takes it and the third stays at 0.
        if (grezze[i] > Valuta()) ultima = i;
    }
    // For 100.00 euro in three equal parts each instalment rounds to 33.33, and the last becomes
    // 100.00 - 66.66 = 33.34. With rounding up the instalments are left alone: 34 each, 102 in
    // total.
    if (!piano.arrotonda && ultima >= 0) {
        // The roundings of each instalment would leave the sum short of (or past) the balance.
        Valuta altre;
        for (int i = 0; i < n; ++i)
            if (i != ultima) altre += rate[i];
        rate[ultima] = al_centesimo(saldo, piano.euro_nuova_gestione) - altre;
    }
    for (int i = 0; i < n; ++i) {
        if (rate[i] == Valuta()) continue;
        const QString data = i < piano.date.size() ? data_in_aaaammgg(piano.date[i]) : QString();
        Scadenza s = voce_saldo(chiave_unita, u, proprietario, data);
        // A single instalment carries the plain description; with several, the second one reads as
        // the description followed by "2° rata".
        s.descrizione = n == 1 ? piano.descrizione
                               : piano.descrizione + " " + QString::number(i + 1) + QStringLiteral("° rata");
        s.dare = rate[i].in_double();
        out.push_back(s);
    }
    return out;
}

namespace rate_saldo_cpp {
// A unit's closing balances with its previous ones (none: 0).
bool chiusura_unita(const QString& chiave, const Unita& u, const std::map<QString, SaldoPrecedente>& saldi,
                    SaldiChiusura& c, CorsaConsolidamento& corsa) {
    auto it = saldi.find(chiave);
    return saldi_chiusura(u, it != saldi.end() ? it->second : SaldoPrecedente{}, c, corsa);
}
} // namespace rate_saldo_cpp

bool genera_rate_saldo(const std::vector<std::pair<QString, Unita>>& unita,
                       const std::map<QString, SaldoPrecedente>& saldi, const PianoRateSaldo& piano,
                       CorsaConsolidamento& corsa) {
    // The plan is checked before anything is computed, so a refusal leaves the archives and the
    // bar untouched.
    if (rifiuto_piano_saldo(piano)) return false;
    std::vector<Scadenza> voci;
    for (const auto& [chiave, u] : unita) {
        corsa.avanza();
        // The step is named before the computation because a range failure keeps the name current
        // at that moment.
        corsa.passo(QStringLiteral("generazione delle scadenze, unità ") + chiave);
        SaldiChiusura c;
        if (!chiusura_unita(chiave, u, saldi, c, corsa)) return false;
        // Conversion comes before the split, so that instalments are divided and rounded in the
        // new year's currency. The outgoing balances are not converted here, since no entry is
        // made from them.
        if (piano.converti) {
            lire_in_euro(c.proprietario);
            lire_in_euro(c.inquilino);
        }
        for (auto&& s : scadenze_saldo(chiave, u, c.proprietario, true, piano))
            voci.push_back(std::move(s));
        for (auto&& s : scadenze_saldo(chiave, u, c.inquilino, false, piano))
            voci.push_back(std::move(s));
    }
    // Numbers taken in one block: the counter is written once, the keys come out in sequence.
    BloccoNumeri numeri(QStringLiteral("sd"), int(voci.size()), 1139, BloccoProgressivo::nessuno,
                        h_pr_nuova_gestione);
    if (!numeri.preso()) return false;
    for (const Scadenza& s : voci) {
        // An empty key means the insertion failed; entries already added are left for the caller's
        // action to undo.
        if (numeri.inserisci(h_sd_nuova_gestione, 14, s).isEmpty()) return false;
        corsa.avanza();
    }
    return true;
}

std::optional<Valuta> saldo_gestione(const std::vector<std::pair<QString, Unita>>& unita,
                                     const std::map<QString, SaldoPrecedente>& saldi, bool converti,
                                     CorsaConsolidamento& corsa) {
    Valuta t;
    for (const auto& [chiave, u] : unita) {
        corsa.avanza();
        corsa.passo(QStringLiteral("riporto del saldo della gestione, unità ") + chiave);
        SaldiChiusura c;
        if (!chiusura_unita(chiave, u, saldi, c, corsa))
            return std::nullopt;
        // The outgoing persons count here although they get no entries, so this total can differ
        // from the sum of the entries written by genera_rate_saldo.
        for (Valuta v : {c.proprietario, c.inquilino, c.proprietario_uscente, c.inquilino_uscente})
            if (!corsa.somma(t, v)) return std::nullopt;
    }
    // Converting the finished total rounds once; converting unit by unit would add up the
    // roundings.
    if (converti) lire_in_euro(t);
    return t;
}

bool riporta_saldo_gestione(const std::vector<std::pair<QString, Unita>>& unita,
                            const std::map<QString, SaldoPrecedente>& saldi, bool converti,
                            vmx::Handle h_ges_nuova, CorsaConsolidamento& corsa) {
    // The sum is made first, so an amount out of range ends the run before the record is read.
    const auto t = saldo_gestione(unita, saldi, converti, corsa);
    if (!t) return false;
    // The record is read in full so that rewriting it changes only the previous balance and keeps
    // its other fields.
    VmxGetEsatto(h_ges_nuova, 0, QStringLiteral("1"), rec_ges);
    errore_archivi(5, 5, 7885);
    if (stato_archivi) return false;
    rec_ges.saldo_precedente = t->in_double();
    // The write below takes rec_ges_w, not rec_ges, so this copy has to follow the assignment of
    // the new balance.
    copia_rec_ges();
    VmxPut(h_ges_nuova, QStringLiteral("1"), rec_ges_w, 0);
    errore_archivi(4, 5, 7889);
    return stato_archivi == 0;
}
