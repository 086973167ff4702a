#include "annullamento_registrazioni.h"

#include <cmath>
#include <optional>

#include "azione.h"
#include "cassa.h"
#include "date.h"
#include "formato.h"
#include "lettura.h"
#include "utente.h"

namespace annullamento_registrazioni_cpp {

// What a kind's registration linked, and where the reports of its steps point.
struct PassiTipo {
    std::int16_t tipo;
    bool fornitore;                   // supplier due and payment
    std::int16_t rata, pagamento;     // their positions
    std::int16_t scadenza, inquilino; // owner's and tenant's entries (0: not consulted)
};
constexpr PassiTipo passi[] = {
    {MOV_SPESA_DA_RIPARTIRE, true, 8500, 8501, 0, 0},
    {MOV_SPESA_INDIVIDUALE, true, 8508, 8509, 8516, 8517},
    {MOV_SPESA_INDIVIDUALE_COLLETTIVA, false, 0, 0, 8521, 8522},
    {MOV_INCASSO, false, 0, 0, 8526, 0},
    {MOV_INCASSO_ACCONTO, false, 0, 0, 8530, 0},
    {MOV_ACCREDITO_DA_RIPARTIRE, false, 0, 0, 0, 0},
    {MOV_ACCREDITO_INDIVIDUALE, false, 0, 0, 8537, 8538},
    {MOV_UTILIZZO_FONDO, true, 8500, 8501, 0, 0},
};
constexpr std::int16_t POS_MOVIMENTO = 8539;
constexpr std::int16_t POS_PAGAMENTI_FORNITORE = 8545;

const PassiTipo* passi_del_tipo(std::int16_t tipo) {
    for (const auto& p : passi)
        if (p.tipo == tipo) return &p;
    return nullptr;
}

// The files the cancellation reads and writes, open before its action begins
// (a database is attached only outside an action) until after it ends.
class ArchiviAnnullamento {
public:
    ArchiviAnnullamento() {
        for (const auto& f : file) {
            f.apri();
            ++aperti_;
            if (stato_archivi != vmx::VMX_OK) return;
        }
        ok_ = true;
    }
    ~ArchiviAnnullamento() {
        for (int i = aperti_ - 1; i >= 0; --i)
            file[i].chiudi();
        stato_archivi = vmx::VMX_OK;
    }
    bool aperti() const { return ok_; }

private:
    struct Coppia {
        void (*apri)();
        void (*chiudi)();
    };
    static constexpr Coppia file[] = {{apri_mc, chiudi_mc},   {apri_sd, chiudi_sd},   {apri_sf, chiudi_sf},
                                      {apri_cc, chiudi_cc},   {apri_mcc, chiudi_mcc}, {apri_mca, chiudi_mca},
                                      {apri_cas, chiudi_cas}, {apri_mfo, chiudi_mfo}, {apri_fon, chiudi_fon}};
    int aperti_ = 0;
    bool ok_ = false;
};

// Deletes a linked record. One already gone is reported and passed over; any
// other failure is reported and ends the cancellation (false).
bool elimina_collegato(vmx::Handle h, const QString& chiave, std::int16_t archivio, std::int16_t posizione) {
    if (chiave.isEmpty() || VmxDelete(h, chiave) == vmx::VMX_OK) return true;
    if (stato_archivi == vmx::VMX_NON_TROVATO) {
        avviso_archivi(6, archivio, posizione);
        return true;
    }
    errore_archivi(6, archivio, posizione);
    return false;
}

// Reads a linked record into `rec`: found, gone (reported, passed over: false
// with `ok` true) or failed (reported, `ok` false).
template <class R>
bool leggi_collegato(vmx::Handle h, const QString& chiave, R& rec, std::int16_t archivio,
                     std::int16_t posizione, bool& ok) {
    ok = true;
    if (VmxGetEsatto(h, 0, chiave, rec) == vmx::VMX_OK) return true;
    if (stato_archivi == vmx::VMX_NON_TROVATO) {
        avviso_archivi(5, archivio, posizione);
        return false;
    }
    errore_archivi(5, archivio, posizione);
    ok = false;
    return false;
}

// An income's payment entry goes and the instalment it settled is open again,
// every other field of it as it was. An instalment no longer there (deleted
// with its registration) leaves nothing to reopen: `rata_mancante` says so.
bool riapri_rata(const QString& chiave_pagamento, std::int16_t posizione, bool& rata_mancante) {
    if (chiave_pagamento.isEmpty()) return true;
    bool ok = true;
    Scadenza pagamento;
    if (!leggi_collegato(h_sd, chiave_pagamento, pagamento, 14, posizione, ok)) return ok;
    if (VmxDelete(h_sd, chiave_pagamento) != vmx::VMX_OK) {
        errore_archivi(6, 14, posizione);
        return false;
    }
    const QString rata = pagamento.riferimento;
    if (rata.isEmpty()) return true;
    if (VmxGetEsatto(h_sd, 0, rata, rec_sd) != vmx::VMX_OK) {
        if (stato_archivi != vmx::VMX_NON_TROVATO) {
            errore_archivi(5, 14, posizione);
            return false;
        }
        stato_archivi = vmx::VMX_OK;
        rata_mancante = true;
        return true;
    }
    rec_sd.saldata = 0;
    copia_rec_sd();
    if (VmxPut(h_sd, rata, rec_sd_w, 2) != vmx::VMX_OK) {
        errore_archivi(4, 14, posizione);
        return false;
    }
    return true;
}

// Whether a supplier payment registered later (kind SF_PAGAMENTO) names the
// due of that key; nullopt when "sf" could not be read (reported).
std::optional<bool> pagata_in_seguito(const QString& rata) {
    const double numero = rata.toDouble();
    bool trovato = false;
    ScadenzaFornitore buffer;
    const std::int16_t st = scorri_archivio(h_sf, 0, buffer, [&](const ScadenzaFornitore& s, const QString&) {
        if (s.tipo == SF_PAGAMENTO && std::llround(s.scadenza_pagata) == std::llround(numero)) trovato = true;
    });
    if (st != vmx::VMX_NON_TROVATO) {
        errore_archivi(5, 26, POS_PAGAMENTI_FORNITORE);
        return std::nullopt;
    }
    stato_archivi = vmx::VMX_OK;
    return trovato;
}

// Whether an owner's or tenant's charge has been paid, wholly or by an
// advance: settled, or named by a payment entry of its person. Nothing when
// "sd" could not be read (reported); false for a charge already gone.
std::optional<bool> addebito_incassato(const QString& chiave, std::int16_t posizione) {
    if (chiave.isEmpty()) return false;
    Scadenza addebito;
    if (VmxGetEsatto(h_sd, 0, chiave, addebito) != vmx::VMX_OK) {
        if (stato_archivi == vmx::VMX_NON_TROVATO) {
            stato_archivi = vmx::VMX_OK;
            return false;
        }
        errore_archivi(5, 14, posizione);
        return std::nullopt;
    }
    if (addebito.saldata == 1) return true;
    QString ci, cp;
    Scadenza s;
    // The person's entries begin at the first index key from the code on.
    for (int op = 0; VmxGet(h_sd, 3, op, addebito.persona, ci, cp, s) == vmx::VMX_OK; op = 2) {
        if (s.persona != addebito.persona) break;
        if (s.tipo == TIPO_PAGAMENTO && s.riferimento == chiave) return true;
    }
    if (stato_archivi != vmx::VMX_OK && stato_archivi != vmx::VMX_NON_TROVATO) {
        errore_archivi(5, 14, posizione);
        return std::nullopt;
    }
    stato_archivi = vmx::VMX_OK;
    return false;
}

// The steps of the movement's kind, inside the caller's action.
EsitoAnnullamentoRegistrazione annulla_in_azione(const QString& chiave, bool& rata_mancante) {
    // Read again here: another workstation may have cancelled it since the list was made.
    Movimento m;
    if (VmxGetEsatto(h_mc, 0, chiave, m) != vmx::VMX_OK) {
        if (stato_archivi == vmx::VMX_NON_TROVATO) return EsitoAnnullamentoRegistrazione::NonTrovata;
        errore_archivi(5, 27, POS_MOVIMENTO);
        return EsitoAnnullamentoRegistrazione::Fallita;
    }
    if (const PassiTipo* p = passi_del_tipo(m.tipo)) {
        if (p->fornitore && !m.scadenza_fornitore.isEmpty()) {
            // A payment that paid this due would be left paying nothing.
            const auto pagata = pagata_in_seguito(m.scadenza_fornitore);
            if (!pagata) return EsitoAnnullamentoRegistrazione::Fallita;
            if (*pagata) return EsitoAnnullamentoRegistrazione::Rifiutata;
        }
        // A paid charge deleted would leave its payment paying nothing.
        if (m.tipo != MOV_INCASSO && m.tipo != MOV_INCASSO_ACCONTO)
            for (const auto& [addebito, posizione] :
                 {std::pair{m.scadenza, p->scadenza}, std::pair{m.scadenza_inquilino, p->inquilino}}) {
                if (!posizione) continue;
                const auto incassato = addebito_incassato(addebito, posizione);
                if (!incassato) return EsitoAnnullamentoRegistrazione::Fallita;
                if (*incassato) return EsitoAnnullamentoRegistrazione::AddebitoIncassato;
            }
        if (p->fornitore && (!elimina_collegato(h_sf, m.scadenza_fornitore, 26, p->rata) ||
                             !elimina_collegato(h_sf, m.pagamento_fornitore, 26, p->pagamento)))
            return EsitoAnnullamentoRegistrazione::Fallita;
        if (!storna_cassa(m)) return EsitoAnnullamentoRegistrazione::Fallita;
        if (m.tipo == MOV_INCASSO) {
            if (!riapri_rata(m.scadenza, p->scadenza, rata_mancante))
                return EsitoAnnullamentoRegistrazione::Fallita;
        } else {
            if (p->scadenza && !elimina_collegato(h_sd, m.scadenza, 14, p->scadenza))
                return EsitoAnnullamentoRegistrazione::Fallita;
            if (p->inquilino && !elimina_collegato(h_sd, m.scadenza_inquilino, 14, p->inquilino))
                return EsitoAnnullamentoRegistrazione::Fallita;
        }
    }
    if (VmxDelete(h_mc, chiave) != vmx::VMX_OK) {
        errore_archivi(6, 27, POS_MOVIMENTO);
        return EsitoAnnullamentoRegistrazione::Fallita;
    }
    return EsitoAnnullamentoRegistrazione::Annullata;
}

} // namespace annullamento_registrazioni_cpp

EsitoAnnullamentoRegistrazione annulla_registrazione(const QString& chiave) {
    using namespace annullamento_registrazioni_cpp;
    if (chiave.isEmpty()) return EsitoAnnullamentoRegistrazione::NonTrovata;
    ArchiviAnnullamento archivi;
    if (!archivi.aperti()) return EsitoAnnullamentoRegistrazione::Fallita;
    EsitoAnnullamentoRegistrazione esito;
    bool rata_mancante = false;
    {
        AzioneAtomica azione;
        if (!azione.iniziata()) return EsitoAnnullamentoRegistrazione::Fallita;
        esito = annulla_in_azione(chiave, rata_mancante);
        if (esito == EsitoAnnullamentoRegistrazione::Annullata && !azione.concludi())
            esito = EsitoAnnullamentoRegistrazione::Fallita;
    }
    // Told once the action has ended: nothing waits for the user while the data is held.
    if (esito == EsitoAnnullamentoRegistrazione::Rifiutata) {
        beep();
        messaggio(
            QStringLiteral("La scadenza del fornitore di questa registrazione è stata pagata in seguito: "
                           "annullare prima quel pagamento nelle finestre dei fornitori"),
            48, QStringLiteral("Errore"));
    } else if (esito == EsitoAnnullamentoRegistrazione::AddebitoIncassato) {
        beep();
        messaggio(QStringLiteral("Un addebito di questa registrazione risulta incassato: annullare prima "
                                 "l'incasso"),
                  48, QStringLiteral("Errore"));
    } else if (esito == EsitoAnnullamentoRegistrazione::Annullata && rata_mancante) {
        messaggio(QStringLiteral("La scadenza pagata da questo incasso non risulta più registrata: è stato "
                                 "annullato il solo incasso"),
                  64, QString());
    }
    // A failure has been said by its own box, which says that nothing was changed.
    return esito;
}

QString riga_annullamento(const RigaGiornale& r) {
    QString riga = aaaammgg_in_data(r.data) + QLatin1Char(' ') + r.descrizione.leftJustified(41, ' ', true);
    accoda_a_destra(riga, importo_giornale(r.dare), 12);
    accoda_a_destra(riga, importo_giornale(r.avere), 12);
    return riga + QLatin1Char(' ') + etichetta_tipo(r.tipo) + QString(30, QLatin1Char(' ')) + r.chiave;
}

QString chiave_riga_annullamento(const QString& riga) {
    return riga.right(8);
}
