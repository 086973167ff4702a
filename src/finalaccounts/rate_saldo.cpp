#include "rate_saldo.h"

#include <algorithm>

#include "archivi.h"
#include "contatori.h"
#include "date.h"

SaldiChiusura saldi_chiusura(const Unita& u, const SaldoPrecedente& s) {
    auto v = [](double d) { return Valuta::da_double(d); };
    SaldiChiusura c;
    c.proprietario = s.proprietario + v(u.consuntivo_tabelle_proprietario) +
                     v(u.consuntivo_individuali_proprietario) - v(u.consuntivo_pagato_proprietario) -
                     v(u.consuntivo_accrediti_proprietario);
    c.inquilino = s.inquilino + v(u.consuntivo_tabelle_inquilino) + v(u.consuntivo_individuali_inquilino) -
                  v(u.consuntivo_pagato_inquilino) - v(u.consuntivo_accrediti_inquilino);
    c.proprietario_uscente = s.proprietario_uscente + v(u.consuntivo_tabelle_prec_proprietario) +
                             v(u.preventivo_proprietario) - v(u.straordinario_proprietario) -
                             v(u.consuntivo_accrediti_prec_proprietario);
    c.inquilino_uscente = s.inquilino_uscente + v(u.consuntivo_tabelle_prec_inquilino) +
                          v(u.preventivo_inquilino) - v(u.straordinario_inquilino) -
                          v(u.consuntivo_accrediti_prec_inquilino);
    return c;
}

Valuta arrotonda_rata(Valuta a, std::int16_t euro, bool arrotonda) {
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
        if (c == Valuta()) return out;
        Scadenza s = voce_saldo(chiave_unita, u, proprietario, piano.inizio_nuova_gestione);
        s.descrizione = QStringLiteral("Credito precedente gestione");
        s.avere = c.in_double();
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
        if (grezze[i] > Valuta()) ultima = i;
    }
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
        s.descrizione = n == 1 ? piano.descrizione
                               : piano.descrizione + " " + QString::number(i + 1) + QStringLiteral("° rata");
        s.dare = rate[i].in_double();
        out.push_back(s);
    }
    return out;
}

bool genera_rate_saldo(const std::vector<std::pair<QString, Unita>>& unita,
                       const std::map<QString, SaldoPrecedente>& saldi, const PianoRateSaldo& piano) {
    std::vector<Scadenza> voci;
    for (const auto& [chiave, u] : unita) {
        auto it = saldi.find(chiave);
        SaldiChiusura c = saldi_chiusura(u, it != saldi.end() ? it->second : SaldoPrecedente{});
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
    for (const Scadenza& s : voci)
        if (numeri.inserisci(h_sd_nuova_gestione, 14, s).isEmpty()) return false;
    return true;
}

Valuta saldo_gestione(const std::vector<std::pair<QString, Unita>>& unita,
                      const std::map<QString, SaldoPrecedente>& saldi, bool converti) {
    Valuta t;
    for (const auto& [chiave, u] : unita) {
        auto it = saldi.find(chiave);
        const SaldiChiusura c = saldi_chiusura(u, it != saldi.end() ? it->second : SaldoPrecedente{});
        t += c.proprietario + c.inquilino + c.proprietario_uscente + c.inquilino_uscente;
    }
    if (converti) lire_in_euro(t);
    return t;
}

bool riporta_saldo_gestione(const std::vector<std::pair<QString, Unita>>& unita,
                            const std::map<QString, SaldoPrecedente>& saldi, bool converti,
                            vmx::Handle h_ges_nuova) {
    const Valuta t = saldo_gestione(unita, saldi, converti);
    VmxGetEsatto(h_ges_nuova, 0, QStringLiteral("1"), rec_ges);
    errore_archivi(5, 5, 7885);
    if (stato_archivi) return false;
    rec_ges.saldo_precedente = t.in_double();
    copia_rec_ges();
    VmxPut(h_ges_nuova, QStringLiteral("1"), rec_ges_w, 0);
    errore_archivi(4, 5, 7889);
    return stato_archivi == 0;
}
