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
bool da_ripartire(const Movimento& m, const OpzioniConsuntivo& o) {
    return (m.tipo == MOV_SPESA_DA_RIPARTIRE && m.avere != 0 && o.spese_da_ripartire) ||
           (m.tipo == MOV_ACCREDITO_DA_RIPARTIRE && m.dare != 0);
}
} // namespace ripartizione_consuntivo_cpp

namespace ripartizione_consuntivo_cpp {
// The texts of a movement that its booking reads; the others are left empty.
const std::vector<bool>& testi_del_giornale() {
    static const std::vector<bool> testi = [] {
        std::vector<bool> v;
        Movimento m;
        m.campi([&](const char* nome, auto&) {
            v.push_back(std::strcmp(nome, "data") == 0 || std::strcmp(nome, "voce") == 0 ||
                        std::strcmp(nome, "persona") == 0 || std::strcmp(nome, "unita") == 0 ||
                        std::strcmp(nome, "edificio") == 0);
        });
        return v;
    }();
    return testi;
}

// Calls f(movement, stored record) for every movement of the open journal in
// key order, the movement with its numbers and the texts its booking reads;
// the status that ended the scan, as scorri_archivio gives it (a record that is
// not a movement ends it). The journal is the run's largest file: its other
// texts are not built.
template <class F> std::int16_t scorri_giornale(vmx::Handle h, F&& f) {
    const std::vector<bool>& testi = testi_del_giornale();
    VmxBOF(h, 0);
    std::string ci, cp;
    vmx::Record letto;
    Movimento m;
    for (;;) {
        const std::int16_t st = vmx::VmxGet(h, 0, 2, std::string(), ci, cp, letto);
        stato_archivi = st;
        if (st != vmx::VMX_OK) return st;
        vmx::Record::Lettore l(letto);
        std::size_t i = 0;
        m.campi([&](const char*, auto& campo) {
            if constexpr (std::is_same_v<std::decay_t<decltype(campo)>, QString>) {
                if (testi[i])
                    records::detail::leggi(l, campo);
                else
                    l.testo();
            } else {
                records::detail::leggi(l, campo);
            }
            ++i;
        });
        if (!l.ok() || !l.finito()) return stato_archivi = vmx::VMX_RECORD_NON_VALIDO;
        f(std::as_const(m), std::as_const(letto));
    }
}
} // namespace ripartizione_consuntivo_cpp

using namespace ripartizione_consuntivo_cpp;

const VoceSpesa* VociMovimenti::voce(const QString& descrizione) {
    auto it = voci_.find(descrizione);
    if (it == voci_.end()) {
        std::optional<VoceSpesa> v;
        VoceSpesa letta;
        if (VmxGetEsatto(h_spe, 0, descrizione, letta) == vmx::VMX_OK) v = letta;
        it = voci_.emplace(descrizione, v).first;
    }
    return it->second ? &*it->second : nullptr;
}

SubentroRipartizione subentro_movimento(const Movimento& m, const VoceSpesa& voce) {
    SubentroRipartizione s;
    s.inizio_gestione = inizio_gestione;
    s.giorni_gestione = giorni_periodo(inizio_gestione, fine_gestione);
    s.data_movimento = m.data;
    // The rule is stored as a double: 0 and 1 are the rules, anything else books nowhere.
    s.criterio = voce.criterio_subentro == 0   ? SUBENTRO_PRO_RATA
                 : voce.criterio_subentro == 1 ? SUBENTRO_DATA_REGISTRAZIONE
                                               : std::int16_t(-1);
    return s;
}

bool del_precedente(const Unita& u, const QString& persona, bool proprietario) {
    if ((proprietario ? u.subentro_proprietario : u.subentro_inquilino) != 1) return false;
    const QString& nuovo = proprietario ? u.nuovo_proprietario : u.nuovo_inquilino;
    const QString& vecchio = proprietario ? u.proprietario : u.inquilino;
    return persona == vecchio && persona != nuovo;
}

void avvisa_tabelle_consuntivo(const OpzioniConsuntivo& opzioni) {
    apri_mc();
    apri_spe();
    apri_tab();
    apri_ted();
    Ripartizione r;
    r.carica_tabelle();
    // A message needs an item whose table is missing: without one the journal need not be read.
    bool mancante = false;
    VoceSpesa letta;
    if (scorri_archivio(h_spe, 0, letta, [&](const VoceSpesa& v, const QString&) {
            if (!r.tabella(v.tabella)) mancante = true;
        }) != vmx::VMX_NON_TROVATO)
        mancante = true;
    VociMovimenti voci;
    // The item names in journal order, gathered first: no message while the journal is read.
    std::vector<QString> mancanti;
    if (mancante) scorri_giornale(h_mc, [&](const Movimento& mov, const vmx::Record&) {
        if (!da_ripartire(mov, opzioni)) return;
        const VoceSpesa* v = voci.voce(mov.voce);
        if (!v || r.tabella(v->tabella)) return;
        for (int i = r.edifici_ripartiti(*v); i > 0; --i)
            mancanti.push_back(mov.voce);
    });
    chiudi_ted();
    chiudi_tab();
    chiudi_spe();
    chiudi_mc();
    stato_archivi = 0;
    for (const QString& voce : mancanti)
        messaggio_tabella_mancante(voce);
}

Unita* leggi_unita_movimento(Ripartizione& r, const Movimento& m) {
    const int p = r.posizione(m.unita);
    return p < 0 ? nullptr : &r.unita()[std::size_t(p)].second;
}

namespace ripartizione_consuntivo_cpp {
double Unita::*campo_individuale(const Unita& u, const Movimento& m, double Unita::*attuale,
                                 double Unita::*uscente, bool proprietario, bool subentro) {
    return subentro && del_precedente(u, m.persona, proprietario) ? uscente : attuale;
}
} // namespace ripartizione_consuntivo_cpp

void registra_unita_movimento(Unita& u, const Movimento& m, double importo, double Unita::*attuale,
                              double Unita::*uscente, bool proprietario, bool subentro) {
    u.*campo_individuale(u, m, attuale, uscente, proprietario, subentro) += importo;
}

bool ripartisci_movimenti(Ripartizione& r, const OpzioniConsuntivo& opzioni,
                          const AvanzamentoConsuntivo& avanzamento, int massimo, std::int16_t posizione) {
    // The whole journal in one accumulation, written into the units at the end.
    const AccumuloRipartizione accumulo(r);
    r.azzera_quote_unita(CAMPI_CONSUNTIVO);
    VociMovimenti voci;
    int valore = 0;
    const bool super = r.condominio().supercondominio != 0;
    auto individuale = [&](const Movimento& m, double importo, double Unita::*attuale, double Unita::*uscente,
                           bool proprietario) {
        const int p = r.posizione(m.unita);
        if (p < 0) return;
        r.aggiungi(std::size_t(p),
                   campo_individuale(r.unita()[std::size_t(p)].second, m, attuale, uscente, proprietario,
                                     opzioni.subentro),
                   importo);
    };
    auto ripartito = [&](const Movimento& m, double importo, const Accumulatori& acc) {
        const VoceSpesa* v = voci.voce(m.voce);
        if (!v) return;
        const SubentroRipartizione s = subentro_movimento(m, *v);
        // A missing table allocates nothing; its message came before the run.
        r.ripartisci_importo(Valuta::da_double(importo), *v, super ? m.edificio : QStringLiteral("01"), acc,
                             opzioni.subentro ? &s : nullptr);
    };
    const std::int16_t st = scorri_giornale(h_mc, [&](const Movimento& m, const vmx::Record& record) {
        if (massimo > valore) ++valore;
        if (avanzamento) avanzamento(valore, massimo);
        if (m.avere != 0) {
            if (m.tipo == MOV_SPESA_DA_RIPARTIRE) {
                if (opzioni.spese_da_ripartire)
                    ripartito(m, m.avere, ACCUMULATORI_SPESE_CONSUNTIVO);
                else if (opzioni.spese_messe_da_parte)
                    records::da_record(record, opzioni.spese_messe_da_parte->emplace_back());
            } else if (m.tipo == MOV_SPESA_INDIVIDUALE || m.tipo == MOV_SPESA_INDIVIDUALE_COLLETTIVA) {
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
    if (st != vmx::VMX_NON_TROVATO) {
        stato_archivi = st;
        errore_archivi(5, 27, posizione);
        return false;
    }
    stato_archivi = 0;
    return true;
}

bool registra_unita_ripartita(Ripartizione& r, std::int16_t posizione) {
    return r.scrivi_unita(posizione);
}

std::map<QString, SaldoPrecedente> saldi_precedenti_consuntivo(const std::vector<std::pair<QString, Unita>>& unita,
                                                               bool subentro) {
    if (!subentro) return saldi_precedenti();
    std::unordered_map<QString, const Unita*> per_chiave;
    per_chiave.reserve(unita.size());
    for (const auto& [chiave, u] : unita)
        per_chiave.emplace(chiave, &u);
    return saldi_precedenti([&](const Scadenza& s, bool proprietario) {
        auto it = per_chiave.find(s.unita);
        return it != per_chiave.end() && del_precedente(*it->second, s.persona, proprietario);
    });
}

std::optional<DatiConsuntivo> esegui_consuntivo(const OpzioniConsuntivo& opzioni,
                                                const AvanzamentoConsuntivo& avanzamento, int massimo) {
    {
        Progressivo p;
        if (VmxGetEsatto(h_pr, 0, QStringLiteral("mc"), p) == vmx::VMX_OK && p.valore > 0) massimo = p.valore;
        stato_archivi = 0;
    }
    if (avanzamento) avanzamento(0, massimo);
    avvisa_tabelle_consuntivo(opzioni);

    DatiConsuntivo dati;
    dati.massimo = massimo;
    bool ok = false;
    if (apri_tutti({&apri_edi, &apri_spe, &apri_tab, &apri_ted, &apri_sd, &apri_mc})) {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            Ripartizione r;
            if (r.carica(8900) && ripartisci_movimenti(r, opzioni, [&](int v, int m) {
                    dati.valore = v;
                    if (avanzamento) avanzamento(v, m);
                }, massimo)) {
                dati.saldi = saldi_precedenti_consuntivo(r.unita(), opzioni.subentro);
                registra_unita_ripartita(r, 8900);
            }
            ok = azione.concludi();
            if (ok) {
                dati.condominio = r.condominio();
                dati.unita = std::move(r.unita());
            }
        }
    }
    chiudi_mc();
    chiudi_sd();
    chiudi_ted();
    chiudi_tab();
    chiudi_spe();
    chiudi_edi();
    if (!ok) return std::nullopt;
    leggi_gestione(dati.gestione, 8900);
    dati.nomi = nominativi();
    return dati;
}
