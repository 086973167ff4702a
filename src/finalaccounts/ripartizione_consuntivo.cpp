/*
 * Books a year's journal on units held in memory and gathers the data the statements are made of.
 * One scan of h_mc hands each readable movement to a callback, which sends it, by kind and role,
 * either through the allocation engine or straight to a field of the named unit. With the takeover
 * option, the person decides between the current and the outgoing field. esegui_consuntivo fixes
 * the order: open the archives, load, book, take balances and write inside one action, close, and
 * only then show messages. Read outcomes also pass through the global stato_archivi.
 */
#include "ripartizione_consuntivo.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>
#include <optional>
#include <unordered_map>

#include "archivi.h"
#include "azione.h"
#include "contesto.h"
#include "lettura.h"
#include "righe_preventivo.h"
#include "ripartizione_unita.h"
#include "utente.h"

namespace ripartizione_consuntivo_cpp {
// What the booking reads of a movement: its numbers, and the texts it may need
// as they stand in the stored record (UTF-8), made into QStrings only by the
// few movements that need them: the journal is the run's largest file.
struct MovimentoLetto {
    std::int16_t tipo = 0, lato = 0;
    double dare = 0, avere = 0;
    // These views hold no text of their own: they are good only while the callback runs, because
    // the next read reuses the record.
    std::string_view data, voce, persona, unita, edificio;
};

// The length is passed explicitly because a view into a record has no terminating zero.
QString testo(std::string_view t) {
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// Each field of a movement: where its text goes in MovimentoLetto (null for a
// text the booking does not read, and for the numbers).
const std::vector<std::string_view MovimentoLetto::*>& testi_del_giornale() {
    // Built once, on the first call, and shared by later scans.
    static const std::vector<std::string_view MovimentoLetto::*> testi = [] {
        std::vector<std::string_view MovimentoLetto::*> v;
        const std::pair<const char*, std::string_view MovimentoLetto::*> letti[] = {
            {"data", &MovimentoLetto::data},       {"voce", &MovimentoLetto::voce},
            {"persona", &MovimentoLetto::persona}, {"unita", &MovimentoLetto::unita},
            {"edificio", &MovimentoLetto::edificio}};
        Movimento m;
        m.campi([&](const char* nome, auto&) {
            // One entry is pushed per field, wanted or not, so an index here equals the field's
            // position in Movimento::campi. A name that matches then replaces the null just
            // pushed.
            v.push_back(nullptr);
            for (const auto& [n, campo] : letti)
                if (std::strcmp(nome, n) == 0) v.back() = campo;
        });
        return v;
    }();
    return testi;
}

// Calls f(movement read, stored record) for every movement of the open journal
// in key order; the status that ended the scan, as scorri_archivio gives it (a
// record that is not a movement is passed over, reported).
template <class F> std::int16_t scorri_giornale(vmx::Handle h, F&& f) {
    const auto& testi = testi_del_giornale();
    VmxBOF(h, 0);
    std::string ci, cp;
    vmx::Record letto;
    Movimento m; // its numbers
    MovimentoLetto x;
    for (;;) {
        // The scan's own status is returned as well as stored in stato_archivi, because f may read
        // other archives in between.
        const std::int16_t st = vmx::VmxGet(h, 0, 2, std::string(), ci, cp, letto);
        stato_archivi = st;
        if (st != vmx::VMX_OK) return st;
        vmx::Record::Lettore l(letto);
        std::size_t i = 0;
        m.campi([&](const char*, auto& campo) {
            if constexpr (std::is_same_v<std::decay_t<decltype(campo)>, QString>) {
                // The text is taken from the reader even when nobody wants it: fields lie one
                // after another, and skipping one would shift all that follow.
                const std::string_view t = l.testo();
                if (testi[i]) x.*testi[i] = t;
            } else {
                records::detail::leggi(l, campo);
            }
            // Counts numbers as well as texts, to stay in step with testi_del_giornale.
            ++i;
        });
        // A record must decode without error and be used up exactly. A failed one never reaches f,
        // so the partly filled x is not seen and the progress does not move.
        if (!l.ok() || !l.finito()) {
            // Passed over, reported; inside an action that cancels it.
            segnala_record_illeggibile(h, cp);
            continue;
        }
        x.tipo = m.tipo;
        x.lato = m.lato;
        x.dare = m.dare;
        x.avere = m.avere;
        f(std::as_const(x), std::as_const(letto));
    }
}
} // namespace ripartizione_consuntivo_cpp

using namespace ripartizione_consuntivo_cpp;

// Absence is cached too, as an empty optional, so an unregistered item is looked up once however
// many movements name it. Any status but VMX_OK counts as absence. The pointer returned stays good
// while this object lives, since an unordered_map does not move its elements when it grows.
const VoceSpesa* VociMovimenti::voce(std::string_view descrizione) {
    auto it = voci_.find(descrizione);
    if (it == voci_.end()) {
        std::optional<VoceSpesa> v;
        VoceSpesa letta;
        if (VmxGetEsatto(h_spe, 0, testo(descrizione), letta) == vmx::VMX_OK) v = letta;
        it = voci_.emplace(std::string(descrizione), v).first;
    }
    return it->second ? &*it->second : nullptr;
}

const VoceSpesa* VociMovimenti::voce(const QString& descrizione) {
    // The byte array must outlive the view made from it; the cache copies the text into its own
    // key.
    const QByteArray t = descrizione.toUtf8();
    return voce(std::string_view(t.constData(), std::size_t(t.size())));
}

// Counts the management's days on every call; a loop over movements should count them once and use
// the other overload.
SubentroRipartizione subentro_movimento(const Movimento& m, const VoceSpesa& voce) {
    return subentro_movimento(m.data, voce, giorni_periodo(inizio_gestione, fine_gestione));
}

SubentroRipartizione subentro_movimento(const QString& data, const VoceSpesa& voce, int giorni_gestione) {
    SubentroRipartizione s;
    s.inizio_gestione = inizio_gestione;
    s.giorni_gestione = giorni_gestione;
    s.data_movimento = data;
    // The rule is stored as a double: 0 and 1 are the rules, anything else books nowhere.
    s.criterio = voce.criterio_subentro == 0   ? SUBENTRO_PRO_RATA
                 : voce.criterio_subentro == 1 ? SUBENTRO_DATA_REGISTRAZIONE
                                               : std::int16_t(-1);
    return s;
}

// With outgoing person A and incoming person B, A gives true while B and a third person C give
// false. If A is also the incoming person the answer is false, so the entry stays with the current
// one.
bool del_precedente(const Unita& u, const QString& persona, bool proprietario) {
    if ((proprietario ? u.subentro_proprietario : u.subentro_inquilino) != 1) return false;
    const QString& nuovo = proprietario ? u.nuovo_proprietario : u.nuovo_inquilino;
    const QString& vecchio = proprietario ? u.proprietario : u.inquilino;
    return persona == vecchio && persona != nuovo;
}

void avvisa_tabelle_consuntivo(const std::vector<QString>& voci) {
    for (const QString& voce : voci)
        messaggio_tabella_mancante(voce);
}

// The pointer goes into the vector held by r and is valid only while that vector is neither moved
// nor resized.
Unita* leggi_unita_movimento(Ripartizione& r, const Movimento& m) {
    const int p = r.posizione(m.unita);
    return p < 0 ? nullptr : &r.unita()[std::size_t(p)].second;
}

namespace ripartizione_consuntivo_cpp {
// Picks the field without touching it, so that the direct booking and the accumulated one follow
// the same rule.
double Unita::*campo_individuale(const Unita& u, const QString& persona, double Unita::*attuale,
                                 double Unita::*uscente, bool proprietario, bool subentro) {
    return subentro && del_precedente(u, persona, proprietario) ? uscente : attuale;
}
} // namespace ripartizione_consuntivo_cpp

void registra_unita_movimento(Unita& u, const Movimento& m, double importo, double Unita::*attuale,
                              double Unita::*uscente, bool proprietario, bool subentro) {
    u.*campo_individuale(u, m.persona, attuale, uscente, proprietario, subentro) += importo;
}

// Works in a single pass: the accumulators are cleared first, then each movement adds its share by
// unit index through r. Individual amounts and allocated ones both go into the same accumulation,
// so the units' fields are to be read after this function returns.
bool ripartisci_movimenti(Ripartizione& r, const OpzioniConsuntivo& opzioni,
                          const AvanzamentoConsuntivo& avanzamento, int massimo, std::int16_t posizione) {
    // The whole journal in one accumulation, written into the units at the end.
    const AccumuloRipartizione accumulo(r);
    r.azzera_quote_unita(CAMPI_CONSUNTIVO);
    VociMovimenti voci;
    int valore = 0;
    const bool super = r.condominio().supercondominio != 0;
    // The management is the same for the whole journal, so its days are counted once here rather
    // than per movement.
    const int giorni_gestione = giorni_periodo(inizio_gestione, fine_gestione);
    auto individuale = [&](const MovimentoLetto& m, double importo, double Unita::*attuale, double Unita::*uscente,
                           bool proprietario) {
        const int p = r.posizione(m.unita);
        // A movement that names a unit not loaded is dropped without a message.
        if (p < 0) return;
        const Unita& u = r.unita()[std::size_t(p)].second;
        // Only a unit with a takeover of the role may book on the outgoing person.
        const bool subentro = opzioni.subentro && (proprietario ? u.subentro_proprietario : u.subentro_inquilino) == 1;
        // The person's text is decoded only for a unit with a takeover; otherwise the current
        // field is already certain.
        r.aggiungi(std::size_t(p),
                   subentro ? campo_individuale(u, testo(m.persona), attuale, uscente, proprietario, true) : attuale,
                   importo);
    };
    // Shared by expenses and credits, which differ only in the accumulators they pass. An item no
    // longer registered ends the booking of that amount.
    auto ripartito = [&](const MovimentoLetto& m, double importo, const Accumulatori& acc) {
        const VoceSpesa* v = voci.voce(m.voce);
        if (!v) return;
        // A missing table allocates nothing; its messages wait for the end of the run.
        if (!r.tabella(v->tabella)) {
            // The item's text is added once per building the engine would visit: three buildings
            // give three equal entries, hence three messages later.
            if (opzioni.tabelle_mancanti)
                opzioni.tabelle_mancanti->insert(opzioni.tabelle_mancanti->end(), r.edifici_ripartiti(*v),
                                                 testo(m.voce));
            return;
        }
        const SubentroRipartizione s =
            subentro_movimento(opzioni.subentro ? testo(m.data) : QString(), *v, giorni_gestione);
        // Outside a supercondominium the building is fixed at 01, whatever the movement says. A
        // null split tells the engine to ignore takeovers.
        r.ripartisci_importo(Valuta::da_double(importo), *v, super ? testo(m.edificio) : QStringLiteral("01"), acc,
                             opzioni.subentro ? &s : nullptr);
    };
    const std::int16_t st = scorri_giornale(h_mc, [&](const MovimentoLetto& m, const vmx::Record& record) {
        // The value stops at the maximum: with massimo 100 and 250 movements it climbs to 100 and
        // stays there, and with massimo 0 it stays at 0.
        if (massimo > valore) ++valore;
        if (avanzamento) avanzamento(valore, massimo);
        // The two amounts are tested separately. Expenses are booked only from avere, payments and
        // credits only from dare, so a kind paired with the other column books nothing.
        if (m.avere != 0) {
            if (m.tipo == MOV_SPESA_DA_RIPARTIRE) {
                // With allocation switched off, an expense is decoded in full for the caller, or
                // left out when no list was given. Other kinds are booked as usual.
                if (opzioni.spese_da_ripartire)
                    ripartito(m, m.avere, ACCUMULATORI_SPESE_CONSUNTIVO);
                else if (opzioni.spese_messe_da_parte)
                    records::da_record(record, opzioni.spese_messe_da_parte->emplace_back());
            } else if (m.tipo == MOV_SPESA_INDIVIDUALE || m.tipo == MOV_SPESA_INDIVIDUALE_COLLETTIVA) {
                // The outgoing person's individual expenses go into the preventivo fields, and the
                // payments below into the straordinario fields. During a run those names therefore
                // do not describe their content.
                if (m.lato == RUOLO_PROPRIETARIO)
                    individuale(m, m.avere, &Unita::consuntivo_individuali_proprietario,
                                &Unita::preventivo_proprietario, true);
                else if (m.lato == RUOLO_INQUILINO)
                    individuale(m, m.avere, &Unita::consuntivo_individuali_inquilino, &Unita::preventivo_inquilino,
                                false);
            }
        }
        if (m.dare != 0) {
            if (m.tipo == MOV_INCASSO || m.tipo == MOV_INCASSO_ACCONTO) {
                // Payments also accept the two incoming roles, which expenses and credits do not.
                // The role only selects owner or tenant; whether the payer is the outgoing person
                // is decided from the person's code.
                if (m.lato == RUOLO_PROPRIETARIO || m.lato == RUOLO_NUOVO_PROPRIETARIO)
                    individuale(m, m.dare, &Unita::consuntivo_pagato_proprietario,
                                &Unita::straordinario_proprietario, true);
                else if (m.lato == RUOLO_INQUILINO || m.lato == RUOLO_NUOVO_INQUILINO)
                    individuale(m, m.dare, &Unita::consuntivo_pagato_inquilino, &Unita::straordinario_inquilino,
                                false);
            } else if (m.tipo == MOV_ACCREDITO_DA_RIPARTIRE) {
                ripartito(m, m.dare, ACCUMULATORI_ACCREDITI_CONSUNTIVO);
            } else if (m.tipo == MOV_ACCREDITO_INDIVIDUALE) {
                if (m.lato == RUOLO_PROPRIETARIO)
                    individuale(m, m.dare, &Unita::consuntivo_accrediti_proprietario,
                                &Unita::consuntivo_accrediti_prec_proprietario, true);
                else if (m.lato == RUOLO_INQUILINO)
                    individuale(m, m.dare, &Unita::consuntivo_accrediti_inquilino,
                                &Unita::consuntivo_accrediti_prec_inquilino, false);
            }
        }
    });
    // Not found is how a complete scan ends. Any other status means the journal was cut short and
    // the amounts are partial.
    if (st != vmx::VMX_NON_TROVATO) {
        stato_archivi = st;
        errore_archivi(5, 27, posizione);
        return false;
    }
    // Clears the not-found status left by the end of the scan.
    stato_archivi = 0;
    return true;
}

bool registra_unita_ripartita(Ripartizione& r, std::int16_t posizione) {
    return r.scrivi_unita(posizione);
}

std::map<QString, SaldoPrecedente> saldi_precedenti_consuntivo(const std::vector<std::pair<QString, Unita>>& unita,
                                                               bool subentro) {
    if (!subentro) return saldi_precedenti();
    // An index by key spares a search through all the units for every ledger entry. It points into
    // the caller's vector, which must stay unchanged during the pass.
    std::unordered_map<QString, const Unita*> per_chiave;
    per_chiave.reserve(unita.size());
    for (const auto& [chiave, u] : unita)
        per_chiave.emplace(chiave, &u);
    return saldi_precedenti([&](const Scadenza& s, bool proprietario) {
        auto it = per_chiave.find(s.unita);
        // An entry whose unit is not among those loaded counts as the current person's.
        return it != per_chiave.end() && del_precedente(*it->second, s.persona, proprietario);
    });
}

std::optional<DatiConsuntivo> esegui_consuntivo(const OpzioniConsuntivo& opzioni,
                                                const AvanzamentoConsuntivo& avanzamento, int massimo) {
    {
        Progressivo p;
        // Read before the archives below are opened, so h_pr must already be open. A counter of
        // 3200 replaces a massimo of 100; a missing or zero counter leaves it at 100.
        if (VmxGetEsatto(h_pr, 0, QStringLiteral("mc"), p) == vmx::VMX_OK && p.valore > 0) massimo = p.valore;
        stato_archivi = 0;
    }
    if (avanzamento) avanzamento(0, massimo);

    DatiConsuntivo dati;
    dati.massimo = massimo;
    std::vector<QString> mancanti;
    OpzioniConsuntivo o = opzioni;
    // The options are copied so that missing tables are collected here; a list set by the caller
    // is not filled.
    o.tabelle_mancanti = &mancanti;
    bool ok = false;
    if (apri_tutti({&apri_edi, &apri_spe, &apri_tab, &apri_ted, &apri_sd, &apri_mc})) {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            Ripartizione r;
            // Booking is tried only after a successful load, and balances and writing only after a
            // complete booking.
            if (r.carica(8900) && ripartisci_movimenti(r, o, [&](int v, int m) {
                    dati.valore = v;
                    if (avanzamento) avanzamento(v, m);
                }, massimo)) {
                dati.saldi = saldi_precedenti_consuntivo(r.unita(), opzioni.subentro);
                registra_unita_ripartita(r, 8900);
            }
            // The results of the steps above are not kept: what concludi returns alone decides
            // whether the data are handed over.
            ok = azione.concludi();
            if (ok) {
                dati.condominio = r.condominio();
                // The units are moved out, not copied, so this must follow both the balances and
                // the writing.
                dati.unita = std::move(r.unita());
            }
        }
    }
    // Closed in the reverse order of opening, also when the opening or the action failed.
    chiudi_mc();
    chiudi_sd();
    chiudi_ted();
    chiudi_tab();
    chiudi_spe();
    chiudi_edi();
    // Shown even for a run that did not land, if tables were found missing before it stopped.
    avvisa_tabelle_consuntivo(mancanti);
    if (!ok) return std::nullopt;
    leggi_gestione(dati.gestione, 8900);
    dati.nomi = nominativi();
    return dati;
}
