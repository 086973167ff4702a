#include "contatori.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <limits>
#include <optional>

#include "utente.h"

namespace {
int attesa_ms = 10000;
int passo_ms = 50;

const QString conto = QStringLiteral("conto");

// Reads one counter into rec_pr; a missing counter is reported, never
// another counter whose name begins with it ("mca" for "mc").
bool leggi_progressivo(vmx::Handle h, const QString& contatore, std::int16_t posizione) {
    if (VmxGetEsatto(h, 0, contatore, rec_pr) != vmx::VMX_OK) {
        errore_archivi(5, 4, posizione);
        return false;
    }
    return true;
}

// Writes `valore` as the counter's number, keeping its own text: the write
// buffer may still hold the text of the record "versione".
bool scrivi_progressivo(vmx::Handle h, const QString& contatore, std::int32_t valore,
                        std::int16_t posizione) {
    const QString testo = rec_pr.testo;
    rec_pr.valore = valore;
    copia_rec_pr();
    rec_pr_w.testo = testo;
    VmxPut(h, contatore, rec_pr_w, 0);
    if (stato_archivi != vmx::VMX_OK) {
        errore_archivi(4, 4, posizione);
        return false;
    }
    return true;
}

// Read, add `quanti` (or go where `oltre` says), write, flush: the counter's
// new value, the last number handed out. A failed read or write ends the
// numbering: going on with whatever the buffer holds would hand out another
// counter's number.
std::optional<std::int32_t>
avanza(vmx::Handle h, const QString& contatore, std::int16_t posizione, std::int32_t quanti = 1,
       const std::function<std::optional<std::int32_t>(std::int32_t)>& oltre = {},
       std::optional<std::int16_t> posizione_scrittura = std::nullopt) {
    if (!leggi_progressivo(h, contatore, posizione)) return std::nullopt;
    const std::int64_t fine = std::int64_t(rec_pr.valore) + quanti;
    if (fine > std::numeric_limits<std::int32_t>::max()) {
        // No key could hold the numbers: nothing is handed out.
        stato_archivi = vmx::VMX_ARGOMENTO_NON_VALIDO;
        errore_archivi(4, 4, posizione);
        return std::nullopt;
    }
    std::int32_t n = std::int32_t(fine);
    if (oltre) {
        auto m = oltre(n);
        if (!m) return std::nullopt;
        n = *m;
    }
    if (!scrivi_progressivo(h, contatore, n, posizione_scrittura.value_or(posizione))) return std::nullopt;
    VmxFlush(h);
    return n;
}

// The counter moved by `quanti` under the lock `blocco` says, inside the
// caller's action or one of its own: the last number handed out.
std::optional<std::int32_t>
numera(vmx::Handle h, const QString& contatore, std::int16_t posizione, BloccoProgressivo blocco,
       std::int32_t quanti = 1, const std::function<std::optional<std::int32_t>(std::int32_t)>& oltre = {}) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return std::nullopt;
    const bool proprio = blocco == BloccoProgressivo::proprio;
    if (proprio && !blocca_progressivo(h, contatore, posizione)) return std::nullopt;
    const auto n = avanza(h, contatore, posizione, quanti, oltre);
    if (proprio) sblocca_progressivo(h, contatore);
    if (!n) return std::nullopt;
    if (!azione.concludi()) return std::nullopt;
    return n;
}

// The duplicate-key rule once the number `preso` is found taken: the number
// to add under instead, preso + 1000, never at or below what the counter has
// handed out (its value less the `riservati` numbers that a block still holds
// after `preso`). The counter is written to it plus `riservati`, without a
// lock, and flushed.
std::optional<std::int32_t> numero_dopo_collisione(vmx::Handle h, const QString& contatore, qlonglong preso,
                                                   std::int32_t riservati, std::int16_t posizione) {
    if (!leggi_progressivo(h, contatore, posizione)) return std::nullopt;
    std::int64_t nuovo = preso + 1000;
    const std::int64_t dato = std::int64_t(rec_pr.valore) - riservati;
    if (dato >= nuovo) nuovo = dato + 1;
    if (nuovo + riservati > std::numeric_limits<std::int32_t>::max()) {
        stato_archivi = vmx::VMX_ARGOMENTO_NON_VALIDO;
        errore_archivi(4, 4, posizione);
        return std::nullopt;
    }
    if (!scrivi_progressivo(h, contatore, std::int32_t(nuovo + riservati), posizione)) return std::nullopt;
    VmxFlush(h);
    return std::int32_t(nuovo);
}

// Adds under `chiave`, numbered `numero` of `contatore`; when the key exists,
// once more under the number the duplicate-key rule gives. The key it landed
// under, or nothing after a reported failure.
std::optional<QString> aggiungi_con_regola(const std::function<std::int16_t(const QString&)>& aggiungi,
                                           std::int16_t archivio, const QString& chiave, const QString& contatore,
                                           std::int16_t posizione, vmx::Handle h_progressivi,
                                           std::int32_t riservati) {
    QString k = chiave;
    std::int16_t stato = aggiungi(k);
    bool numerica = false;
    const qlonglong preso = k.toLongLong(&numerica);
    if (stato == vmx::VMX_CHIAVE_ESISTENTE && numerica) {
        const auto nuovo = numero_dopo_collisione(h_progressivi, contatore, preso, riservati, posizione);
        if (!nuovo) return std::nullopt;
        k = chiave_progressivo(contatore, *nuovo);
        stato = aggiungi(k);
    }
    stato_archivi = stato;
    if (stato != vmx::VMX_OK) {
        errore_archivi(4, archivio, posizione);
        return std::nullopt;
    }
    return k;
}
} // namespace

QString chiave_progressivo(const QString& contatore, std::int32_t numero) {
    return QStringLiteral("%1").arg(numero, contatore == conto ? 5 : 8, 10, QChar('0'));
}

void imposta_attesa_progressivi(int millisecondi, int passo_millisecondi) {
    attesa_ms = millisecondi;
    passo_ms = passo_millisecondi;
}

bool blocca_progressivo(vmx::Handle h, const QString& contatore, std::int16_t posizione) {
    if (vmx::VmxAzioneFallita()) return false;
    stato_archivi = 1;
    QElapsedTimer attesa;
    attesa.start();
    for (;;) {
        if (VmxLock(h, contatore) == vmx::VMX_OK) return true;
        if (stato_archivi != vmx::VMX_RECORD_BLOCCATO) {
            // Not a lock held elsewhere (the counters file is not open): waiting would never end.
            errore_archivi(5, 4, posizione);
            return false;
        }
        if (attesa.elapsed() >= attesa_ms) {
            // Who holds it, where the system tells.
            const vmx::Detentore chi = vmx::VmxDetentoreRecord(h, contatore.toStdString());
            const int risposta = messaggio(
                QStringLiteral(
                    "Il progressivo \"%1\" è in uso %2. Continuare ad attendere? "
                    "Rispondendo No l'operazione viene annullata e non viene registrato nulla.")
                    .arg(contatore, tenuto_da(chi)),
                36, QString());
            if (risposta != 6) {
                vmx::VmxAnnullaAzione();
                stato_archivi = vmx::VMX_RECORD_BLOCCATO;
                return false;
            }
            attesa.restart();
        }
        // The window keeps painting; no user input may start another handler meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(static_cast<unsigned long>(passo_ms));
    }
}

bool AzioneCondivisa::avvia() {
    if (!vmx::VmxInAzione()) {
        propria_.emplace();
        return propria_->iniziata();
    }
    return !vmx::VmxAzioneFallita();
}

bool AzioneCondivisa::concludi() {
    return propria_ ? propria_->concludi() : !vmx::VmxAzioneFallita();
}

void sblocca_progressivo(vmx::Handle h, const QString& contatore) {
    VmxUnlock(h, contatore);
}

BloccoContatore::BloccoContatore(const QString& contatore, std::int16_t posizione, vmx::Handle h)
    : h_(h), contatore_(contatore) {
    preso_ = blocca_progressivo(h_, contatore_, posizione);
}

BloccoContatore::~BloccoContatore() {
    if (preso_) sblocca_progressivo(h_, contatore_);
}

QString prossimo_numero(const QString& contatore, std::int16_t posizione, BloccoProgressivo blocco,
                        vmx::Handle h_progressivi) {
    const auto n = numera(h_progressivi, contatore, posizione, blocco);
    return n ? chiave_progressivo(contatore, *n) : QString();
}

QString prossimo_numero_ritenuta(std::int16_t posizione, vmx::Handle h_progressivi, vmx::Handle h_ritenute) {
    // Another year's counter may have handed out the numbers above ours.
    auto oltre = [posizione, h_ritenute](std::int32_t n) -> std::optional<std::int32_t> {
        QString ci, cp;
        // Only the last key matters: the record is not decoded.
        vmx::Record ultima;
        VmxGet(h_ritenute, 0, 4, QString(), ci, cp, ultima);
        if (stato_archivi == vmx::VMX_NON_TROVATO) return n;
        if (stato_archivi != vmx::VMX_OK) {
            errore_archivi(5, 28, posizione);
            return std::nullopt;
        }
        bool ok = false;
        const qlonglong k = cp.toLongLong(&ok);
        return ok && k >= n ? std::int32_t(k + 1) : n;
    };
    const QString mra = QStringLiteral("mra");
    const auto n = numera(h_progressivi, mra, posizione, BloccoProgressivo::proprio, 1, oltre);
    return n ? chiave_progressivo(mra, *n) : QString();
}

QString inserisci_con_riprova_impl(const std::function<std::int16_t(const QString&)>& aggiungi,
                                   std::int16_t archivio, const QString& chiave, const QString& contatore,
                                   std::int16_t posizione, vmx::Handle h_progressivi) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return {};
    const auto k = aggiungi_con_regola(aggiungi, archivio, chiave, contatore, posizione, h_progressivi, 0);
    if (!k || !azione.concludi()) return {};
    return *k;
}

// ------------------------------------------------------ blocks of numbers

BloccoNumeri::BloccoNumeri(const QString& contatore, int quanti, std::int16_t posizione, BloccoProgressivo blocco,
                           vmx::Handle h_progressivi)
    : contatore_(contatore), posizione_(posizione), h_(h_progressivi) {
    if (quanti <= 0) {
        preso_ = !vmx::VmxAzioneFallita();
        return;
    }
    const auto ultimo = numera(h_, contatore_, posizione_, blocco, quanti);
    if (!ultimo) return;
    prossimo_ = *ultimo - quanti + 1;
    rimasti_ = quanti;
    preso_ = true;
}

QString BloccoNumeri::prossima_chiave() {
    if (!preso_ || rimasti_ <= 0) return {};
    --rimasti_;
    return chiave_progressivo(contatore_, prossimo_++);
}

QString BloccoNumeri::inserisci_impl(const std::function<std::int16_t(const QString&)>& aggiungi,
                                     std::int16_t archivio) {
    const QString chiave = prossima_chiave();
    if (chiave.isEmpty()) return {};
    AzioneCondivisa azione;
    if (!azione.avvia()) return {};
    const auto k = aggiungi_con_regola(aggiungi, archivio, chiave, contatore_, posizione_, h_, rimasti_);
    if (!k) {
        preso_ = false; // the action has failed: nothing more of the block may land
        rimasti_ = 0;
        return {};
    }
    // After a jump the rest of the block follows the key the record landed under.
    prossimo_ = std::int32_t(k->toLongLong() + 1);
    if (!azione.concludi()) return {};
    return *k;
}

bool nome_registrato(vmx::Handle h, const QString& nome) {
    vmx::Record r;
    return VmxGetEsatto(h, 1, nome, r) == vmx::VMX_OK;
}

QString registra_con_conto_impl(const std::function<std::int16_t(const QString&)>& aggiungi,
                                const std::function<bool()>& registrato, std::int16_t archivio,
                                PosizioniConto posizioni, bool* gia_registrato, vmx::Handle h_progressivi) {
    if (gia_registrato) *gia_registrato = false;
    AzioneCondivisa azione;
    if (!azione.avvia()) return {};
    for (;;) {
        if (!blocca_progressivo(h_progressivi, conto, posizioni.lettura)) return {};
        if (registrato && registrato()) {
            sblocca_progressivo(h_progressivi, conto);
            if (gia_registrato) *gia_registrato = true;
            if (azione.propria()) {
                azione.concludi();
                messaggio(QStringLiteral("Nominativo già registrato"), 48, QString());
            }
            return {};
        }
        const auto n = avanza(h_progressivi, conto, posizioni.lettura, 1, {}, posizioni.scrittura);
        sblocca_progressivo(h_progressivi, conto);
        if (!n) return {};
        const QString k = chiave_progressivo(conto, *n);
        const std::int16_t stato = aggiungi(k);
        if (stato == vmx::VMX_CHIAVE_ESISTENTE) continue; // taken: the next number
        stato_archivi = stato;
        if (stato != vmx::VMX_OK) {
            errore_archivi(4, archivio, posizioni.aggiunta);
            return {};
        }
        if (!azione.concludi()) return {};
        return k;
    }
}

// ------------------------------------------------------ starting values

namespace {
struct Iniziale {
    const char* nome;
    std::int16_t posizione;
};
// The order and positions in which a new counters file is filled.
constexpr Iniziale iniziali[] = {{"sd", 708}, {"bp", 709},  {"mc", 716},  {"conto", 721}, {"mra", 752},
                                 {"sf", 752}, {"mcc", 753}, {"mca", 754}, {"mfo", 755}};

bool scrivi_iniziale(vmx::Handle h, const QString& nome, std::int32_t valore, std::int16_t posizione) {
    rec_pr_w.valore = valore;
    rec_pr_w.testo = QString();
    VmxPut(h, nome, rec_pr_w, 0);
    if (stato_archivi != vmx::VMX_OK) {
        errore_archivi(4, 4, posizione);
        return false;
    }
    return true;
}
} // namespace

bool scrivi_progressivi_nuovo_condominio(vmx::Handle h) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    for (const auto& i : iniziali) {
        const QString nome = QString::fromLatin1(i.nome);
        if (!scrivi_iniziale(h, nome, nome == conto ? 50 : 0, i.posizione)) return false;
    }
    return azione.concludi();
}

bool scrivi_progressivi_nuova_gestione(vmx::Handle h_corrente, vmx::Handle h_nuova) {
    AzioneCondivisa azione;
    if (!azione.avvia()) return false;
    // Read both first: a failed read must not leave a counter file half written.
    if (!leggi_progressivo(h_corrente, conto, 900)) return false;
    const std::int32_t conto_nuovo = rec_pr.valore + 100;
    if (!leggi_progressivo(h_corrente, QStringLiteral("mra"), 900)) return false;
    const std::int32_t mra_nuovo = rec_pr.valore + 200;
    for (const auto& i : iniziali) {
        const QString nome = QString::fromLatin1(i.nome);
        const std::int32_t valore = nome == conto                  ? conto_nuovo
                                    : nome == QLatin1String("mra") ? mra_nuovo
                                                                   : 0;
        if (!scrivi_iniziale(h_nuova, nome, valore, i.posizione)) return false;
    }
    return azione.concludi();
}

void scrivi_versione(vmx::Handle h) {
    // Left as it is when it holds them already: rewritten at every choice, it
    // would change the year's file at every start, and every other
    // workstation would then check the whole file again at its next one.
    const QString versione = QStringLiteral("7.0.14");
    Progressivo letto;
    if (VmxGetEsatto(h, 0, QStringLiteral("versione"), letto) == vmx::VMX_OK && letto.valore == 0 &&
        letto.testo == versione)
        return;
    rec_pr_w.valore = 0;
    rec_pr_w.testo = versione;
    // Nothing reads it back: never waited for (a reader holding the year open would hold the choice).
    const vmx::SenzaAttesa senza_attesa;
    VmxPut(h, QStringLiteral("versione"), rec_pr_w, 0);
}
