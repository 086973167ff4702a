#include "valuta.h"
#include "cassa.h"

#include <cmath>

#include "contatori.h"
#include "date.h"

namespace {
// Positions of the posting's own reports.
constexpr std::int16_t POS_MOVIMENTO_CASSA = 1601;
constexpr std::int16_t POS_LETTURA_CASSA = 1602;
constexpr std::int16_t POS_SCRITTURA_CASSA = 1603;
constexpr std::int16_t POS_MOVIMENTO_CONTO = 1604;
constexpr std::int16_t POS_LETTURA_CONTO = 1605;
constexpr std::int16_t POS_SCRITTURA_CONTO = 1606;
constexpr std::int16_t POS_NUMERO_FONDO = 1607;
constexpr std::int16_t POS_MOVIMENTO_FONDO = 1608;
constexpr std::int16_t POS_LETTURA_FONDO = 1609;
constexpr std::int16_t POS_SCRITTURA_FONDO = 1610;

const QString chiave_cassa = QStringLiteral("1");

// balance + dare - avere, in exact ten-thousandths: a running total that is
// never recomputed must not drift away from the sum of its movements.
double nuovo_saldo(double saldo, double dare, double avere) {
    return (Valuta::da_double(saldo) + Valuta::da_double(dare) - Valuta::da_double(avere)).in_double();
}

// An equal read by primary key; a shorter key may match a longer one that
// begins with it, which is not the record asked for.
template <class R> std::int16_t leggi(vmx::Handle h, const QString& chiave, R& rec) {
    QString ci, cp;
    VmxGet(h, 0, 1, chiave, ci, cp, rec);
    if (stato_archivi == vmx::VMX_OK && cp != chiave) stato_archivi = vmx::VMX_NON_TROVATO;
    return stato_archivi;
}

// The report of a read whose record may legitimately be gone: shown, but the
// action goes on.
void segnala_mancante(std::int16_t operazione, std::int16_t archivio, std::int16_t posizione) {
    if (vmx::VmxInAzione())
        avviso_archivi(operazione, archivio, posizione);
    else
        errore_archivi(operazione, archivio, posizione);
}

bool saldo_cassa(double dare, double avere, std::int16_t pos_lettura, std::int16_t pos_scrittura) {
    if (leggi(h_cas, chiave_cassa, rec_cas) != vmx::VMX_OK) {
        errore_archivi(5, 17, pos_lettura);
        return false;
    }
    rec_cas_w.saldo = nuovo_saldo(rec_cas.saldo, dare, avere);
    rec_cas_w.saldo_precedente = rec_cas.saldo_precedente;
    rec_cas_w.riserva_1 = 0;
    VmxPut(h_cas, chiave_cassa, rec_cas_w, 2);
    if (stato_archivi != vmx::VMX_OK) {
        errore_archivi(4, 17, pos_scrittura);
        return false;
    }
    return true;
}

// False on a failure. A reversal may meet an account that no longer exists:
// reported, and no balance to restore.
bool saldo_conto(const QString& conto, double dare, double avere, std::int16_t pos_lettura,
                 std::int16_t pos_scrittura, bool mancante_ammesso) {
    if (leggi(h_cc, conto, rec_cc) != vmx::VMX_OK) {
        if (mancante_ammesso && stato_archivi == vmx::VMX_NON_TROVATO) {
            segnala_mancante(5, 15, pos_lettura);
            return true;
        }
        errore_archivi(5, 15, pos_lettura);
        return false;
    }
    rec_cc.saldo = nuovo_saldo(rec_cc.saldo, dare, avere);
    copia_rec_cc();
    VmxPut(h_cc, conto, rec_cc_w, 2);
    if (stato_archivi != vmx::VMX_OK) {
        errore_archivi(4, 15, pos_scrittura);
        return false;
    }
    return true;
}
} // namespace

bool registra_movimento_cassa(const QString& data, const QString& descrizione, double dare, double avere,
                              const QString& chiave_mca) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    rec_mca_w = MovimentoCassa{};
    rec_mca_w.data = data_in_aaaammgg(data);
    rec_mca_w.descrizione = descrizione;
    rec_mca_w.dare = dare;
    rec_mca_w.avere = avere;
    VmxPut(h_mca, chiave_mca, rec_mca_w, 1);
    if (stato_archivi != vmx::VMX_OK) {
        errore_archivi(4, 18, POS_MOVIMENTO_CASSA);
        return false;
    }
    if (!saldo_cassa(dare, avere, POS_LETTURA_CASSA, POS_SCRITTURA_CASSA)) return false;
    return azione.concludi();
}

bool registra_movimento_conto(const QString& conto, const QString& data, const QString& descrizione,
                              double dare, double avere, const QString& chiave_mcc) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    rec_mcc_w = MovimentoConto{};
    rec_mcc_w.conto = conto;
    rec_mcc_w.data = data_in_aaaammgg(data);
    rec_mcc_w.conto_data = conto + rec_mcc_w.data;
    rec_mcc_w.descrizione = descrizione;
    rec_mcc_w.dare = dare;
    rec_mcc_w.avere = avere;
    VmxPut(h_mcc, chiave_mcc, rec_mcc_w, 1);
    if (stato_archivi != vmx::VMX_OK) {
        errore_archivi(4, 16, POS_MOVIMENTO_CONTO);
        return false;
    }
    if (!saldo_conto(conto, dare, avere, POS_LETTURA_CONTO, POS_SCRITTURA_CONTO, false)) return false;
    return azione.concludi();
}

bool muovi_saldo_conto(const QString& conto, double dare, double avere, std::int16_t pos_lettura,
                       std::int16_t pos_scrittura) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    if (!saldo_conto(conto, dare, avere, pos_lettura, pos_scrittura, false)) return false;
    return azione.concludi();
}

bool registra_cassa(const QString& data, const QString& descrizione, double dare, double avere,
                    const QString& conto, const QString& chiave_mca, const QString& chiave_mcc) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    if (!registra_movimento_cassa(data, descrizione, dare, avere, chiave_mca)) return false;
    if (!conto.isEmpty() && !registra_movimento_conto(conto, data, descrizione, dare, avere, chiave_mcc))
        return false;
    return azione.concludi();
}

QString registra_fondo(const QString& fondo, const QString& data, const QString& descrizione,
                       double importo) {
    return registra_movimento_fondo(fondo, data, descrizione, 0, importo,
                                    {POS_NUMERO_FONDO, POS_MOVIMENTO_FONDO, POS_LETTURA_FONDO, POS_SCRITTURA_FONDO});
}

QString registra_movimento_fondo(const QString& fondo, const QString& data, const QString& descrizione,
                                 double dare, double avere, PosizioniFondo p) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return {};
    QString chiave = prossimo_numero(QStringLiteral("mfo"), p.numero);
    if (chiave.isEmpty()) return {};
    rec_mfo_w = MovimentoFondo{};
    rec_mfo_w.fondo = fondo;
    rec_mfo_w.data = data_in_aaaammgg(data);
    rec_mfo_w.fondo_data = fondo + rec_mfo_w.data;
    rec_mfo_w.descrizione = descrizione;
    rec_mfo_w.dare = dare;
    rec_mfo_w.avere = avere;
    chiave = inserisci_con_riprova(h_mfo, 20, chiave, rec_mfo_w, QStringLiteral("mfo"), p.movimento);
    if (chiave.isEmpty()) return {};
    if (leggi(h_fon, fondo, rec_fon) != vmx::VMX_OK) {
        errore_archivi(5, 19, p.lettura_saldo);
        return {};
    }
    rec_fon_w = rec_fon;
    rec_fon_w.saldo = nuovo_saldo(rec_fon.saldo, dare, avere);
    VmxPut(h_fon, fondo, rec_fon_w, 2);
    if (stato_archivi != vmx::VMX_OK) {
        errore_archivi(4, 19, p.scrittura_saldo);
        return {};
    }
    if (!azione.concludi()) return {};
    return chiave;
}

// ------------------------------------------------------------ reversals

bool storna_movimento_cassa(const QString& chiave, PosizioniStorno p) {
    if (chiave.isEmpty()) return true;
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    if (leggi(h_mca, chiave, rec_mca) != vmx::VMX_OK) {
        if (stato_archivi != vmx::VMX_NON_TROVATO) {
            errore_archivi(5, 18, p.movimento);
            return false;
        }
        segnala_mancante(5, 18, p.movimento);
        return azione.concludi();
    }
    // A balance changes only when its movement is really gone.
    if (VmxDelete(h_mca, chiave) != vmx::VMX_OK) {
        errore_archivi(6, 18, p.movimento);
        return false;
    }
    if (!saldo_cassa(rec_mca.avere, rec_mca.dare, p.lettura_saldo, p.scrittura_saldo)) return false;
    return azione.concludi();
}

bool storna_movimento_conto(const QString& chiave, PosizioniStorno p) {
    if (chiave.isEmpty()) return true;
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    if (leggi(h_mcc, chiave, rec_mcc) != vmx::VMX_OK) {
        if (stato_archivi != vmx::VMX_NON_TROVATO) {
            errore_archivi(5, 16, p.movimento);
            return false;
        }
        segnala_mancante(5, 16, p.movimento);
        return azione.concludi();
    }
    if (VmxDelete(h_mcc, chiave) != vmx::VMX_OK) {
        errore_archivi(6, 16, p.movimento);
        return false;
    }
    const MovimentoConto m = rec_mcc;
    if (!saldo_conto(m.conto, m.avere, m.dare, p.lettura_saldo, p.scrittura_saldo, true)) return false;
    return azione.concludi();
}

bool storna_movimento_fondo(const QString& chiave, PosizioniStorno p) {
    if (chiave.isEmpty()) return true;
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    if (leggi(h_mfo, chiave, rec_mfo) != vmx::VMX_OK) return azione.concludi();
    if (VmxDelete(h_mfo, chiave) != vmx::VMX_OK) {
        errore_archivi(6, 20, p.movimento);
        return false;
    }
    if (leggi(h_fon, rec_mfo.fondo, rec_fon) == vmx::VMX_OK) {
        // What the movement put in goes out again, what it took out comes back.
        rec_fon_w = rec_fon;
        rec_fon_w.saldo = nuovo_saldo(rec_fon.saldo, rec_mfo.avere, rec_mfo.dare);
        VmxPut(h_fon, rec_mfo.fondo, rec_fon_w, 2);
        if (stato_archivi != vmx::VMX_OK) {
            errore_archivi(4, 19, p.scrittura_saldo);
            return false;
        }
    }
    return azione.concludi();
}

bool storna_cassa(const Movimento& m) {
    struct Posizioni {
        std::int16_t tipo;
        PosizioniStorno cassa;
        bool conto;
    };
    // Bank reversals of every kind report under the positions of kind 1.
    static constexpr PosizioniStorno conto{8505, 8506, 8507};
    static constexpr Posizioni tabella[] = {
        {MOV_SPESA_DA_RIPARTIRE, {8502, 8503, 8504}, true},
        {MOV_SPESA_INDIVIDUALE, {8510, 8511, 8512}, true},
        {MOV_SPESA_INDIVIDUALE_COLLETTIVA, {8518, 8519, 8520}, false},
        {MOV_INCASSO, {8523, 8524, 8525}, true},
        {MOV_INCASSO_ACCONTO, {8527, 8528, 8529}, true},
        {MOV_ACCREDITO_DA_RIPARTIRE, {8531, 8532, 8533}, false},
        {MOV_ACCREDITO_INDIVIDUALE, {8534, 8535, 8536}, false},
        {MOV_UTILIZZO_FONDO, {8502, 8503, 8504}, true},
    };
    const Posizioni* p = nullptr;
    for (const auto& t : tabella)
        if (t.tipo == m.tipo) p = &t;
    if (!p) return true; // a kind no registration posts
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    if (!storna_movimento_cassa(m.movimento_cassa, p->cassa)) return false;
    if (p->conto && !storna_movimento_conto(m.movimento_conto, conto)) return false;
    if (m.tipo == MOV_UTILIZZO_FONDO && !storna_movimento_fondo(m.movimento_fondo)) return false;
    return azione.concludi();
}

bool storna_cassa(const ScadenzaFornitore& s, PosizioniStorno cassa, PosizioniStorno conto) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    if (!storna_movimento_cassa(s.movimento_cassa, cassa)) return false;
    if (!storna_movimento_conto(s.movimento_conto, conto)) return false;
    return azione.concludi();
}
