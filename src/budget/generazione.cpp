/*
 * Turns the budget lines into unit shares and, in a definitive run, the shares into ledger
 * entries. genera_preventivo drives the run: checks and questions, then the warnings of
 * avvisa_righe_preventivo, then one atomic action that allocates the lines, writes the
 * instalments, the units and the management record. Between steps the code asks VmxAzioneFallita,
 * so a failed write stops the later ones. Records pass through shared buffers such as rec_ges and
 * rec_spe, which each read overwrites; what must outlast the next read is copied out first.
 */
#include "generazione.h"

#include <QDate>
#include <array>

#include "archivi.h"
#include "azione.h"
#include "contatori.h"
#include "date.h"
#include "righe_preventivo.h"
#include "utente.h"

namespace generazione_cpp {
// The items of the lines, read once: key -> item (missing items absent).
std::map<QString, VoceSpesa> voci_delle_righe(const std::vector<RigaPreventivo>& righe) {
    // Needs h_spe open. An item that is not found is left out of the map, and callers recognise it
    // by its absence. The status is set back to 0 at the end because a missing item is an expected
    // outcome here, not an error of the run.
    std::map<QString, VoceSpesa> voci;
    for (const auto& r : righe) {
        if (voci.count(r.voce)) continue;
        if (VmxGetEsatto(h_spe, 0, r.voce, rec_spe) == vmx::VMX_OK) voci[r.voce] = rec_spe;
    }
    stato_archivi = 0;
    return voci;
}
} // namespace generazione_cpp

using namespace generazione_cpp;

Valuta arrotonda_rata(Valuta x, double arrotondamento, std::int16_t valuta) {
    const bool euro = valuta == VALUTA_EURO;
    // In euro 12.01 + 0.99 = 13.00 gives 13, while 12.00 + 0.99 = 12.99 stays 12. In lire 12001 +
    // 999 = 13000 gives 13000, and 12000 + 999 = 12999 stays 12000.
    if (arrotondamento == 1) {
        // Int(x + 0.99) in euro, Int((x + 999) / 1000) × 1000 in lire.
        return euro ? (x + Valuta::grezzo(9900)).per_difetto(0) : (x + Valuta::intero(999)).per_difetto(-3);
    }
    // In euro 12.345 becomes 1234.5 + 0.5 = 1235, that is 12.35. In lire 1234.9 becomes 1234: the
    // fraction is dropped, not rounded to the nearest.
    if (arrotondamento == 0) {
        // Int(100 × x + 0.5) / 100 in euro, Int(x) in lire.
        return euro ? x.arrotonda_meta_su(2) : x.per_difetto(0);
    }
    return x;
}

PianoRate piano_da_gestione(const Gestione& g, double arrotondamento) {
    PianoRate p;
    p.numero_rate = g.numero_rate;
    // Only the value 1 selects the percentages; with any other value the instalments are equal and
    // percentuali_rate is ignored.
    p.percentuali = g.rate_manuali == 1;
    p.date = g.date_rate;
    p.percentuali_rate = g.percentuali_rate;
    p.arrotondamento = arrotondamento;
    return p;
}

bool piano_valido(const PianoRate& p) {
    // The range test must come first: the dates sit at indexes 1 to 12 of a 13-place array, and
    // the loop below indexes it with numero_rate.
    if (p.numero_rate < 1 || p.numero_rate > 12) return false;
    for (int i = 1; i <= p.numero_rate; ++i) {
        const QString& d = p.date[std::size_t(i)];
        // Both tests count: "31/02/2024" has the right length but is no date.
        if (d.size() != 10 || !QDate::fromString(d, QStringLiteral("dd/MM/yyyy")).isValid()) return false;
    }
    return true;
}

ModelloRate modello_rate_preventivo() {
    ModelloRate m;
    m.tipo = TIPO_RATA_PREVENTIVO;
    m.descrizione = [](int, const QString& data) {
        return QStringLiteral("Rata bilancio preventivo ") + data;
    };
    return m;
}

QString pagatore(const Unita& u, std::int16_t ruolo) {
    switch (ruolo) {
    case RUOLO_PROPRIETARIO:
        return u.proprietario;
    case RUOLO_INQUILINO:
        return u.inquilino;
    case RUOLO_NUOVO_PROPRIETARIO:
        return u.nuovo_proprietario;
    case RUOLO_NUOVO_INQUILINO:
        return u.nuovo_inquilino;
    default:
        // A role outside the four gives no payer instead of falling back on the owner.
        return QString();
    }
}

std::vector<RataUnita> rate_unita(const Unita& u, const PianoRate& p, std::int16_t valuta,
                                  const Accumulatori& quote) {
    // quote is a pair of pointers to members of Unita, so the same code serves whichever pair of
    // shares the caller names.
    const double proprietario = u.*quote.proprietario;
    const double inquilino = u.*quote.inquilino;
    if (proprietario == 0 && inquilino == 0) return {};
    // Keeps the indexes inside the 13-place arrays, whose place 0 is unused. With n = 0 the loops
    // below do not run, so nothing is divided by 0.
    const int n = std::clamp(p.numero_rate, 0, 12);
    // Four plans (owner, tenant, incoming owner, incoming tenant) of n instalments.
    struct Piano {
        std::array<QString, 13> data;
        std::array<Valuta, 13> importo{};
    } piani[4];
    for (int i = 1; i <= n; ++i) {
        // As "yyyymmdd" the order of the texts is the order of the dates, which the takeover
        // comparison below relies on.
        const QString data = data_in_aaaammgg(p.date[std::size_t(i)]);
        piani[0].data[std::size_t(i)] = piani[1].data[std::size_t(i)] = data;
        if (!p.percentuali) {
            // Every instalment starts from the same quotient and is rounded on its own further
            // down; no remainder is carried to the last one. 100 euro in 3 instalments gives 33.33
            // each with arrotondamento 0, and 34 each with 1.
            piani[0].importo[std::size_t(i)] = quoziente_valuta(proprietario, n);
            piani[1].importo[std::size_t(i)] = quoziente_valuta(inquilino, n);
        } else {
            const double perc = p.percentuali_rate[std::size_t(i)];
            piani[0].importo[std::size_t(i)] = parte_percentuale_valuta(proprietario, perc);
            piani[1].importo[std::size_t(i)] = parte_percentuale_valuta(inquilino, perc);
        }
    }
    // Moves the instalments due from the takeover date onwards to the incoming person. With
    // instalments on 20240131, 20240430 and 20240731 and a takeover on 20240430, the first stays
    // with the outgoing person and the other two move. The number i is kept, so the incoming
    // person's list starts at 2 here.
    auto subentro = [&](Piano& uscente, Piano& entrante, const QString& data_subentro) {
        for (int i = 1; i <= n; ++i) {
            const std::size_t k = std::size_t(i);
            if (uscente.data[k] < data_subentro) continue;
            entrante.data[k] = uscente.data[k];
            entrante.importo[k] = uscente.importo[k];
            uscente.data[k].clear();
            // The zero amount is what keeps a moved instalment out of the outgoing person's list:
            // the loop below skips amounts of 0.
            uscente.importo[k] = Valuta();
        }
    };
    if (u.subentro_proprietario == 1) subentro(piani[0], piani[2], u.data_subentro_proprietario);
    if (u.subentro_inquilino == 1) subentro(piani[1], piani[3], u.data_subentro_inquilino);

    std::vector<RataUnita> rate;
    // The index in piani plus 1 is stored as the role, so the order of the four plans must agree
    // with the RUOLO_ codes that pagatore switches on.
    for (int k = 0; k < 4; ++k)
        for (int i = 1; i <= n; ++i) {
            const Valuta importo = arrotonda_rata(piani[k].importo[std::size_t(i)], p.arrotondamento, valuta);
            // Tested after the rounding: 0.004 euro with arrotondamento 0 becomes 0 and makes no
            // entry.
            if (importo == Valuta()) continue;
            rate.push_back({std::int16_t(k + 1), i, piani[k].data[std::size_t(i)], importo});
        }
    return rate;
}

namespace generazione_cpp {
Scadenza scadenza_descritta(const QString& chiave_unita, const Unita& u, const RataUnita& r, const ModelloRate& m,
                            const QString& descrizione) {
    Scadenza s;
    s.data = r.data;
    s.persona = pagatore(u, r.ruolo);
    // These joined texts end in the "yyyymmdd" date, so entries of one person, or of one unit,
    // sort by due date.
    s.persona_data = s.persona + r.data;
    s.unita = chiave_unita;
    s.unita_data = chiave_unita + r.data;
    s.descrizione = descrizione;
    s.tipo = m.tipo;
    s.ruolo = r.ruolo;
    s.dare = r.importo.in_double();
    s.avere = 0;
    s.data_riferimento = r.data;
    s.bilancio = m.bilancio;
    return s;
}

QString descrizione_rata(const RataUnita& r, const ModelloRate& m) {
    // A ModelloRate may come without a description function; calling an empty std::function would
    // throw, so the text is left empty instead.
    return m.descrizione ? m.descrizione(r.numero, aaaammgg_in_data(r.data)) : QString();
}

// The description depends on the instalment's number and date alone, and a
// run has a dozen of them for thousands of entries: each is made once.
class DescrizioniRate {
public:
    // Holds a reference, so the ModelloRate must outlive this object.
    explicit DescrizioniRate(const ModelloRate& m) : m_(m) {}
    const QString& di(const RataUnita& r) {
        // Numbers without a place in the cache are made each time into altra_. That reference,
        // like the cached ones, is good only until a later call rewrites the text.
        if (r.numero < 0 || r.numero >= int(fatte_.size())) return altra_ = descrizione_rata(r, m_);
        auto& [data, testo] = fatte_[std::size_t(r.numero)];
        // A fresh place holds a null date. Qt finds a null text equal to an empty one, so without
        // isNull an entry with an empty date would match the fresh place and get a description
        // never made. For the same reason a null date is stored as "", which marks the place as
        // filled.
        if (data.isNull() || data != r.data) {
            data = r.data.isNull() ? QStringLiteral("") : r.data;
            testo = descrizione_rata(r, m_);
        }
        return testo;
    }

private:
    const ModelloRate& m_;
    std::array<std::pair<QString, QString>, 13> fatte_;
    QString altra_;
};
} // namespace generazione_cpp

Scadenza scadenza_rata(const QString& chiave_unita, const Unita& u, const RataUnita& r, const ModelloRate& m) {
    return scadenza_descritta(chiave_unita, u, r, m, descrizione_rata(r, m));
}

bool genera_rate(const std::vector<std::pair<QString, Unita>>& unita, const PianoRate& p, std::int16_t valuta,
                 const ModelloRate& m, const Accumulatori& quote) {
    // Every unit's instalments first, so that their numbers are taken as one block.
    std::vector<std::pair<std::size_t, std::vector<RataUnita>>> rate;
    // The count has to be known before the block of numbers is taken, hence two passes: the first
    // computes and counts, the second writes. The index i leads back from a list of instalments to
    // its unit.
    int quante = 0;
    for (std::size_t i = 0; i < unita.size(); ++i) {
        auto r = rate_unita(unita[i].second, p, valuta, quote);
        if (r.empty()) continue;
        quante += int(r.size());
        rate.emplace_back(i, std::move(r));
    }
    // With nothing to write, the counter is not touched.
    if (quante == 0) return !vmx::VmxAzioneFallita();
    BloccoNumeri numeri(QStringLiteral("sd"), quante, 1137);
    if (!numeri.preso()) return false;
    DescrizioniRate descrizioni(m);
    // Inside this loop the name rate_unita means the list of one unit and hides the function of
    // the same name.
    for (const auto& [i, rate_unita] : rate) {
        const auto& [chiave, u] = unita[i];
        for (const RataUnita& r : rate_unita) {
            rec_sd_w = scadenza_descritta(chiave, u, r, m, descrizioni.di(r));
            // An empty key means that the entry was not written; stopping at once leaves the
            // caller's action to undo the earlier ones.
            if (numeri.inserisci(h_sd, 14, rec_sd_w).isEmpty()) return false;
        }
    }
    return !vmx::VmxAzioneFallita();
}

void avvisa_righe_preventivo(int massimo) {
    apri_bp();
    apri_spe();
    apri_tab();
    apri_ted();
    const std::vector<RigaPreventivo> righe = leggi_righe_preventivo(h_bp, massimo);
    // Lines, items and tables are all in memory before the archives are closed, so the messages
    // below wait on the user with nothing open.
    const std::map<QString, VoceSpesa> voci = voci_delle_righe(righe);
    Ripartizione r;
    r.carica_tabelle();
    chiudi_ted();
    chiudi_tab();
    chiudi_spe();
    chiudi_bp();
    stato_archivi = 0;
    const int edifici = std::clamp<int>(rec_condo.numero_edifici, 0, 99);
    for (const RigaPreventivo& riga : righe) {
        auto it = voci.find(riga.voce);
        if (it == voci.end()) {
            // Told once for each line, so two lines naming the same missing item give two
            // messages.
            beep();
            messaggio("La spesa " + riga.voce + " non risulta più registrata", 48, "Errore");
            continue;
        }
        const VoceSpesa& v = it->second;
        if (r.tabella(v.tabella)) continue;
        // The engine meets the missing table only where it would allocate.
        bool incontrata = v.ambito == AMBITO_EDIFICIO;
        if (v.ambito == AMBITO_SUPERCONDOMINIO)
            for (int b = 1; b <= edifici && !incontrata; ++b)
                incontrata = Valuta::da_double(r.peso(b, v.tabella)) != Valuta();
        if (incontrata) messaggio_tabella_mancante(v.descrizione);
    }
}

void ripartisci_righe(Ripartizione& r, const std::vector<RigaPreventivo>& righe, const Accumulatori& acc) {
    const std::map<QString, VoceSpesa> voci = voci_delle_righe(righe);
    // Every line passes over the units of its buildings: kept in compact columns
    // (the same amounts), a large condominium's run stays in the processor's cache.
    const AccumuloRipartizione accumulo(r);
    for (const RigaPreventivo& riga : righe) {
        auto it = voci.find(riga.voce);
        // Skipped without a message: genera_preventivo has already told the user through
        // avvisa_righe_preventivo.
        if (it == voci.end()) continue;
        r.ripartisci_importo(Valuta::da_double(riga.importo), it->second, riga.edificio, acc);
    }
}

EsitoGenerazione genera_preventivo(bool arrotonda, bool definitivo) {
    Gestione g;
    if (!leggi_gestione(g, 86)) return EsitoGenerazione::Errore;
    if (g.preventivo_definitivo == 1) {
        messaggio_preventivo_definitivo(48, "Errore");
        return EsitoGenerazione::Rifiutata;
    }
    if (!preventivo_registrato()) {
        beep();
        messaggio("Bilancio preventivo non registrato", 48, QString());
        return EsitoGenerazione::Rifiutata;
    }
    const double arrotondamento = arrotonda ? 1.0 : 0.0;
    const QString piano_errato = QStringLiteral(
        "Il piano delle rate della gestione non è valido: indicare nei dati della gestione da 1 a 12 rate, "
        "ciascuna con la sua data");
    // A provisional run asks nothing and needs no valid plan, since it makes no instalments; it
    // can be repeated until a definitive one sets the flag.
    if (definitivo) {
        if (!piano_valido(piano_da_gestione(g, arrotondamento))) {
            beep();
            messaggio(piano_errato, 48, "Errore");
            return EsitoGenerazione::Rifiutata;
        }
        if (messaggio(
                "E' stato scelto di generare il bilancio preventivo in modo definitivo. Non potrà più essere "
                "modificato. Confermare l'operazione solo se si è sicuri che gli importi e le scadenze "
                "inserite siano corrette. Effettuare le copie di backup oppure effettuare una duplicazione "
                "degli archivi, per potere ritornare eventualmente alla situazione precedente. ",
                292, "Attenzione") != 6)
            return EsitoGenerazione::Annullata;
        if (messaggio("Riconfermare l'operazione", 292, "Attenzione") != 6)
            return EsitoGenerazione::Annullata;
    }
    utente().clessidra(true);
    // Must stay before the action begins, or its messages would hold the write lock while waiting
    // for an answer.
    avvisa_righe_preventivo();

    const bool aperti =
        apri_tutti({&apri_edi, &apri_spe, &apri_tab, &apri_ted, &apri_sd, &apri_bp, &apri_ges});
    bool ok = false;
    bool piano_cambiato = false;
    if (aperti) {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            // Read again under the write lock: another workstation may have generated meanwhile.
            VmxGetEsatto(h_ges, 0, QStringLiteral("1"), rec_ges);
            errore_archivi(5, 5, 86);
            // Built from the record just read, not from g, so that the instalments follow the plan
            // as it stands under the lock.
            const PianoRate piano = piano_da_gestione(rec_ges, arrotondamento);
            if (rec_ges.preventivo_definitivo == 1 || (definitivo && !piano_valido(piano))) {
                // Nothing has been written at this point. The message is left until the archives
                // are closed, so that it does not wait with the lock held.
                piano_cambiato = true;
            } else if (!vmx::VmxAzioneFallita()) {
                Ripartizione r;
                r.carica(86);
                const std::vector<RigaPreventivo> righe = leggi_righe_preventivo(h_bp);
                // The allocation adds to the shares, so those left by an earlier provisional run
                // must go first or they would be counted twice.
                r.azzera_quote_unita({&Unita::preventivo_proprietario, &Unita::preventivo_inquilino});
                ripartisci_righe(r, righe, ACCUMULATORI_PREVENTIVO);
                // Works on the units in memory, so it needs the allocation above but not the
                // writing below. Its result is not used here: the checks that follow ask
                // VmxAzioneFallita.
                if (definitivo && !vmx::VmxAzioneFallita())
                    genera_rate(r.unita(), piano, flag_euro, modello_rate_preventivo());
                if (!vmx::VmxAzioneFallita()) r.scrivi_unita(1136);
                if (!vmx::VmxAzioneFallita()) {
                    // Starts from the record read under the lock, so the fields not set here keep
                    // their current values.
                    rec_ges_w = rec_ges;
                    rec_ges_w.arrotondamento = arrotondamento;
                    if (definitivo) rec_ges_w.preventivo_definitivo = 1.0;
                    VmxPut(h_ges, QStringLiteral("1"), rec_ges_w, 2);
                    errore_archivi(4, 5, 1140);
                }
                // ok comes from concludi alone, so a failure in an earlier step or at the closing
                // of the action is reported as Errore.
                ok = azione.concludi();
            }
        }
    }
    chiudi_ges();
    chiudi_bp();
    chiudi_sd();
    chiudi_ted();
    chiudi_tab();
    chiudi_spe();
    chiudi_edi();
    utente().clessidra(false);
    if (piano_cambiato) {
        // Changed by another workstation since the checks: told as the checks would have told it.
        if (rec_ges.preventivo_definitivo == 1)
            messaggio_preventivo_definitivo(48, "Errore");
        else {
            beep();
            messaggio(piano_errato, 48, "Errore");
        }
        return EsitoGenerazione::Rifiutata;
    }
    if (!ok) return EsitoGenerazione::Errore;
    messaggio("Operazione effettuata", 64, QString());
    return EsitoGenerazione::Effettuata;
}
