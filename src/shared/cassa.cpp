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
constexpr std::int16_t POS_STORNO_FONDO = 1611;
constexpr std::int16_t POS_STORNO_LETTURA_FONDO = 1612;
constexpr std::int16_t POS_STORNO_SCRITTURA_FONDO = 1613;

const QString chiave_cassa = QStringLiteral("1");

// A posting's amounts are amounts its balance can take in: a movement holding
// what its balance cannot would no longer add up to it.
bool importi_ammessi(double dare, double avere, const QString& di) {
    if (!Valuta::in_scala(dare) || !Valuta::in_scala(avere)) {
        rifiuto_archivi("L'importo del movimento " + di + " non è valido. Nessun dato è stato registrato.");
        return false;
    }
    if (Valuta::da_double(dare).registrabile() && Valuta::da_double(avere).registrabile()) return true;
    rifiuto_archivi("L'importo del movimento " + di +
                    " supera il limite ammesso. Nessun dato è stato registrato.");
    return false;
}

// balance + dare - avere, in exact ten-thousandths: a running total that is
// never recomputed must not drift away from the sum of its movements. Refused
// (the action cancelled, the balance named) when it, or the balance shown
// with the carried one, would leave the currency's range.
std::optional<double> nuovo_saldo(double saldo, double saldo_precedente, double dare, double avere,
                                  const QString& di) {
    const Valuta nuovo = Valuta::da_double(saldo) + Valuta::da_double(dare) - Valuta::da_double(avere);
    if (!saldi_in_scala(nuovo, Valuta::da_double(saldo_precedente), di)) return std::nullopt;
    return nuovo.in_double();
}

// The report of a read whose record may legitimately be gone: shown, but the
// action goes on.
void segnala_mancante(std::int16_t operazione, std::int16_t archivio, std::int16_t posizione) {
    if (vmx::VmxInAzione())
        avviso_archivi(operazione, archivio, posizione);
    else
        errore_archivi(operazione, archivio, posizione);
}

// How a reversal's read went: a record already gone is reported but is no
// failure (its registration can still be cancelled).
enum class Lettura { trovato, mancante, fallita };

template <class R>
Lettura leggi_per_storno(vmx::Handle h, const QString& chiave, R& rec, std::int16_t archivio, std::int16_t posizione) {
    if (VmxGetEsatto(h, 0, chiave, rec) == vmx::VMX_OK) return Lettura::trovato;
    if (stato_archivi != vmx::VMX_NON_TROVATO) {
        errore_archivi(5, archivio, posizione);
        return Lettura::fallita;
    }
    segnala_mancante(5, archivio, posizione);
    return Lettura::mancante;
}

// Reads a movement into `rec` and deletes it: a balance changes only when its
// movement is really gone.
template <class R>
Lettura togli_movimento(vmx::Handle h, const QString& chiave, R& rec, std::int16_t archivio, std::int16_t posizione) {
    const Lettura l = leggi_per_storno(h, chiave, rec, archivio, posizione);
    if (l != Lettura::trovato) return l;
    if (VmxDelete(h, chiave) != vmx::VMX_OK) {
        errore_archivi(6, archivio, posizione);
        return Lettura::fallita;
    }
    return Lettura::trovato;
}

// The cash balance after dare - avere, read into rec_cas; nullopt on a
// failure or a refusal.
std::optional<double> saldo_cassa_dopo(double dare, double avere, std::int16_t pos_lettura) {
    if (VmxGetEsatto(h_cas, 0, chiave_cassa, rec_cas) != vmx::VMX_OK) {
        errore_archivi(5, 17, pos_lettura);
        return std::nullopt;
    }
    return nuovo_saldo(rec_cas.saldo, rec_cas.saldo_precedente, dare, avere, nome_saldo_cassa());
}

// Rewrites the cash record read into rec_cas with its new balance.
bool scrivi_saldo_cassa(double saldo, std::int16_t pos_scrittura) {
    rec_cas_w.saldo = saldo;
    rec_cas_w.saldo_precedente = rec_cas.saldo_precedente;
    rec_cas_w.riserva_1 = 0;
    VmxPut(h_cas, chiave_cassa, rec_cas_w, 2);
    if (stato_archivi != vmx::VMX_OK) {
        errore_archivi(4, 17, pos_scrittura);
        return false;
    }
    return true;
}

bool saldo_cassa(double dare, double avere, std::int16_t pos_lettura, std::int16_t pos_scrittura) {
    const auto saldo = saldo_cassa_dopo(dare, avere, pos_lettura);
    return saldo && scrivi_saldo_cassa(*saldo, pos_scrittura);
}

// The account's balance after a posting of dare - avere, read into rec_cc;
// nullopt on a failure or a refusal (the amounts' first).
std::optional<double> saldo_conto_dopo(const QString& conto, double dare, double avere,
                                       std::int16_t pos_lettura) {
    if (VmxGetEsatto(h_cc, 0, conto, rec_cc) != vmx::VMX_OK) {
        errore_archivi(5, 15, pos_lettura);
        return std::nullopt;
    }
    if (!importi_ammessi(dare, avere, nome_saldo_conto(rec_cc))) return std::nullopt;
    return nuovo_saldo(rec_cc.saldo, rec_cc.saldo_precedente, dare, avere, nome_saldo_conto(rec_cc));
}

// Rewrites the account read into rec_cc with its new balance.
bool scrivi_saldo_conto(const QString& conto, double saldo, std::int16_t pos_scrittura) {
    rec_cc.saldo = saldo;
    copia_rec_cc();
    VmxPut(h_cc, conto, rec_cc_w, 2);
    if (stato_archivi != vmx::VMX_OK) {
        errore_archivi(4, 15, pos_scrittura);
        return false;
    }
    return true;
}

// A reversal's change of an account; false on a failure. The account may no
// longer exist: reported, and no balance to restore.
bool storna_saldo_conto(const QString& conto, double dare, double avere, std::int16_t pos_lettura,
                        std::int16_t pos_scrittura) {
    const Lettura l = leggi_per_storno(h_cc, conto, rec_cc, 15, pos_lettura);
    if (l != Lettura::trovato) return l == Lettura::mancante;
    const auto saldo =
        nuovo_saldo(rec_cc.saldo, rec_cc.saldo_precedente, dare, avere, nome_saldo_conto(rec_cc));
    return saldo && scrivi_saldo_conto(conto, *saldo, pos_scrittura);
}

// The fund's balance after dare - avere, read into rec_fon; nullopt on a
// failure or a refusal.
std::optional<double> saldo_fondo_dopo(const QString& fondo, double dare, double avere,
                                       std::int16_t pos_lettura) {
    if (VmxGetEsatto(h_fon, 0, fondo, rec_fon) != vmx::VMX_OK) {
        errore_archivi(5, 19, pos_lettura);
        return std::nullopt;
    }
    return nuovo_saldo(rec_fon.saldo, rec_fon.saldo_precedente, dare, avere, nome_saldo_fondo(fondo));
}

// Rewrites the fund read into rec_fon with its new balance.
bool scrivi_saldo_fondo(const QString& fondo, double saldo, std::int16_t pos_scrittura) {
    rec_fon_w = rec_fon;
    rec_fon_w.saldo = saldo;
    VmxPut(h_fon, fondo, rec_fon_w, 2);
    if (stato_archivi != vmx::VMX_OK) {
        errore_archivi(4, 19, pos_scrittura);
        return false;
    }
    return true;
}
} // namespace

QString nome_saldo_cassa() {
    return QStringLiteral("della cassa");
}
QString nome_saldo_conto(const ContoCorrente& c) {
    return QStringLiteral("del conto corrente ") + c.descrizione.trimmed();
}
QString nome_saldo_fondo(const QString& fondo) {
    return QStringLiteral("del fondo ") + fondo.trimmed();
}

bool saldi_in_scala(Valuta saldo, Valuta saldo_precedente, const QString& di) {
    if (saldo.registrabile() && saldo_precedente.registrabile() && (saldo + saldo_precedente).registrabile())
        return true;
    rifiuto_archivi("Il saldo " + di + " supererebbe il limite ammesso. Nessun dato è stato registrato.");
    return false;
}

QString registra_movimento_cassa(const QString& data, const QString& descrizione, double dare, double avere,
                                 const QString& chiave_mca, vmx::Handle h_progressivi) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return {};
    // The balance is checked before anything is written.
    if (!importi_ammessi(dare, avere, nome_saldo_cassa())) return {};
    const auto saldo = saldo_cassa_dopo(dare, avere, POS_LETTURA_CASSA);
    if (!saldo) return {};
    rec_mca_w = MovimentoCassa{};
    rec_mca_w.data = data_in_aaaammgg(data);
    rec_mca_w.descrizione = descrizione;
    rec_mca_w.dare = dare;
    rec_mca_w.avere = avere;
    const QString chiave = inserisci_con_riprova(h_mca, 18, chiave_mca, rec_mca_w, QStringLiteral("mca"),
                                                 POS_MOVIMENTO_CASSA, h_progressivi);
    if (chiave.isEmpty()) return {};
    if (!scrivi_saldo_cassa(*saldo, POS_SCRITTURA_CASSA)) return {};
    if (!azione.concludi()) return {};
    return chiave;
}

QString registra_movimento_conto(const QString& conto, const QString& data, const QString& descrizione,
                                 double dare, double avere, const QString& chiave_mcc, vmx::Handle h_progressivi) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return {};
    const auto saldo = saldo_conto_dopo(conto, dare, avere, POS_LETTURA_CONTO);
    if (!saldo) return {};
    rec_mcc_w = MovimentoConto{};
    rec_mcc_w.conto = conto;
    rec_mcc_w.data = data_in_aaaammgg(data);
    rec_mcc_w.conto_data = conto + rec_mcc_w.data;
    rec_mcc_w.descrizione = descrizione;
    rec_mcc_w.dare = dare;
    rec_mcc_w.avere = avere;
    const QString chiave = inserisci_con_riprova(h_mcc, 16, chiave_mcc, rec_mcc_w, QStringLiteral("mcc"),
                                                 POS_MOVIMENTO_CONTO, h_progressivi);
    if (chiave.isEmpty()) return {};
    if (!scrivi_saldo_conto(conto, *saldo, POS_SCRITTURA_CONTO)) return {};
    if (!azione.concludi()) return {};
    return chiave;
}

std::optional<ChiaviCassa> registra_cassa(const QString& data, const QString& descrizione, double dare,
                                          double avere, const QString& conto, const QString& chiave_mca,
                                          const QString& chiave_mcc, vmx::Handle h_progressivi) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return std::nullopt;
    ChiaviCassa chiavi;
    chiavi.cassa = registra_movimento_cassa(data, descrizione, dare, avere, chiave_mca, h_progressivi);
    if (chiavi.cassa.isEmpty()) return std::nullopt;
    if (!conto.isEmpty()) {
        chiavi.conto = registra_movimento_conto(conto, data, descrizione, dare, avere, chiave_mcc, h_progressivi);
        if (chiavi.conto.isEmpty()) return std::nullopt;
    }
    if (!azione.concludi()) return std::nullopt;
    return chiavi;
}

QString registra_fondo(const QString& fondo, const QString& data, const QString& descrizione, double importo,
                       vmx::Handle h_progressivi) {
    return registra_movimento_fondo(fondo, data, descrizione, 0, importo,
                                    {POS_NUMERO_FONDO, POS_MOVIMENTO_FONDO, POS_LETTURA_FONDO, POS_SCRITTURA_FONDO},
                                    h_progressivi);
}

QString registra_movimento_fondo(const QString& fondo, const QString& data, const QString& descrizione,
                                 double dare, double avere, PosizioniFondo p, vmx::Handle h_progressivi) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return {};
    if (!importi_ammessi(dare, avere, nome_saldo_fondo(fondo))) return {};
    const auto saldo = saldo_fondo_dopo(fondo, dare, avere, p.lettura_saldo);
    if (!saldo) return {};
    QString chiave = prossimo_numero(QStringLiteral("mfo"), p.numero, BloccoProgressivo::proprio, h_progressivi);
    if (chiave.isEmpty()) return {};
    rec_mfo_w = MovimentoFondo{};
    rec_mfo_w.fondo = fondo;
    rec_mfo_w.data = data_in_aaaammgg(data);
    rec_mfo_w.fondo_data = fondo + rec_mfo_w.data;
    rec_mfo_w.descrizione = descrizione;
    rec_mfo_w.dare = dare;
    rec_mfo_w.avere = avere;
    chiave = inserisci_con_riprova(h_mfo, 20, chiave, rec_mfo_w, QStringLiteral("mfo"), p.movimento, h_progressivi);
    if (chiave.isEmpty()) return {};
    if (!scrivi_saldo_fondo(fondo, *saldo, p.scrittura_saldo)) return {};
    if (!azione.concludi()) return {};
    return chiave;
}

// ------------------------------------------------------------ reversals

bool storna_movimento_cassa(const QString& chiave, PosizioniStorno p) {
    if (chiave.isEmpty()) return true;
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    const Lettura l = togli_movimento(h_mca, chiave, rec_mca, 18, p.movimento);
    if (l == Lettura::fallita) return false;
    if (l == Lettura::trovato &&
        !saldo_cassa(rec_mca.avere, rec_mca.dare, p.lettura_saldo, p.scrittura_saldo))
        return false;
    return azione.concludi();
}

bool storna_movimento_conto(const QString& chiave, PosizioniStorno p) {
    if (chiave.isEmpty()) return true;
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    const Lettura l = togli_movimento(h_mcc, chiave, rec_mcc, 16, p.movimento);
    if (l == Lettura::fallita) return false;
    const MovimentoConto m = rec_mcc;
    if (l == Lettura::trovato && !storna_saldo_conto(m.conto, m.avere, m.dare, p.lettura_saldo, p.scrittura_saldo))
        return false;
    return azione.concludi();
}

bool storna_movimento_fondo(const QString& chiave, PosizioniStorno p) {
    if (chiave.isEmpty()) return true;
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    Lettura l = togli_movimento(h_mfo, chiave, rec_mfo, 20, p.movimento);
    if (l == Lettura::fallita) return false;
    if (l == Lettura::trovato) {
        const MovimentoFondo m = rec_mfo;
        // A fund that is gone: the movement goes, no balance to restore.
        l = leggi_per_storno(h_fon, m.fondo, rec_fon, 19, p.lettura_saldo);
        if (l == Lettura::fallita) return false;
        if (l == Lettura::trovato) {
            // What the movement put in goes out again, what it took out comes back.
            const auto saldo = nuovo_saldo(rec_fon.saldo, rec_fon.saldo_precedente, m.avere, m.dare,
                                           nome_saldo_fondo(m.fondo));
            if (!saldo || !scrivi_saldo_fondo(m.fondo, *saldo, p.scrittura_saldo)) return false;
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
    static constexpr PosizioniStorno fondo{POS_STORNO_FONDO, POS_STORNO_LETTURA_FONDO, POS_STORNO_SCRITTURA_FONDO};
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
    if (m.tipo == MOV_UTILIZZO_FONDO && !storna_movimento_fondo(m.movimento_fondo, fondo)) return false;
    return azione.concludi();
}

bool storna_cassa(const ScadenzaFornitore& s, PosizioniStorno cassa, PosizioniStorno conto) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    if (!storna_movimento_cassa(s.movimento_cassa, cassa)) return false;
    if (!storna_movimento_conto(s.movimento_conto, conto)) return false;
    return azione.concludi();
}
