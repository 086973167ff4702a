/*
 * Carries closing balances from one year's archives to the next and fills the lists from which
 * they are chosen. consolida_gestione opens both years' files, starts one AzioneAtomica and calls
 * the riporta functions in turn; the first that returns false stops the rest. They read the
 * current year through the global h_ handles, which must already be open, and write through the
 * handles passed to them. CorsaConsolidamento is shared by the steps: it moves the bar, remembers
 * the step in hand and refuses amounts out of range.
 */
#include "consolidamento.h"

#include <map>

#include "archivi.h"
#include "azione.h"
#include "contatori.h"
#include "contesto.h"
#include "gestioni.h"
#include "lettura.h"
#include "righe_preventivo.h"
#include "ripartizione_consuntivo.h"
#include "utente.h"

namespace consolidamento_cpp {
// Opens an archive, walks it by key 1 and turns each record into a list entry through voce. An
// archive that does not open gives an empty list, and stato_archivi is cleared so that no error is
// left for the next operation.
template <class R>
QStringList voci_elenco(void (*apri)(), void (*chiudi)(), vmx::Handle& h, const std::function<QString(const R&, const QString&)>& voce) {
    QStringList out;
    apri();
    if (h) {
        R r;
        scorri_archivio(h, 1, r, [&](const R& x, const QString& k) { out << voce(x, k); });
        chiudi();
    }
    stato_archivi = 0;
    return out;
}

// The destructor turns the hourglass off, whichever way the enclosing function is left.
struct Clessidra {
    Clessidra() { utente().clessidra(true); }
    ~Clessidra() { utente().clessidra(false); }
};

// Takes the amount by value: lire_in_euro changes its argument, and the caller's amount must stay
// as it was.
Valuta converti_se(Valuta v, bool converti) {
    if (converti) lire_in_euro(v);
    return v;
}
} // namespace consolidamento_cpp

using namespace consolidamento_cpp;

QStringList voci_fornitori_consolidamento() {
    return voci_elenco<Fornitore>(&apri_ff, &chiudi_ff, h_ff, [](const Fornitore& f, const QString& k) {
        return f.nominativo + QString(30, ' ') + k;
    });
}

QStringList voci_conti_consolidamento() {
    return voci_elenco<ContoCorrente>(&apri_cc, &chiudi_cc, h_cc, [](const ContoCorrente& c, const QString& k) {
        return c.descrizione + QString(30, ' ') + k;
    });
}

QStringList voci_fondi_consolidamento() {
    return voci_elenco<Fondo>(&apri_fon, &chiudi_fon, h_fon, [](const Fondo& f, const QString&) { return f.nome; });
}

std::optional<Gestione> gestione_successiva_consolidamento() {
    vmx::Handle h = 0;
    std::optional<Gestione> g;
    // No year follows code 99. The file is opened on a local handle, so the global handles of the
    // current year are not touched.
    if (codice_gestione.toInt() < 99 && VmxOpen(nome_file_nuova_gestione("ges"), 0, 3, h, password_archivi) == 0) {
        Gestione letta;
        if (VmxGetEsatto(h, 0, QStringLiteral("1"), letta) == vmx::VMX_OK) g = letta;
        VmxClose(h);
    }
    stato_archivi = 0;
    return g;
}

bool riporta_saldi_fornitori(const QStringList& codici, bool converti, const QString& inizio_nuova_gestione,
                             vmx::Handle h_sf_nuova, CorsaConsolidamento& corsa) {
    // One pass over the supplier dues, summed by supplier.
    std::map<QString, std::pair<Valuta, Valuta>> totali;
    // Each listed supplier starts at zero; a code not in this map is skipped during the walk.
    for (const QString& codice : codici)
        totali.try_emplace(codice);
    bool in_scala = true;
    ScadenzaFornitore letta;
    const std::int16_t st = scorri_archivio(h_sf, 0, letta, [&](const ScadenzaFornitore& s, const QString&) {
        auto it = totali.find(s.fornitore);
        // The callback cannot end the walk, so once an amount is out of range the records left are
        // passed over.
        if (it == totali.end() || !in_scala) return;
        corsa.avanza();
        corsa.passo(QStringLiteral("riporto dei saldi dei fornitori, fornitore ") + s.fornitore);
        Valuta dare, avere;
        in_scala = corsa.importo(s.dare, dare) && corsa.importo(s.avere, avere) &&
                   corsa.somma(it->second.first, dare) && corsa.somma(it->second.second, avere);
    });
    // Nothing goes through errore_archivi here: corsa keeps the step, and consolida_gestione
    // builds its message from it.
    if (!in_scala) return false;
    // VMX_NON_TROVATO is the normal end of a walk; another status means that the sums are
    // incomplete.
    if (st != vmx::VMX_NON_TROVATO) {
        stato_archivi = st;
        errore_archivi(5, 26, 8119);
        return false;
    }
    // The records are prepared before the first write because the block of numbers must be asked
    // for with their count.
    std::vector<ScadenzaFornitore> record;
    for (const QString& codice : codici) {
        const auto& [dare, avere] = totali[codice];
        corsa.passo(QStringLiteral("riporto dei saldi dei fornitori, fornitore ") + codice);
        Valuta saldo = dare;
        if (!corsa.somma(saldo, avere, true)) return false;
        saldo = converti_se(saldo, converti);
        // Tested after the conversion, so a balance that conversion brings to 0 leaves no record
        // either.
        if (saldo == Valuta()) continue;
        ScadenzaFornitore s;
        s.data = inizio_nuova_gestione;
        s.fornitore = codice;
        s.fornitore_data = codice + s.data;
        s.descrizione = QStringLiteral("Saldo precedente gestione");
        // The sign picks the side and the amount is written without it: a saldo of -200 becomes
        // avere 200 and dare 0.
        s.dare = saldo > Valuta() ? saldo.in_double() : 0;
        s.avere = saldo < Valuta() ? saldo.assoluto().in_double() : 0;
        s.tipo = SF_SALDO_PRECEDENTE;
        record.push_back(s);
    }
    BloccoNumeri numeri(QStringLiteral("sf"), int(record.size()), 1137, BloccoProgressivo::nessuno,
                        h_pr_nuova_gestione);
    if (!numeri.preso()) return false;
    for (const ScadenzaFornitore& s : record) {
        VmxPut(h_sf_nuova, numeri.prossima_chiave(), s, 1);
        errore_archivi(4, 26, 8120);
        if (stato_archivi) return false;
    }
    return true;
}

bool riporta_saldo_cassa(bool converti, vmx::Handle h_cas_nuova, CorsaConsolidamento& corsa) {
    double dare = 0, avere = 0;
    MovimentoCassa m;
    const std::int16_t st = scorri_archivio(h_mca, 1, m, [&](const MovimentoCassa& x, const QString&) {
        dare += x.dare;
        avere += x.avere;
    });
    if (st != vmx::VMX_NON_TROVATO) {
        stato_archivi = st;
        errore_archivi(5, 18, 7337);
        return false;
    }
    Cassa attuale;
    VmxGetEsatto(h_cas, 0, QStringLiteral("1"), attuale);
    corsa.passo(QStringLiteral("riporto del saldo di cassa"));
    Valuta chiusura;
    // Opening balance plus receipts minus payments: 100 + 250 - 80 carries 270. The range is
    // checked on this result, before conversion.
    if (!corsa.importo(attuale.saldo_precedente + dare - avere, chiusura)) return false;
    chiusura = converti_se(chiusura, converti);
    Cassa nuova; // a missing record "1" opens with a cash balance of 0
    // Read first so that the other fields of an existing record are written back as they were.
    VmxGetEsatto(h_cas_nuova, 0, QStringLiteral("1"), nuova);
    nuova.saldo_precedente = chiusura.in_double();
    VmxPut(h_cas_nuova, QStringLiteral("1"), nuova, 0);
    errore_archivi(4, 17, 7339);
    return stato_archivi == 0;
}

namespace consolidamento_cpp {
// An account or a fund: read the current one, read (or create) the next one, set its previous balance.
template <class R>
bool riporta_saldo(vmx::Handle h_attuale, vmx::Handle h_nuova, const QString& chiave, bool converti,
                   std::int16_t archivio, std::int16_t posizione, R (*successivo)(const R&),
                   CorsaConsolidamento& corsa) {
    R attuale;
    VmxGetEsatto(h_attuale, 0, chiave, attuale);
    // The position reported tells the failing step: for the accounts, from 7438, reading the
    // current record is 7439, reading the next year's 7440 and writing it 7441.
    errore_archivi(5, archivio, std::int16_t(posizione + 1));
    if (stato_archivi) return false;
    Valuta chiusura, saldo;
    // The closing balance is the opening one plus saldo: 1000 and -250 carry 750. Both amounts and
    // their sum must be within range.
    if (!corsa.importo(attuale.saldo_precedente, chiusura) || !corsa.importo(attuale.saldo, saldo) ||
        !corsa.somma(chiusura, saldo))
        return false;
    chiusura = converti_se(chiusura, converti);
    R nuovo;
    const std::int16_t st = VmxGetEsatto(h_nuova, 0, chiave, nuovo);
    if (st == vmx::VMX_NON_TROVATO) {
        // Opened after the next year was: copied there as the year's opening copies it.
        nuovo = successivo(attuale);
    } else if (st != vmx::VMX_OK) {
        errore_archivi(5, archivio, std::int16_t(posizione + 2));
        return false;
    }
    // Set on both paths: a record just copied from the current year also needs its own opening
    // balance.
    nuovo.saldo_precedente = chiusura.in_double();
    VmxPut(h_nuova, chiave, nuovo, 0);
    errore_archivi(4, archivio, std::int16_t(posizione + 3));
    return stato_archivi == 0;
}
} // namespace consolidamento_cpp

bool riporta_saldi_conti(const QStringList& chiavi, bool converti, vmx::Handle h_cc_nuova,
                         CorsaConsolidamento& corsa) {
    for (const QString& k : chiavi) {
        // Names the account before the work on it, so that an amount out of range can be reported
        // with the account it belongs to.
        corsa.passo(QStringLiteral("riporto dei saldi dei conti correnti, conto ") + k);
        if (!riporta_saldo<ContoCorrente>(h_cc, h_cc_nuova, k, converti, 15, 7438, &conto_successivo, corsa))
            return false;
    }
    return true;
}

bool riporta_saldi_fondi(const QStringList& nomi, bool converti, vmx::Handle h_fon_nuova, CorsaConsolidamento& corsa) {
    for (const QString& k : nomi) {
        corsa.passo(QStringLiteral("riporto dei saldi dei fondi, fondo ") + k);
        if (!riporta_saldo<Fondo>(h_fon, h_fon_nuova, k, converti, 19, 7538, &fondo_successivo, corsa))
            return false;
    }
    return true;
}

// After the files start to open there is no early return: a failure only turns a flag false, so
// the closing and the messages at the end are reached in every case.
bool consolida_gestione(const OpzioniConsolidamento& o, const AvanzamentoConsolidamento& avanzamento) {
    // Dues without a date would be found by no slip, statement or list: such a
    // plan stops the run before anything is written.
    if (o.genera_scadenze)
        if (const auto rifiuto = rifiuto_piano_saldo(o.piano)) {
            beep();
            messaggio(*rifiuto + QStringLiteral(". Il consolidamento non è stato effettuato."), 48,
                      QStringLiteral("Errore"));
            return false;
        }
    // The counters stand for the number of records to pass: 1200, 300 and 80 give a maximum of
    // 1580. A counter that cannot be read adds nothing.
    int massimo = 0;
    for (const char* c : {"mc", "sd", "sf"}) {
        Progressivo p;
        if (h_pr && VmxGetEsatto(h_pr, 0, QString::fromLatin1(c), p) == vmx::VMX_OK) massimo += p.valore;
    }
    stato_archivi = 0;
    CorsaConsolidamento corsa(avanzamento, massimo);
    corsa.porta_a(0);
    OpzioniConsuntivo oc;
    oc.subentro = o.subentro;
    // The messages of a missing table come after the action: none waits while the data is held.
    std::vector<QString> mancanti;
    oc.tabelle_mancanti = &mancanti;

    Clessidra clessidra;
    // Both years' files are opened before the action: nothing can be attached inside it.
    struct Nuovo {
        const char* base;
        vmx::Handle h = 0;
        std::int16_t posizione;
    };
    Nuovo ges{"ges", 0, 7885}, sf{"sf", 0, 1318}, cas{"cas", 0, 7338}, cc{"cc", 0, 7438}, fon{"fon", 0, 7538};
    Nuovo* nuovi[] = {&ges, &sf, &cas, &cc, &fon};
    const QString successiva = codice_gestione_successiva();
    bool aperti = apri_tutti({&apri_ges, &apri_sf, &apri_mca, &apri_cas, &apri_cc, &apri_fon});
    if (aperti && o.genera_scadenze)
        aperti = apri_tutti({&apri_edi, &apri_spe, &apri_pp, &apri_tab, &apri_ted, &apri_sd, &apri_mc});
    // The first file that fails stops the opening of the others; their handles stay 0 and are
    // skipped when closing.
    for (Nuovo* n : nuovi)
        aperti = aperti && apri_archivio(QString::fromLatin1(n->base), codice_condominio, successiva, n->h,
                                         n->posizione) == vmx::VMX_OK;
    if (aperti) {
        apri_pr_nuova_gestione();
        aperti = h_pr_nuova_gestione != 0;
    }
    if (aperti && o.genera_scadenze) {
        apri_sd_nuova_gestione();
        aperti = h_sd_nuova_gestione != 0;
    }

    bool fatto = false;
    if (aperti) {
        // Lives only in this block, so the action is over before any file is closed or any message
        // shown.
        AzioneAtomica azione;
        const bool c = o.piano.converti;
        bool ok = azione.iniziata() &&
                  riporta_saldi_fornitori(o.fornitori, c, o.piano.inizio_nuova_gestione, sf.h, corsa) &&
                  riporta_saldo_cassa(c, cas.h, corsa) && riporta_saldi_conti(o.conti, c, cc.h, corsa) &&
                  riporta_saldi_fondi(o.fondi, c, fon.h, corsa);
        if (ok && o.genera_scadenze) {
            Ripartizione r;
            // The allocation's bar goes on from where the suppliers' pass left it.
            const int base = corsa.valore();
            ok = r.carica(8900) &&
                 ripartisci_movimenti(r, oc, [&](int v, int) { corsa.porta_a(base + v); }, massimo - base);
            if (ok) {
                // Worked out once and given to both the dues and the management balance, so that
                // the two start from the same figures.
                const auto saldi = saldi_precedenti_consuntivo(r.unita(), o.subentro);
                ok = registra_unita_ripartita(r, 8900) && genera_rate_saldo(r.unita(), saldi, o.piano, corsa) &&
                     riporta_saldo_gestione(r.unita(), saldi, c, ges.h, corsa);
            }
        }
        if (ok) {
            // The mark comes last, after all the balances are carried, and the record is read
            // first so that its other fields are kept.
            Gestione g;
            VmxGetEsatto(h_ges, 0, QStringLiteral("1"), g);
            errore_archivi(5, 5, 85);
            ok = stato_archivi == 0;
            if (ok) {
                g.consolidata = 1.0;
                VmxPut(h_ges, QStringLiteral("1"), g, 0);
                errore_archivi(4, 5, 7895);
                ok = stato_archivi == 0;
            }
        }
        // concludi is called only when all the steps succeeded; without it, fatto stays false.
        fatto = ok && azione.concludi();
    }
    // The passes may end short of the maximum, since the counters are only an estimate.
    if (fatto) corsa.porta_a(massimo);

    const std::pair<vmx::Handle*, void (*)()> attuali[] = {
        {&h_ges, &chiudi_ges}, {&h_sf, &chiudi_sf},   {&h_mca, &chiudi_mca}, {&h_cas, &chiudi_cas},
        {&h_cc, &chiudi_cc},   {&h_fon, &chiudi_fon}, {&h_edi, &chiudi_edi}, {&h_spe, &chiudi_spe},
        {&h_pp, &chiudi_pp},   {&h_tab, &chiudi_tab}, {&h_ted, &chiudi_ted}, {&h_sd, &chiudi_sd},
        {&h_mc, &chiudi_mc}};
    // Without dues to generate, several of these archives were not opened by this run, so each
    // handle is tested first.
    for (const auto& [h, chiudi] : attuali)
        if (*h) chiudi();
    if (h_sd_nuova_gestione) chiudi_sd_nuova_gestione();
    if (h_pr_nuova_gestione) chiudi_pr_nuova_gestione();
    for (Nuovo* n : nuovi)
        if (n->h) VmxClose(n->h);
    stato_archivi = 0;
    avvisa_tabelle_consuntivo(mancanti);
    // This is the one failure the steps do not report themselves; the text names the step kept in
    // corsa.
    if (!corsa.fuori_scala_in().isEmpty())
        messaggio(QStringLiteral("Il consolidamento non è stato effettuato: un importo supera il limite ammesso "
                                 "(%1). Nessun dato è stato registrato.")
                      .arg(corsa.fuori_scala_in()),
                  48, QStringLiteral("Errore"));
    return fatto;
}
