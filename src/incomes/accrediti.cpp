#include "accrediti.h"

#include <algorithm>
#include <memory>

#include "archivi.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "cassa.h"
#include "contatori.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "unita.h"
#include "utente.h"
#include "voci.h"

namespace accrediti_cpp {

// Where the data-file reports of each registration point: the counters "mc",
// "mca", "sd", then the adds of the movement, the cash movement and the
// owner's and tenant's entries.
struct Posizioni {
    std::int16_t mc, mca, sd, movimento, cassa, proprietario, inquilino;
};
constexpr Posizioni posizioni_tabellare{8019, 8005, 0, 8000, 8012, 0, 0};
constexpr Posizioni posizioni_individuale{8101, 8105, 8109, 8112, 8114, 8120, 8121};

// Checks stop at the first failure with the field to correct.
struct Controlli {
    EsitoAccredito& esito;

    bool rifiuta(CampoSpesa campo, const QString& testo, bool con_beep = true) {
        if (con_beep) beep();
        messaggio(testo, 48, QStringLiteral("Errore"));
        esito.campo = campo;
        return false;
    }
    bool data(Accredito& a) {
        if (a.data == maschera_anno() || a.data == QLatin1String("__/__/____")) a.data = oggi();
        QString d = a.data;
        if (data_valida(d) && data_in_gestione(d)) return true;
        esito.campo = CampoSpesa::Data;
        return false;
    }
    bool importo(const Accredito& a) {
        if (!importo_ammesso(a.importo.in_double())) return rifiuta(CampoSpesa::Importo, IMPORTO_NON_VALIDO);
        if (a.importo == Valuta()) return rifiuta(CampoSpesa::Importo, "Non è stato inserito l'importo");
        return a.importo > Valuta() || rifiuta(CampoSpesa::Importo, "L'importo non può essere negativo");
    }
    bool descrizione(const Accredito& a) {
        if (a.descrizione.isEmpty())
            return rifiuta(CampoSpesa::Descrizione, "Non è stata inserita la descrizione");
        return testo_ammesso(a.descrizione) || rifiuta(CampoSpesa::Descrizione, TESTO_NON_VALIDO);
    }
    // The item named, read now: it must be a registered item of that kind.
    std::optional<VoceSpesa> voce(const Accredito& a, std::int16_t tipo) {
        if (a.voce.isEmpty()) {
            rifiuta(CampoSpesa::Voce, "Non è stata inserita la voce di spesa", false);
            return std::nullopt;
        }
        auto v = leggi_voce(a.voce);
        if (v && v->tipo == tipo) return v;
        rifiuta(CampoSpesa::Voce, "La voce di spesa non risulta registrata");
        return std::nullopt;
    }
};

// The files a registration writes, open from before its action begins (a
// database is attached only outside an action) until after it ends.
class Archivi {
public:
    explicit Archivi(bool scadenze) : sd_(scadenze ? std::make_unique<ArchivioAperto>(h_sd, apri_sd, chiudi_sd) : nullptr) {}
    bool aperti() const { return mc_.ok() && mca_.ok() && cas_.ok() && (!sd_ || sd_->ok()); }

private:
    ArchivioAperto mc_{h_mc, apri_mc, chiudi_mc};
    ArchivioAperto mca_{h_mca, apri_mca, chiudi_mca};
    ArchivioAperto cas_{h_cas, apri_cas, chiudi_cas};
    std::unique_ptr<ArchivioAperto> sd_;
};

// A credit entry of the owners' and tenants' ledger.
Scadenza voce_di_credito(const Movimento& m, const QString& persona, std::int16_t ruolo, Valuta quota,
                         const QString& chiave_movimento) {
    Scadenza s;
    s.data = m.data;
    s.persona = persona;
    s.persona_data = persona + m.data;
    s.unita = m.unita;
    s.unita_data = m.unita + m.data;
    s.descrizione = m.descrizione;
    s.tipo = TIPO_ACCREDITO;
    s.ruolo = ruolo;
    s.avere = quota.in_double();
    s.data_riferimento = m.data;
    s.movimento = chiave_movimento;
    return s;
}

// Who is credited how much, decided before the registration's action begins.
struct Quote {
    PersoneUnita persone;
    QuoteAddebito quote;
};

// Writes one registration inside the running action, under the "mc" lock the
// caller holds: numbers "mc", "mca" and (for a unit) two of "sd", then the
// movement, the cash posting and the entries. Every add whose key is taken
// moves 1000 past it, and the movement keeps the keys finally used. False when
// something failed (the action is cancelled and will report).
bool scrivi(const Accredito& a, Movimento m, const Quote* q, const Posizioni& p, EsitoAccredito& e) {
    e.movimento = prossimo_numero(QStringLiteral("mc"), p.mc, BloccoProgressivo::del_chiamante);
    if (e.movimento.isEmpty()) return false;
    e.cassa = prossimo_numero(QStringLiteral("mca"), p.mca);
    if (e.cassa.isEmpty()) return false;
    if (q) {
        // Two numbers whether one entry or two follow.
        BloccoNumeri sd(QStringLiteral("sd"), 2, p.sd);
        e.proprietario = sd.prossima_chiave();
        e.inquilino = sd.prossima_chiave();
        if (e.inquilino.isEmpty()) return false;
        if (q->quote.proprietario == Valuta()) e.proprietario.clear();
        if (q->quote.inquilino == Valuta()) e.inquilino.clear();
    }
    auto collega = [&] {
        m.movimento_cassa = e.cassa;
        m.scadenza = e.proprietario;
        m.scadenza_inquilino = e.inquilino;
    };
    collega();
    const Movimento scritto = m;
    rec_mc_w = m;
    e.movimento = inserisci_con_riprova(h_mc, 27, e.movimento, rec_mc_w, QStringLiteral("mc"), p.movimento);
    if (e.movimento.isEmpty()) return false;

    const double dare = a.in_uscita ? 0 : a.importo.in_double();
    const double avere = a.in_uscita ? a.importo.in_double() : 0;
    const auto chiavi = registra_cassa(a.data, a.descrizione.trimmed(), dare, avere, QString(), e.cassa, QString());
    if (!chiavi) return false;
    e.cassa = chiavi->cassa;

    if (q) {
        if (!e.proprietario.isEmpty()) {
            rec_sd_w = voce_di_credito(m, q->persone.proprietario, RUOLO_PROPRIETARIO, q->quote.proprietario,
                                       e.movimento);
            e.proprietario =
                inserisci_con_riprova(h_sd, 14, e.proprietario, rec_sd_w, QStringLiteral("sd"), p.proprietario);
            if (e.proprietario.isEmpty()) return false;
        }
        if (!e.inquilino.isEmpty()) {
            rec_sd_w =
                voce_di_credito(m, q->persone.inquilino, RUOLO_INQUILINO, q->quote.inquilino, e.movimento);
            e.inquilino = inserisci_con_riprova(h_sd, 14, e.inquilino, rec_sd_w, QStringLiteral("sd"), p.inquilino);
            if (e.inquilino.isEmpty()) return false;
        }
    }
    // A record that had to move past a taken key must not leave the movement
    // naming another registration's record.
    collega();
    if (m != scritto) {
        rec_mc_w = m;
        if (VmxPut(h_mc, e.movimento, rec_mc_w, 2) != vmx::VMX_OK) {
            errore_archivi(4, 27, p.movimento);
            return false;
        }
    }
    return true;
}

// The action around scrivi: the files open before it, the "mc" lock inside it.
EsitoAccredito registra(const Accredito& a, const Movimento& m, const Quote* q, const Posizioni& p) {
    EsitoAccredito e;
    Archivi archivi(q != nullptr);
    if (!archivi.aperti()) return e;
    AzioneAtomica azione;
    if (!azione.iniziata()) return e;
    {
        BloccoContatore blocco(QStringLiteral("mc"), p.mc);
        if (!blocco.preso() || !scrivi(a, m, q, p, e)) return EsitoAccredito{};
    }
    if (!azione.concludi()) return EsitoAccredito{};
    e.registrato = true;
    return e;
}

Movimento movimento_base(const Accredito& a, std::int16_t tipo) {
    Movimento m;
    m.data = data_in_aaaammgg(a.data);
    m.voce = a.voce;
    m.voce_data = m.voce + m.data;
    m.descrizione = a.descrizione;
    m.tipo = tipo;
    m.dare = a.importo.in_double();
    return m;
}

} // namespace accrediti_cpp

EsitoAccredito registra_accredito(Accredito& a) {
    using namespace accrediti_cpp;
    EsitoAccredito esito;
    Controlli c{esito};
    if (!c.data(a) || !c.importo(a)) return esito;
    const auto voce = c.voce(a, VOCE_ACCREDITO);
    if (!voce) return esito;
    const bool super = rec_condo.supercondominio == 1;
    QString edificio;
    if (super && voce->ambito == AMBITO_EDIFICIO) {
        if (a.edificio && a.edificio->isEmpty()) {
            c.rifiuta(CampoSpesa::Edificio, "Non è stato inserito l'edificio");
            return esito;
        }
        if (!a.edificio || !edificio_registrato(*a.edificio)) {
            c.rifiuta(CampoSpesa::Edificio, "L'edificio non risulta registrato");
            return esito;
        }
        edificio = *a.edificio;
    }
    if (!c.descrizione(a)) return esito;

    Movimento m = movimento_base(a, MOV_ACCREDITO_DA_RIPARTIRE);
    m.edificio = edificio;
    return registra(a, m, nullptr, posizioni_tabellare);
}

EsitoAccredito registra_accredito_individuale(Accredito& a, const std::optional<QString>& unita) {
    using namespace accrediti_cpp;
    EsitoAccredito esito;
    Controlli c{esito};
    if (!c.data(a) || !c.importo(a) || !c.descrizione(a)) return esito;
    if (unita && unita->isEmpty()) {
        c.rifiuta(CampoSpesa::Unita, "Non è stata inserita l'unità immobiliare", false);
        return esito;
    }
    Unita u;
    if (!unita || !leggi_unita(*unita, u)) {
        c.rifiuta(CampoSpesa::Unita, "L'unità immobiliare non risulta registrata");
        return esito;
    }
    const auto voce = c.voce(a, VOCE_ACCREDITO_INDIVIDUALE);
    if (!voce) return esito;

    // The persons at the credit's date, read now: a person that cannot be read
    // has been told (persone_alla_data) and refuses the credit.
    Quote q;
    {
        ArchivioAperto pp(h_pp, apri_pp, chiudi_pp);
        if (!pp.ok()) return esito;
        q.persone = persone_alla_data(u, data_in_aaaammgg(a.data));
    }
    if (q.persone.mancante || q.persone.proprietario.isEmpty()) {
        esito.campo = CampoSpesa::Unita;
        return esito;
    }
    q.quote = quota_proprietario(a.importo, voce->percentuale_proprietario, q.persone.con_inquilino());

    Movimento m = movimento_base(a, MOV_ACCREDITO_INDIVIDUALE);
    m.unita = *unita;
    m.persona = q.quote.inquilino != Valuta() ? q.persone.inquilino : q.persone.proprietario;
    m.lato = lato_addebito(*voce, q.persone.con_inquilino());
    if (rec_condo.supercondominio == 1) m.edificio = unita->left(2);
    return registra(a, m, &q, posizioni_individuale);
}
