#include "ripartizione.h"

#include <QDate>

#include "archivi.h"
#include "lettura.h"
#include "unita.h"
#include "utente.h"

namespace ripartizione_cpp {
constexpr int MASSIMO_TABELLA = 900;

bool numero_tabella_valido(int t) {
    return t >= 1 && t <= MASSIMO_TABELLA;
}
} // namespace ripartizione_cpp

using namespace ripartizione_cpp;

void messaggio_tabella_mancante(const QString& voce) {
    beep();
    messaggio(voce + ": La tabella corrispondente non risulta più registrata", 48, "Errore");
}

bool Ripartizione::carica(std::int16_t posizione) {
    unita_.clear();
    // Read straight into place: a unit record is large, and copying it twice per unit was most of the run.
    std::int64_t n = 0;
    if (vmx::VmxConta(h_edi, n) == vmx::VMX_OK)
        unita_.reserve(std::size_t(n) + 1); // and the read that ends the scan
    VmxBOF(h_edi, 0);
    std::string ci, cp;
    vmx::Record letto;
    std::int16_t st;
    for (;;) {
        st = vmx::VmxGet(h_edi, 0, 2, std::string(), ci, cp, letto);
        if (st != vmx::VMX_OK) break;
        unita_.emplace_back();
        if (!records::da_record(letto, unita_.back().second)) {
            unita_.pop_back();
            st = vmx::VMX_RECORD_NON_VALIDO;
            break;
        }
        unita_.back().first = QString::fromStdString(cp);
    }
    bool ok = true;
    if (st != vmx::VMX_NON_TROVATO) {
        stato_archivi = st;
        errore_archivi(5, 8, posizione);
        ok = false;
    }
    ok = carica_tabelle(posizione) && ok;
    return ok;
}

bool Ripartizione::carica_tabelle(std::int16_t posizione) {
    condominio_ = rec_condo;
    tabelle_.clear();
    pesi_.clear();
    bool ok = true;
    const std::int16_t st_tab = scorri_archivio(
        h_tab, 0, rec_tab, [&](const Tabella& t, const QString& chiave) { tabelle_[chiave.toInt()] = t; });
    if (st_tab != vmx::VMX_NON_TROVATO) {
        stato_archivi = st_tab;
        errore_archivi(5, 6, posizione);
        ok = false;
    }
    if (ok && condominio_.supercondominio != 0) {
        const std::int16_t st_ted =
            scorri_archivio(h_ted, 0, rec_ted, [&](const RipartizioneEdificio& r, const QString& chiave) {
                pesi_[chiave.toInt()] = r;
            });
        if (st_ted != vmx::VMX_NON_TROVATO) {
            stato_archivi = st_ted;
            errore_archivi(5, 9, posizione);
            ok = false;
        }
    }
    if (ok) stato_archivi = 0;
    indicizza();
    return ok;
}

void Ripartizione::imposta(const Condominio& condominio, std::vector<std::pair<QString, Unita>> unita,
                           std::map<int, Tabella> tabelle, std::map<int, RipartizioneEdificio> pesi) {
    condominio_ = condominio;
    unita_ = std::move(unita);
    tabelle_ = std::move(tabelle);
    pesi_ = std::move(pesi);
    indicizza();
}

void Ripartizione::indicizza() {
    std::map<QString, int> posizioni;
    for (int i = 0; i < int(unita_.size()); ++i)
        posizioni[unita_[std::size_t(i)].first] = i;
    per_edificio_.assign(100, {});
    for (int b = 1; b <= 99; ++b) {
        const int n = std::max<int>(0, condominio_.unita_per_edificio[std::size_t(b)]);
        auto& v = per_edificio_[std::size_t(b)];
        v.assign(std::size_t(n), -1);
        for (int u = 1; u <= n; ++u) {
            auto it = posizioni.find(chiave_unita(codice_edificio(b), u));
            if (it != posizioni.end()) v[std::size_t(u - 1)] = it->second;
        }
    }
}

const Tabella* Ripartizione::tabella(int numero) const {
    auto it = tabelle_.find(numero);
    return it == tabelle_.end() ? nullptr : &it->second;
}

double Ripartizione::peso(int edificio, int tabella) const {
    if (!numero_tabella_valido(tabella)) return 0;
    auto it = pesi_.find(edificio);
    return it == pesi_.end() ? 0 : it->second.quote[std::size_t(tabella)];
}

void Ripartizione::azzera_quote_unita(std::initializer_list<double Unita::*> campi) {
    for (auto& [chiave, u] : unita_)
        for (double Unita::*c : campi)
            u.*c = 0;
}

EsitoRipartizione Ripartizione::ripartisci_importo(Valuta importo, const VoceSpesa& voce,
                                                   const QString& edificio, const Accumulatori& acc,
                                                   const SubentroRipartizione* subentro) {
    switch (voce.ambito) {
    case AMBITO_SUPERCONDOMINIO:
        return ripartisci_supercondominio(importo, voce, acc, subentro);
    case AMBITO_EDIFICIO:
        return ripartisci_edificio(importo, voce,
                                   condominio_.supercondominio == 0 ? QStringLiteral("01") : edificio, acc,
                                   subentro);
    default:
        return EsitoRipartizione::AmbitoSconosciuto;
    }
}

EsitoRipartizione Ripartizione::ripartisci_supercondominio(Valuta importo, const VoceSpesa& voce,
                                                           const Accumulatori& acc,
                                                           const SubentroRipartizione* subentro) {
    const int edifici = std::clamp<int>(condominio_.numero_edifici, 0, 99);
    std::vector<double> pesi;
    for (int b = 1; b <= edifici; ++b)
        pesi.push_back(peso(b, voce.tabella));
    if (somma_pesi(pesi) == Valuta()) return EsitoRipartizione::Ripartito;
    const std::vector<Valuta> parti = ripartisci_per_pesi(importo, pesi);
    EsitoRipartizione esito = EsitoRipartizione::Ripartito;
    for (int b = 1; b <= edifici; ++b)
        if (ripartisci_edificio(parti[std::size_t(b - 1)], voce, codice_edificio(b), acc, subentro) ==
            EsitoRipartizione::TabellaMancante)
            esito = EsitoRipartizione::TabellaMancante;
    return esito;
}

int Ripartizione::edifici_ripartiti(const VoceSpesa& voce) const {
    if (voce.ambito == AMBITO_EDIFICIO) return 1;
    if (voce.ambito != AMBITO_SUPERCONDOMINIO) return 0;
    const int edifici = std::clamp<int>(condominio_.numero_edifici, 0, 99);
    std::vector<double> pesi;
    for (int b = 1; b <= edifici; ++b)
        pesi.push_back(peso(b, voce.tabella));
    return somma_pesi(pesi) == Valuta() ? 0 : edifici;
}

EsitoRipartizione Ripartizione::ripartisci_edificio(Valuta importo, const VoceSpesa& voce,
                                                    const QString& edificio, const Accumulatori& acc,
                                                    const SubentroRipartizione* subentro) {
    const Tabella* tab = tabella(voce.tabella);
    if (!tab) return EsitoRipartizione::TabellaMancante;
    const std::size_t t = std::size_t(voce.tabella);
    const int resto = tab->tabella_resto.trimmed().toInt();
    const int b = edificio.toInt();
    if (b < 1 || b > 99 || edificio.isEmpty()) return EsitoRipartizione::Ripartito;
    const std::vector<int>& posti = per_edificio_[std::size_t(b)];

    auto valore = [&](const Unita& u) -> double {
        switch (tab->tipo) {
        case TABELLA_MILLESIMALE:
        case TABELLA_PERCENTUALE:
        case TABELLA_METRI_QUADRATI:
            return u.valori_tabelle[t];
        case TABELLA_PERSONE:
            return u.persone;
        case TABELLA_MISTA:
            return resto >= 0 && resto <= MASSIMO_TABELLA ? u.valori_tabelle[std::size_t(resto)] : 0.0;
        default:
            return 0.0;
        }
    };

    // The values of the units that have a record; a unit without one gets nothing.
    std::vector<double> valori;
    valori.reserve(posti.size());
    for (int p : posti)
        valori.push_back(p >= 0 ? valore(unita_[std::size_t(p)].second) : 0.0);
    const double somma = somma_pesi(valori).in_double();

    // The mixed table's fixed part goes in equal slices to every unit of the
    // building, those without a record counted too.
    Valuta rimanente, fetta;
    if (tab->tipo == TABELLA_MISTA) {
        const Valuta fissa = importo.percentuale(tab->percentuale_fissa);
        rimanente = importo - fissa;
        fetta = fissa.diviso(double(posti.size()));
    }

    for (std::size_t i = 0; i < posti.size(); ++i) {
        if (posti[i] < 0) continue;
        Unita& u = unita_[std::size_t(posti[i])].second;
        double q = 0;
        switch (tab->tipo) {
        case TABELLA_MILLESIMALE:
        case TABELLA_PERCENTUALE:
        case TABELLA_METRI_QUADRATI:
        case TABELLA_PERSONE:
            q = quota_proporzionale(importo.in_double(), somma, valori[i]);
            break;
        case TABELLA_MISTA:
            q = quota_proporzionale(rimanente.in_double(), somma, valori[i]) + fetta.in_double();
            break;
        default:
            break;
        }
        double proprietario = q;
        Valuta inquilino;
        if (!u.inquilino.isEmpty()) {
            proprietario = parte_percentuale(q, voce.percentuale_proprietario);
            inquilino = parte_percentuale_valuta(q, voce.percentuale_inquilino);
        }
        accumula_quote(u, proprietario, inquilino, acc, subentro);
    }
    return EsitoRipartizione::Ripartito;
}

namespace ripartizione_cpp {
// A "yyyymmdd" date, read without the cost of a format parse (a run reads one per share at a takeover).
QDate data_aaaammgg(const QString& testo) {
    if (testo.size() != 8) return {};
    bool a = false, m = false, g = false;
    const QDate d(testo.left(4).toInt(&a), testo.mid(4, 2).toInt(&m), testo.right(2).toInt(&g));
    return a && m && g ? d : QDate();
}
} // namespace ripartizione_cpp

int giorni_periodo(const QString& inizio, const QString& fine) {
    const QDate a = data_aaaammgg(inizio);
    const QDate b = data_aaaammgg(fine);
    if (!a.isValid() || !b.isValid()) return 1;
    return int(a.daysTo(b)) + 1;
}

namespace ripartizione_cpp {
// One role's part split at a takeover; `doppio` adds the whole part in double
// arithmetic (the owner's), otherwise as currency.
void dividi_parte(Unita& u, double parte, bool doppio, double Unita::*attuale, double Unita::*uscente,
                  const QString& data_subentro, const SubentroRipartizione& s) {
    auto intera = [&](double Unita::*campo) {
        if (doppio)
            u.*campo += parte;
        else
            aggiungi_valuta(u.*campo, Valuta::da_double(parte));
    };
    if (s.criterio == SUBENTRO_PRO_RATA) {
        // A run reads the same two dates for every share of a unit at a takeover: each read once.
        struct DataLetta {
            QString testo;
            QDate data;
            QDate di(const QString& t) {
                if (t != testo || testo.isNull()) {
                    testo = t;
                    data = data_aaaammgg(t);
                }
                return data;
            }
        };
        static thread_local DataLetta inizio_letto, subentro_letto;
        const QDate inizio = inizio_letto.di(s.inizio_gestione);
        const QDate subentro = subentro_letto.di(data_subentro);
        // A takeover without a readable date leaves the whole part to the incoming person.
        const double d = inizio.isValid() && subentro.isValid() ? double(inizio.daysTo(subentro)) : 0.0;
        const double p = s.giorni_gestione > 0 ? double(s.giorni_gestione) : 1.0;
        const Valuta uscita = Valuta::da_double(parte / p * d);
        const Valuta resto = Valuta::da_double(parte - uscita.in_double());
        aggiungi_valuta(u.*attuale, resto);
        aggiungi_valuta(u.*uscente, uscita);
    } else if (s.criterio == SUBENTRO_DATA_REGISTRAZIONE) {
        intera(s.data_movimento >= data_subentro ? attuale : uscente);
    }
}
} // namespace ripartizione_cpp

void accumula_quote(Unita& u, double proprietario, Valuta inquilino, const Accumulatori& acc,
                    const SubentroRipartizione* subentro) {
    if (subentro && acc.proprietario_uscente && u.subentro_proprietario == 1)
        dividi_parte(u, proprietario, true, acc.proprietario, acc.proprietario_uscente,
                     u.data_subentro_proprietario, *subentro);
    else
        u.*acc.proprietario += proprietario;
    if (subentro && acc.inquilino_uscente && u.subentro_inquilino == 1)
        dividi_parte(u, inquilino.in_double(), false, acc.inquilino, acc.inquilino_uscente,
                     u.data_subentro_inquilino, *subentro);
    else
        aggiungi_valuta(u.*acc.inquilino, inquilino);
    if (acc.copia_inquilino) aggiungi_valuta(u.*acc.copia_inquilino, inquilino);
}

bool Ripartizione::scrivi_unita(std::int16_t posizione) {
    for (const auto& [chiave, u] : unita_) {
        rec_edi_w = u;
        VmxPut(h_edi, chiave, rec_edi_w, 2);
        if (stato_archivi != 0) {
            errore_archivi(4, 8, posizione);
            return false;
        }
    }
    return true;
}
