#include "movimenti_tesoreria.h"

#include "archivi.h"
#include "archivio_aperto.h"
#include "conti_fondi.h"
#include "contesto.h"
#include "righe_tesoreria.h"

namespace {
template <class R> MovimentoLetto letto(const QString& chiave, const R& m) {
    return {chiave, m.data, m.descrizione, m.dare, m.avere};
}

QStringList righe_scelta(const std::function<void(const VisitaMovimento&)>& scorri) {
    QStringList righe;
    scorri([&](const MovimentoLetto& m) {
        righe << riga_scelta(m.data, m.descrizione, Valuta::da_double(m.dare), Valuta::da_double(m.avere),
                             m.chiave);
        return true;
    });
    return righe;
}
} // namespace

void scorri_movimenti_cassa(const VisitaMovimento& visita) {
    ArchivioAperto mca(h_mca, apri_mca, chiudi_mca);
    if (!mca.ok()) return;
    QString ci, cp;
    MovimentoCassa m;
    while (VmxGet(h_mca, 1, 2, QString(), ci, cp, m) == vmx::VMX_OK)
        if (!visita(letto(cp, m))) break;
}

void scorri_movimenti_conto(const QString& codice, const VisitaMovimento& visita) {
    if (codice.isEmpty()) return;
    ArchivioAperto mcc(h_mcc, apri_mcc, chiudi_mcc);
    if (!mcc.ok()) return;
    QString ci, cp;
    MovimentoConto m;
    // From the first key that begins with the code: the account's first movement by date.
    for (int op = 0; VmxGet(h_mcc, 3, op, codice, ci, cp, m) == vmx::VMX_OK; op = 2) {
        if (m.conto != codice) break;
        if (!visita(letto(cp, m))) break;
    }
}

void scorri_movimenti_fondo(const QString& nome, const VisitaMovimento& visita) {
    if (nome.isEmpty()) return;
    ArchivioAperto mfo(h_mfo, apri_mfo, chiudi_mfo);
    if (!mfo.ok()) return;
    QString ci, cp;
    MovimentoFondo m;
    // Keys are the name followed by the date: every movement of the fund lies
    // among the keys that begin with its name, beside those of funds whose
    // names begin with it ("Fondo 1" and "Fondo 12").
    for (int op = 0; VmxGet(h_mfo, 3, op, nome, ci, cp, m) == vmx::VMX_OK; op = 2) {
        if (!ci.startsWith(nome)) break;
        if (m.fondo != nome) continue;
        if (!visita(letto(cp, m))) break;
    }
}

std::vector<RigaMovimento> seleziona_movimenti(double saldo_precedente, const Periodo& periodo,
                                               const std::function<void(const VisitaMovimento&)>& scorri) {
    std::vector<RigaMovimento> righe;
    Valuta saldo = Valuta::da_double(saldo_precedente);
    if (saldo != Valuta() && (periodo.dal.isEmpty() || periodo.dal == inizio_gestione)) {
        RigaMovimento r;
        r.data = inizio_gestione;
        r.descrizione = "Saldo precedente gestione";
        r.dare = saldo > Valuta() ? saldo : Valuta();
        r.avere = saldo < Valuta() ? -saldo : Valuta();
        r.saldo = saldo;
        r.apertura = true;
        righe.push_back(std::move(r));
    }
    scorri([&](const MovimentoLetto& m) {
        if (!periodo.al.isEmpty() && m.data > periodo.al) return false;
        const Valuta dare = Valuta::da_double(m.dare);
        const Valuta avere = Valuta::da_double(m.avere);
        saldo += dare - avere;
        if (!periodo.dal.isEmpty() && m.data < periodo.dal) return true;
        righe.push_back({m.chiave, m.data, m.descrizione, dare, avere, saldo, false});
        return true;
    });
    return righe;
}

double saldo_precedente_cassa(std::int16_t posizione) {
    ArchivioAperto cas(h_cas, apri_cas, chiudi_cas);
    if (!cas.ok()) return 0;
    QString ci, cp;
    Cassa c;
    if (VmxGet(h_cas, 0, 1, QStringLiteral("1"), ci, cp, c) != vmx::VMX_OK || cp != "1") {
        if (stato_archivi == vmx::VMX_OK) stato_archivi = vmx::VMX_NON_TROVATO;
        errore_archivi(5, 17, posizione);
        return 0;
    }
    return c.saldo_precedente;
}

std::vector<RigaMovimento> righe_cassa(const Periodo& periodo, std::int16_t posizione_cassa) {
    return seleziona_movimenti(saldo_precedente_cassa(posizione_cassa), periodo, scorri_movimenti_cassa);
}

std::optional<std::vector<RigaMovimento>> righe_conto(const QString& codice, const Periodo& periodo) {
    ContoCorrente c;
    if (!leggi_conto(codice, c)) return std::nullopt;
    return seleziona_movimenti(c.saldo_precedente, periodo,
                               [&](const VisitaMovimento& v) { scorri_movimenti_conto(codice, v); });
}

std::optional<std::vector<RigaMovimento>> righe_fondo(const QString& nome) {
    Fondo f;
    if (!leggi_fondo(nome, f)) return std::nullopt;
    return seleziona_movimenti(f.saldo_precedente, {},
                               [&](const VisitaMovimento& v) { scorri_movimenti_fondo(nome, v); });
}

QStringList righe_scelta_cassa() {
    return righe_scelta(scorri_movimenti_cassa);
}

QStringList righe_scelta_conto(const QString& codice) {
    return righe_scelta([&](const VisitaMovimento& v) { scorri_movimenti_conto(codice, v); });
}

QStringList righe_scelta_fondo(const QString& nome) {
    return righe_scelta([&](const VisitaMovimento& v) { scorri_movimenti_fondo(nome, v); });
}
