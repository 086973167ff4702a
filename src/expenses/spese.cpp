#include "spese.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "archivi.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "cassa.h"
#include "contatori.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "riga_unita.h"
#include "utente.h"
#include "voci.h"

namespace spese_cpp {

// Where the data-file reports of one kind of registration point: the counter
// reads, then the adds of the journal movement, the supplier's due and
// payment record and the owner's and tenant's charges.
struct Posizioni {
    std::int16_t mc, sf, mca, mcc, sd;
    std::int16_t movimento, rata_fornitore, pagamento_fornitore, addebito_proprietario, addebito_inquilino;
};
constexpr Posizioni posizioni_spesa{8019, 8003, 8005, 8008, 8109, 8000, 8011, 8052, 8120, 8121};
constexpr Posizioni posizioni_individuale{8101, 8103, 8105, 8107, 8109, 8112, 8113, 8152, 8120, 8121};

// The charges of one unit, decided before the registration's action begins.
struct Addebito {
    QString unita;
    PersoneUnita persone;
    QuoteAddebito quote;
};

// Whether the unit of this key is registered: a charge on a unit that is not
// would show on no unit's statement.
bool unita_registrata(const QString& chiave) {
    ArchivioAperto edi(h_edi, apri_edi, chiudi_edi);
    Unita u;
    const bool trovata = edi.ok() && VmxGetEsatto(h_edi, 0, chiave, u) == vmx::VMX_OK;
    stato_archivi = vmx::VMX_OK;
    return trovata;
}

bool pagata(const Spesa& s) {
    return s.pagamento != Pagamento::NonPagato;
}

// Checks stop at the first failure with the field to correct.
struct Controlli {
    EsitoSpesa& esito;

    bool rifiuta(CampoSpesa campo, const QString& testo, bool con_beep = true) {
        if (con_beep) beep();
        messaggio(testo, 48, QStringLiteral("Errore"));
        esito.campo = campo;
        return false;
    }
    // The bare or prefilled mask is today; the date must be valid and in the management.
    static void maschera_in_oggi(Spesa& s) {
        if (s.data == maschera_anno() || s.data == QLatin1String("__/__/____")) s.data = oggi();
    }
    bool data(Spesa& s) {
        QString d = s.data;
        if (data_valida(d) && data_in_gestione(d)) return true;
        esito.campo = CampoSpesa::Data;
        return false;
    }
    bool importo(const Spesa& s) {
        if (!importo_ammesso(s.importo.in_double())) return rifiuta(CampoSpesa::Importo, IMPORTO_NON_VALIDO);
        return s.importo != Valuta() || rifiuta(CampoSpesa::Importo, "Non è stato inserito l'importo");
    }
    bool voce(const Spesa& s, bool con_beep) {
        return !s.voce.isEmpty() ||
               rifiuta(CampoSpesa::Voce, "Non è stata inserita la voce di spesa", con_beep);
    }
    // The item read now, of the kind the window lists: any other text is no item.
    std::optional<VoceSpesa> voce_del_tipo(const Spesa& s, std::int16_t tipo, bool con_beep) {
        if (!voce(s, con_beep)) return std::nullopt;
        auto v = leggi_voce(s.voce);
        if (v && v->tipo == tipo) return v;
        rifiuta(CampoSpesa::Voce, "Non è stata inserita la voce di spesa", con_beep);
        return std::nullopt;
    }
    bool conto(const Spesa& s) {
        if (s.pagamento != Pagamento::ContoCorrente) return true;
        if (s.conto.isEmpty()) return rifiuta(CampoSpesa::Conto, "Non è stato inserito il conto corrente");
        if (verifica_conto(s.conto)) return true;
        esito.campo = CampoSpesa::Conto;
        return false;
    }
    // A supplier named must be registered: its due would belong to nobody.
    bool fornitore(const Spesa& s) {
        if (s.fornitore.isEmpty() || verifica_fornitore(s.fornitore)) return true;
        esito.campo = CampoSpesa::Fornitore;
        return false;
    }
    bool descrizione(const Spesa& s) {
        if (s.descrizione.trimmed().isEmpty())
            return rifiuta(CampoSpesa::Descrizione, "Non è stata inserita la descrizione");
        return testo_ammesso(s.descrizione) || rifiuta(CampoSpesa::Descrizione, TESTO_NON_VALIDO);
    }
    bool descrizione_pagamento(const Spesa& s) {
        if (!pagata(s)) return true;
        if (s.descrizione_pagamento.trimmed().isEmpty())
            return rifiuta(CampoSpesa::DescrizionePagamento,
                           "Non è stata inserita la descrizione del pagamento");
        return testo_ammesso(s.descrizione_pagamento) ||
               rifiuta(CampoSpesa::DescrizionePagamento, TESTO_NON_VALIDO);
    }
};

// The files a registration writes, open from before its action begins (a
// database is attached only outside an action) until after it ends.
class ArchiviRegistrazione {
public:
    ArchiviRegistrazione(bool fornitore, bool conto, bool addebiti)
        : fornitore_(fornitore), conto_(conto), addebiti_(addebiti) {
        bool ok = true;
        auto apri = [&ok](void (*f)()) {
            if (!ok) return;
            f();
            ok = stato_archivi == vmx::VMX_OK;
        };
        apri(apri_mc);
        if (fornitore_) apri(apri_sf);
        apri(apri_mca);
        apri(apri_cas);
        if (conto_) {
            apri(apri_mcc);
            apri(apri_cc);
        }
        if (addebiti_) apri(apri_sd);
        aperti_ = ok;
    }
    ~ArchiviRegistrazione() {
        if (addebiti_) chiudi_sd();
        if (conto_) {
            chiudi_cc();
            chiudi_mcc();
        }
        chiudi_cas();
        chiudi_mca();
        if (fornitore_) chiudi_sf();
        chiudi_mc();
        stato_archivi = vmx::VMX_OK;
    }
    bool aperti() const { return aperti_; }

private:
    bool fornitore_, conto_, addebiti_;
    bool aperti_ = false;
};

// Hands f(position in `chiavi`, unit) each unit of those keys from "edi"
// (open): many units in one pass over the file, in its order, a few by key.
// False when f stops, or when a unit is gone (deleted since its list was
// filled), which is reported.
bool leggi_unita(const QStringList& chiavi, const std::function<bool(qsizetype, const Unita&)>& f) {
    int totale = 0;
    for (int b = 1; b <= std::clamp<int>(rec_condo.numero_edifici, 0, 99); ++b)
        totale += rec_condo.unita_per_edificio[std::size_t(b)];
    QString ci, cp;
    Unita u;
    qsizetype trovate = 0;
    if (chiavi.size() * 4 >= totale) {
        QHash<QString, qsizetype> posto;
        for (qsizetype i = 0; i < chiavi.size(); ++i)
            posto.insert(chiavi[i], i);
        VmxBOF(h_edi, 0);
        while (VmxGet(h_edi, 0, 2, QString(), ci, cp, u) == vmx::VMX_OK) {
            const auto it = posto.constFind(cp);
            if (it == posto.cend()) continue;
            if (!f(*it, u)) return false;
            ++trovate;
        }
    } else {
        for (qsizetype i = 0; i < chiavi.size(); ++i) {
            if (VmxGetEsatto(h_edi, 0, chiavi[i], u) != vmx::VMX_OK) break;
            if (!f(i, u)) return false;
            ++trovate;
        }
    }
    if (trovate == chiavi.size()) return true;
    stato_archivi = vmx::VMX_NON_TROVATO;
    errore_archivi(5, 8, 8111);
    stato_archivi = vmx::VMX_OK;
    return false;
}

// The keys one journal movement and its records are written under, taken
// before the writes: the journal's, the supplier's due and payment, the cash
// and bank movements, the owner's and tenant's charges (empty when not needed).
struct Numeri {
    QString movimento, rata, pagamento, cassa, banca, proprietario, inquilino;
};

// Takes the numbers of one registration: "mc" under the lock the caller holds,
// then "sf" (two, whenever a supplier is named), "mca", "mcc", "sd" (two).
// False when numbering failed (the action is cancelled and will report).
bool prendi_numeri(bool fornitore, bool pagato, bool conto, bool addebiti, const Posizioni& p, Numeri& n) {
    n.movimento = prossimo_numero(QStringLiteral("mc"), p.mc, BloccoProgressivo::del_chiamante);
    if (n.movimento.isEmpty()) return false;
    if (fornitore) {
        BloccoNumeri sf(QStringLiteral("sf"), 2, p.sf);
        n.rata = sf.prossima_chiave();
        n.pagamento = sf.prossima_chiave();
        if (n.pagamento.isEmpty()) return false;
    }
    if (pagato && (n.cassa = prossimo_numero(QStringLiteral("mca"), p.mca)).isEmpty()) return false;
    if (conto && (n.banca = prossimo_numero(QStringLiteral("mcc"), p.mcc)).isEmpty()) return false;
    if (addebiti) {
        BloccoNumeri sd(QStringLiteral("sd"), 2, p.sd);
        n.proprietario = sd.prossima_chiave();
        n.inquilino = sd.prossima_chiave();
        if (n.inquilino.isEmpty()) return false;
    }
    return true;
}

void componi_addebito(const Movimento& m, const Addebito& a, const QString& persona, std::int16_t ruolo,
                      Valuta quota, const QString& chiave_movimento) {
    rec_sd_w = Scadenza{};
    rec_sd_w.data = m.data;
    rec_sd_w.persona = persona;
    rec_sd_w.persona_data = persona + m.data;
    rec_sd_w.unita = a.unita;
    rec_sd_w.unita_data = a.unita + m.data;
    rec_sd_w.descrizione = m.descrizione;
    rec_sd_w.tipo = TIPO_ADDEBITO_INDIVIDUALE;
    rec_sd_w.ruolo = ruolo;
    rec_sd_w.dare = quota.in_double();
    rec_sd_w.data_riferimento = m.data;
    rec_sd_w.movimento = chiave_movimento;
}

// Writes one journal movement and what hangs on it, under the numbers taken
// for it, in the order of the registration: the movement, the supplier's due
// and payment, the cash and bank postings, the charges. Every add whose key is
// taken is retried 1000 past it, and the movement keeps the keys finally used.
// Runs inside the caller's action; false when something failed (the action is
// cancelled and will report). `n` comes back with the keys finally used.
bool scrivi_movimento(const Spesa& s, Movimento m, const Addebito* a, const Posizioni& p,
                      const QString& descrizione_cassa, Numeri& n) {
    const bool fornitore = !m.fornitore.isEmpty();
    const bool pagato = m.pagato == 1;
    const bool conto = s.pagamento == Pagamento::ContoCorrente;
    QString& chiave = n.movimento;
    QString &rata = n.rata, &pagamento = n.pagamento, &cassa = n.cassa, &banca = n.banca;
    QString &proprietario = n.proprietario, &inquilino = n.inquilino;

    // Which keys the movement names; filled again below with the keys finally used.
    auto collega = [&] {
        m.scadenza_fornitore = fornitore ? rata : QString();
        m.pagamento_fornitore = fornitore && pagato ? pagamento : QString();
        m.movimento_cassa = cassa;
        m.movimento_conto = banca;
        m.scadenza = a && a->quote.proprietario != Valuta() ? proprietario : QString();
        m.scadenza_inquilino = a && a->quote.inquilino != Valuta() ? inquilino : QString();
    };
    collega();
    const Movimento scritto = m;
    rec_mc_w = m;
    chiave = inserisci_con_riprova(h_mc, rec_mc_w.info.archivio, chiave, rec_mc_w, QStringLiteral("mc"),
                                   p.movimento);
    if (chiave.isEmpty()) return false;

    if (fornitore) {
        rec_sf_w = ScadenzaFornitore{};
        rec_sf_w.data = m.data;
        rec_sf_w.fornitore = m.fornitore;
        rec_sf_w.fornitore_data = m.fornitore + m.data;
        rec_sf_w.descrizione = m.descrizione;
        rec_sf_w.avere = s.importo.in_double();
        rec_sf_w.data_pagamento = pagato ? m.data : QString();
        rec_sf_w.pagata = pagato ? 1 : 0;
        rec_sf_w.tipo = SF_RATA_DA_SPESA;
        rata = inserisci_con_riprova(h_sf, rec_sf_w.info.archivio, rata, rec_sf_w, QStringLiteral("sf"),
                                     p.rata_fornitore);
        if (rata.isEmpty()) return false;
        if (pagato) {
            // The payment record is the due's buffer paid: kind 1, "Dare" the amount.
            rec_sf_w.descrizione = QStringLiteral("Pagamento ") + m.descrizione;
            rec_sf_w.avere = 0;
            rec_sf_w.dare = s.importo.in_double();
            pagamento = inserisci_con_riprova(h_sf, rec_sf_w.info.archivio, pagamento, rec_sf_w,
                                              QStringLiteral("sf"), p.pagamento_fornitore);
            if (pagamento.isEmpty()) return false;
        }
    }

    if (pagato) {
        const auto chiavi = registra_cassa(s.data, descrizione_cassa.trimmed(), 0, s.importo.in_double(),
                                           conto ? s.conto : QString(), cassa, banca);
        if (!chiavi) return false;
        cassa = chiavi->cassa;
        banca = chiavi->conto;
    }

    if (a) {
        if (a->quote.proprietario != Valuta()) {
            componi_addebito(m, *a, a->persone.proprietario, RUOLO_PROPRIETARIO, a->quote.proprietario,
                             chiave);
            proprietario = inserisci_con_riprova(h_sd, rec_sd_w.info.archivio, proprietario, rec_sd_w,
                                                 QStringLiteral("sd"), p.addebito_proprietario);
            if (proprietario.isEmpty()) return false;
        }
        if (a->quote.inquilino != Valuta()) {
            componi_addebito(m, *a, a->persone.inquilino, RUOLO_INQUILINO, a->quote.inquilino, chiave);
            inquilino = inserisci_con_riprova(h_sd, rec_sd_w.info.archivio, inquilino, rec_sd_w,
                                              QStringLiteral("sd"), p.addebito_inquilino);
            if (inquilino.isEmpty()) return false;
        }
    }

    // A record that had to move past a taken key must not leave the movement
    // naming another registration's record.
    collega();
    if (m != scritto) {
        rec_mc_w = m;
        if (VmxPut(h_mc, chiave, rec_mc_w, 2) != vmx::VMX_OK) {
            errore_archivi(4, rec_mc_w.info.archivio, p.movimento);
            return false;
        }
    }
    return true;
}

// The movement's fields common to every registration.
Movimento movimento_base(const Spesa& s, std::int16_t tipo) {
    Movimento m;
    m.data = data_in_aaaammgg(s.data);
    m.voce = s.voce;
    m.voce_data = m.voce + m.data;
    m.descrizione = s.descrizione;
    m.tipo = tipo;
    m.pagato = pagata(s) ? 1 : 0;
    m.avere = s.importo.in_double();
    return m;
}

// The movement of an individual charge: who is charged and on which side.
void addebita(Movimento& m, const Addebito& a, const VoceSpesa& voce) {
    m.unita = a.unita;
    if (a.quote.proprietario != Valuta()) m.persona = a.persone.proprietario;
    if (a.quote.inquilino != Valuta()) m.persona = a.persone.inquilino;
    m.lato = lato_addebito(voce, a.persone.con_inquilino());
    if (rec_condo.supercondominio == 1) m.edificio = a.unita.left(2);
}

} // namespace spese_cpp

bool leggi_descrizione_tabella(int numero, QString& descrizione) {
    descrizione.clear();
    const QString chiave = QStringLiteral("%1").arg(numero, 3, 10, QChar('0'));
    apri_tab();
    const bool letta = VmxGetEsatto(h_tab, 0, chiave, rec_tab) == vmx::VMX_OK;
    if (letta) descrizione = rec_tab.descrizione;
    stato_archivi = vmx::VMX_OK;
    chiudi_tab();
    return letta;
}

QString testo_ripartizione(std::int16_t ambito) {
    return ambito == AMBITO_SUPERCONDOMINIO ? QStringLiteral("Supercondominio ")
                                            : QStringLiteral("Singolo edificio");
}

EsitoSpesa registra_spesa(Spesa& s) {
    using namespace spese_cpp;
    EsitoSpesa esito;
    Controlli c{esito};
    Controlli::maschera_in_oggi(s);
    const bool super = rec_condo.supercondominio == 1;
    if (!c.data(s) || !c.importo(s)) return esito;
    if (!c.voce_del_tipo(s, VOCE_ORDINARIA, false) || !c.conto(s)) return esito;
    if (super && s.edificio_richiesto && s.edificio.isEmpty() &&
        !c.rifiuta(CampoSpesa::Edificio, "Non è stato inserito l'edificio"))
        return esito;
    if (super && !s.edificio.isEmpty() && !edificio_registrato(s.edificio) &&
        !c.rifiuta(CampoSpesa::Edificio, "L'edificio non risulta registrato"))
        return esito;
    if (!c.descrizione(s) || !c.descrizione_pagamento(s) || !c.fornitore(s)) return esito;

    Movimento m = movimento_base(s, MOV_SPESA_DA_RIPARTIRE);
    m.fornitore = s.fornitore;
    if (super) m.edificio = s.edificio;

    ArchiviRegistrazione archivi(!s.fornitore.isEmpty(), s.pagamento == Pagamento::ContoCorrente, false);
    if (!archivi.aperti()) return esito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return esito;
    Numeri n;
    {
        BloccoContatore blocco(QStringLiteral("mc"), posizioni_spesa.mc);
        if (!blocco.preso() ||
            !prendi_numeri(!m.fornitore.isEmpty(), m.pagato == 1, s.pagamento == Pagamento::ContoCorrente,
                           false, posizioni_spesa, n) ||
            !scrivi_movimento(s, m, nullptr, posizioni_spesa, s.descrizione_pagamento, n))
            return esito;
    }
    if (!azione.concludi()) return esito;
    esito.registrata = true;
    esito.movimenti << n.movimento;
    return esito;
}

EsitoSpesa registra_spesa_individuale(Spesa& s, const QString& unita, const PersoneUnita& persone) {
    using namespace spese_cpp;
    EsitoSpesa esito;
    Controlli c{esito};
    Controlli::maschera_in_oggi(s);
    if (!c.data(s) || !c.importo(s) || !c.conto(s) || !c.descrizione(s) || !c.descrizione_pagamento(s))
        return esito;
    if (unita.isEmpty() && !c.rifiuta(CampoSpesa::Unita, "Non è stata inserita l'unità immobiliare", false))
        return esito;
    if (!unita_registrata(unita) &&
        !c.rifiuta(CampoSpesa::Unita, "L'unità immobiliare non risulta registrata"))
        return esito;
    // An item that cannot be read has no percentages, an owner not read no
    // code: neither may send a charge anywhere.
    const auto voce = c.voce_del_tipo(s, VOCE_INDIVIDUALE, false);
    if (!voce || !c.fornitore(s)) return esito;
    if (persone.proprietario.isEmpty() &&
        !c.rifiuta(CampoSpesa::Unita, "Il nominativo non risulta più registrato"))
        return esito;

    const Addebito a{unita, persone,
                     quota_proprietario(s.importo, voce->percentuale_proprietario, persone.con_inquilino())};
    Movimento m = movimento_base(s, MOV_SPESA_INDIVIDUALE);
    m.fornitore = s.fornitore;
    addebita(m, a, *voce);

    ArchiviRegistrazione archivi(!s.fornitore.isEmpty(), s.pagamento == Pagamento::ContoCorrente, true);
    if (!archivi.aperti()) return esito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return esito;
    Numeri n;
    {
        BloccoContatore blocco(QStringLiteral("mc"), posizioni_individuale.mc);
        if (!blocco.preso() ||
            !prendi_numeri(!m.fornitore.isEmpty(), m.pagato == 1, s.pagamento == Pagamento::ContoCorrente,
                           true, posizioni_individuale, n) ||
            !scrivi_movimento(s, m, &a, posizioni_individuale, s.descrizione_pagamento, n))
            return esito;
    }
    if (!azione.concludi()) return esito;
    esito.registrata = true;
    esito.movimenti << n.movimento;
    return esito;
}

EsitoSpesa registra_spesa_collettiva(Spesa& s, const QStringList& unita) {
    using namespace spese_cpp;
    EsitoSpesa esito;
    Controlli c{esito};
    Controlli::maschera_in_oggi(s);
    if (unita.isEmpty() || s.importo == Valuta()) return esito;
    if (!c.data(s) || !c.importo(s) || !c.descrizione(s)) return esito;
    const auto voce = c.voce_del_tipo(s, VOCE_INDIVIDUALE, true);
    if (!voce) return esito;
    s.fornitore.clear();
    s.conto.clear();
    s.pagamento = Pagamento::Contanti;

    // Every unit's persons are chosen before anything is held: a missing
    // tenant is told and counts as none, a missing owner refuses the whole.
    std::vector<Addebito> addebiti;
    const QString data = data_in_aaaammgg(s.data);
    apri_edi();
    apri_pp();
    addebiti.resize(std::size_t(unita.size()));
    const bool letti = leggi_unita(unita, [&](qsizetype i, const Unita& u) {
        Addebito& a = addebiti[std::size_t(i)];
        a.unita = unita[i];
        a.persone = persone_alla_data(u, data);
        if (a.persone.proprietario.isEmpty()) {
            // The message of the missing person has been shown; say which unit stopped it all.
            messaggio(QStringLiteral("Il proprietario dell'unità immobiliare %1 non risulta più registrato: "
                                     "la spesa non è stata registrata")
                          .arg(riga_unita(u).simplified()),
                      48, QStringLiteral("Errore"));
            esito.campo = CampoSpesa::Unita;
            return false;
        }
        a.quote = quota_proprietario(s.importo, voce->percentuale_proprietario, a.persone.con_inquilino());
        return true;
    });
    stato_archivi = vmx::VMX_OK;
    chiudi_pp();
    chiudi_edi();
    if (!letti) return esito;

    ArchiviRegistrazione archivi(false, false, true);
    if (!archivi.aperti()) return esito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return esito;
    QStringList chiavi;
    {
        // One lock for all the units, other workstations waiting only for the
        // commit, and each counter moved once for all of them.
        BloccoContatore blocco(QStringLiteral("mc"), posizioni_individuale.mc);
        if (!blocco.preso()) return esito;
        const int quante = int(addebiti.size());
        BloccoNumeri mc(QStringLiteral("mc"), quante, posizioni_individuale.mc,
                        BloccoProgressivo::del_chiamante);
        BloccoNumeri mca(QStringLiteral("mca"), quante, posizioni_individuale.mca);
        BloccoNumeri sd(QStringLiteral("sd"), 2 * quante, posizioni_individuale.sd);
        if (!mc.preso() || !mca.preso() || !sd.preso()) return esito;
        for (const Addebito& a : addebiti) {
            Movimento m = movimento_base(s, MOV_SPESA_INDIVIDUALE_COLLETTIVA);
            addebita(m, a, *voce);
            Numeri n;
            n.movimento = mc.prossima_chiave();
            n.cassa = mca.prossima_chiave();
            n.proprietario = sd.prossima_chiave();
            n.inquilino = sd.prossima_chiave();
            if (!scrivi_movimento(s, m, &a, posizioni_individuale, s.descrizione, n)) return esito;
            chiavi << n.movimento;
        }
    }
    if (!azione.concludi()) return esito;
    esito.registrata = true;
    esito.movimenti = chiavi;
    return esito;
}
