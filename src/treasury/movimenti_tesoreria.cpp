#include "movimenti_tesoreria.h"

#include "archivi.h"
#include "archivio_aperto.h"
#include "conti_fondi.h"
#include "contesto.h"
#include "righe_tesoreria.h"

namespace {
// Hands a decoded record over to the visitor, its texts moved.
template <class R> bool visita_letto(const VisitaMovimento& visita, QString chiave, R& m) {
    MovimentoLetto l{std::move(chiave), std::move(m.data), std::move(m.descrizione), m.dare, m.avere};
    return visita(l);
}

QStringList righe_scelta(const std::function<void(const VisitaMovimento&)>& scorri) {
    QStringList righe;
    scorri([&](MovimentoLetto& m) {
        righe << riga_scelta(m.data, m.descrizione, Valuta::da_double(m.dare), Valuta::da_double(m.avere),
                             m.chiave);
        return true;
    });
    return righe;
}
} // namespace

namespace {
// Reads an index in order from `da` (from its first record when empty), handing
// each decoded record with its index key to `f` until it returns false. The
// library's own calls: a year's book is read here record by record, and the
// keys stay as the library gives them.
template <class R, class F> void scorri_indice(vmx::Handle h, int indice, const QString& da, F&& f) {
    std::string ci, cp;
    const std::string inizio = da.toStdString();
    vmx::Record grezzo;
    for (int op = inizio.empty() ? 2 : 0; vmx::VmxGet(h, indice, op, inizio, ci, cp, grezzo) == vmx::VMX_OK; op = 2) {
        R m;
        // A record that is not of its file is passed over, reported.
        if (!records::da_record(grezzo, m)) {
            segnala_record_illeggibile(h, cp);
            continue;
        }
        if (!f(ci, QString::fromStdString(cp), m)) break;
    }
}
} // namespace

void scorri_movimenti_cassa(const VisitaMovimento& visita) {
    ArchivioAperto mca(h_mca, apri_mca, chiudi_mca);
    if (!mca.ok()) return;
    scorri_indice<MovimentoCassa>(h_mca, 1, {}, [&](const std::string&, const QString& k, MovimentoCassa& m) {
        return visita_letto(visita, k, m);
    });
}

void scorri_movimenti_conto(const QString& codice, const VisitaMovimento& visita) {
    if (codice.isEmpty()) return;
    ArchivioAperto mcc(h_mcc, apri_mcc, chiudi_mcc);
    if (!mcc.ok()) return;
    // From the first key that begins with the code: the account's first movement by date.
    scorri_indice<MovimentoConto>(h_mcc, 3, codice, [&](const std::string&, const QString& k, MovimentoConto& m) {
        return m.conto == codice && visita_letto(visita, k, m);
    });
}

void scorri_movimenti_fondo(const QString& nome, const VisitaMovimento& visita) {
    if (nome.isEmpty()) return;
    ArchivioAperto mfo(h_mfo, apri_mfo, chiudi_mfo);
    if (!mfo.ok()) return;
    // Keys are the name followed by the date: every movement of the fund lies
    // among the keys that begin with its name, beside those of funds whose
    // names begin with it ("Fondo 1" and "Fondo 12").
    const std::string prefisso = nome.toStdString();
    scorri_indice<MovimentoFondo>(h_mfo, 3, nome, [&](const std::string& ci, const QString& k, MovimentoFondo& m) {
        if (ci.compare(0, prefisso.size(), prefisso) != 0) return false;
        return m.fondo != nome || visita_letto(visita, k, m);
    });
}

std::vector<RigaMovimento> seleziona_movimenti(double saldo_precedente, const Periodo& periodo,
                                               const std::function<void(const VisitaMovimento&)>& scorri,
                                               std::size_t previsti) {
    std::vector<RigaMovimento> righe;
    // A year's cash book is thousands of lines: room for all of them at once.
    righe.reserve(std::max<std::size_t>(previsti + 1, 64));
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
    scorri([&](MovimentoLetto& m) {
        if (!periodo.al.isEmpty() && m.data > periodo.al) return false;
        const Valuta dare = Valuta::da_double(m.dare);
        const Valuta avere = Valuta::da_double(m.avere);
        saldo += dare - avere;
        if (!periodo.dal.isEmpty() && m.data < periodo.dal) return true;
        righe.push_back({std::move(m.chiave), std::move(m.data), std::move(m.descrizione), dare, avere, saldo, false});
        return true;
    });
    return righe;
}

double saldo_precedente_cassa(std::int16_t posizione) {
    ArchivioAperto cas(h_cas, apri_cas, chiudi_cas);
    if (!cas.ok()) return 0;
    Cassa c;
    if (VmxGetEsatto(h_cas, 0, QStringLiteral("1"), c) != vmx::VMX_OK) {
        errore_archivi(5, 17, posizione);
        return 0;
    }
    return c.saldo_precedente;
}

std::vector<RigaMovimento> righe_cassa(const Periodo& periodo, std::int16_t posizione_cassa) {
    ArchivioAperto mca(h_mca, apri_mca, chiudi_mca);
    std::int64_t movimenti = 0;
    if (mca.ok()) vmx::VmxConta(h_mca, movimenti);
    return seleziona_movimenti(saldo_precedente_cassa(posizione_cassa), periodo, scorri_movimenti_cassa,
                               std::size_t(movimenti));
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
