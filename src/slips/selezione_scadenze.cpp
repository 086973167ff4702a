/*
 * Chooses which dues a slip run prints and in what order. Each selection function empties the
 * state's selection, walks the ledger and stores the keys that pass: seleziona_scadenze walks the
 * whole ledger, the other two the entries of nominativo_corrente. scadenza_scelta is the shared
 * test, except for the period selection, which has its own. Sort keys are filled by
 * seleziona_scadenze alone, so ordina_scadenze belongs after it.
 */
#include "selezione_scadenze.h"

#include <unordered_map>

#include "archivi.h"
#include "ordinades.h"
#include "scadenzario.h"

namespace selezione_scadenze {

// The names of all persons, read in one pass.
std::unordered_map<QString, QString> nomi_persone() {
    // Keyed by person code. The caller must have opened h_pp; one pass here spares a person lookup
    // for each due.
    std::unordered_map<QString, QString> nomi;
    Persona p;
    QString ik, pk;
    VmxBOF(h_pp, 0);
    while (VmxGet(h_pp, 0, 2, QString(), ik, pk, p) == vmx::VMX_OK)
        nomi.emplace(pk, p.nominativo);
    return nomi;
}

// Opens the ledger if h_sd is 0 and closes it again only in that case. During a summary run, which
// keeps the ledger open from one person to the next, the handle is therefore left alone.
class LedgerAperto {
public:
    LedgerAperto() : apri_(h_sd == 0) {
        if (apri_) apri_sd();
    }
    ~LedgerAperto() {
        if (apri_) chiudi_sd();
    }

private:
    bool apri_;
};

} // namespace selezione_scadenze

bool scadenza_scelta(const Scadenza& s, const SceltaScadenze& scelta) {
    // Only zero is dropped: a negative amount goes on to the tests by kind.
    if (s.dare == 0) return false;
    const bool data = scelta.tutte_le_rate || s.data == scelta.data;
    switch (scelta.genere) {
    case GenereScadenze::Preventivo:
        return s.tipo == TIPO_RATA_PREVENTIVO && data;
    case GenereScadenze::Straordinario:
        return s.tipo == TIPO_RATA_STRAORDINARIO && s.bilancio == scelta.bilancio && data;
    case GenereScadenze::Individuali:
        // The date must match here even when tutte_le_rate is set. " Pulizia " and "PULIZIA" count
        // as the same description.
        return s.tipo == TIPO_ADDEBITO_INDIVIDUALE &&
               s.descrizione.trimmed().toUpper() == scelta.descrizione.trimmed().toUpper() &&
               s.data == scelta.data;
    case GenereScadenze::SaldoPrecedente:
        return (s.tipo == TIPO_SALDO_PREC_PROPRIETARIO || s.tipo == TIPO_SALDO_PREC_INQUILINO) && data;
    }
    return false;
}

void seleziona_scadenze(StatoModulo& s, const SceltaScadenze& scelta) {
    s.svuota_selezione();
    apri_sd();
    apri_pp();
    const auto nomi = selezione_scadenze::nomi_persone();
    Scadenza sc;
    QString ik, pk;
    VmxBOF(h_sd, 5);
    while (VmxGet(h_sd, 5, 2, QString(), ik, pk, sc) == vmx::VMX_OK) {
        if (!scadenza_scelta(sc, scelta)) continue;
        const auto nome = nomi.find(sc.persona);
        s.scadenze_selezionate.push_back(pk);
        // "ROSSI" due on 31 January 2024 gives "ROSSI20240131". A due whose person is missing gets
        // the bare date and so sorts ahead of names starting with a letter.
        s.chiavi_ordinamento.push_back((nome != nomi.end() ? nome->second : QString()) + sc.data);
    }
    chiudi_pp();
    chiudi_sd();
}

void seleziona_scadenze_nominativo(StatoModulo& s, const SceltaScadenze& scelta) {
    s.svuota_selezione();
    selezione_scadenze::LedgerAperto ledger;
    scorri_persona(h_sd, s.nominativo_corrente, [&](const Scadenza& sc, const QString& k) {
        if (scadenza_scelta(sc, scelta)) s.scadenze_selezionate.push_back(k);
        return true;
    });
}

void seleziona_scadenze_periodo(StatoModulo& s, const QString& dal, const QString& al) {
    s.svuota_selezione();
    selezione_scadenze::LedgerAperto ledger;
    scorri_persona(h_sd, s.nominativo_corrente, [&](const Scadenza& sc, const QString& k) {
        // Dates written "yyyymmdd" compare as text in calendar order: "20240201" lies between
        // "20240101" and "20240331". The test for an empty date matters when `dal` is empty too,
        // since the entry would otherwise pass.
        if (sc.dare != 0 && sc.tipo < 9 && !sc.data_riferimento.isEmpty() && sc.data_riferimento >= dal &&
            sc.data_riferimento <= al)
            s.scadenze_selezionate.push_back(k);
        return true;
    });
}

// Needs one sort key per selected due, at the same position. Pairing them first makes each due
// move with its key.
void ordina_scadenze(StatoModulo& s) {
    std::vector<std::pair<QString, QString>> righe;
    righe.reserve(s.scadenze_selezionate.size());
    for (std::size_t i = 0; i < s.scadenze_selezionate.size(); ++i)
        righe.emplace_back(s.chiavi_ordinamento[i], s.scadenze_selezionate[i]);
    ordinades(righe, [](const std::pair<QString, QString>& r) { return r.first; });
    for (std::size_t i = 0; i < righe.size(); ++i) {
        s.chiavi_ordinamento[i] = righe[i].first;
        s.scadenze_selezionate[i] = righe[i].second;
    }
}

void persone_per_nome(QStringList& nomi, QStringList& codici) {
    nomi.clear();
    codici.clear();
    apri_pp();
    Persona p;
    QString ik, pk;
    VmxBOF(h_pp, 1);
    while (VmxGet(h_pp, 1, 2, QString(), ik, pk, p) == vmx::VMX_OK) {
        // The name comes from the key of index 1, not from the record; nomi and codici grow
        // together, so a position in one is valid in the other.
        nomi << ik;
        codici << pk;
    }
    chiudi_pp();
}

QStringList codici_persone_per_nome() {
    QStringList nomi, codici;
    persone_per_nome(nomi, codici);
    return codici;
}
