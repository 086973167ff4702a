#include "incassi.h"

#include "azione.h"
#include "cassa.h"
#include "contatori.h"
#include "controlli_ingresso.h"
#include "date.h"
#include "formato.h"
#include "riga_unita.h"
#include "utente.h"

namespace incassi_cpp {

const char* const GIA_PAGATA = "La scadenza risulta già pagata";

// What a payment is asked to store, checked before anything is held (the
// message shown): a valid date, as the income windows take any; for an
// advance an amount above zero that the field takes; a registered account.
bool incasso_ammesso(const Incasso& in) {
    if (in.tipo == MOV_INCASSO_ACCONTO) {
        if (!(in.importo > 0) || importo_nullo(in.importo)) {
            beep();
            messaggio(QStringLiteral("Non è stato inserito l'importo"), 48, QString());
            return false;
        }
        if (!verifica_importo(in.importo)) return false;
    }
    QString data = in.data;
    if (!data_valida(data) || !verifica_testo(in.descrizione)) return false;
    return in.conto.isEmpty() || verifica_conto(in.conto);
}

// The writes of one payment inside the running action. False with `esito`
// set when the entry is refused or a write failed (the action then cancelled).
bool scrivi_incasso(const Incasso& in, RisultatoIncasso& r) {
    const bool acconto = in.tipo == MOV_INCASSO_ACCONTO;
    // Read again under the action's write lock: what the lookup saw may have
    // been paid or deleted since by another workstation.
    if (VmxGetEsatto(h_sd, 0, in.chiave, rec_sd) != vmx::VMX_OK) {
        // A due that is there but cannot be read has been reported (and the
        // action cancelled): it is no missing due.
        if (stato_archivi == vmx::VMX_NON_TROVATO) {
            stato_archivi = vmx::VMX_OK;
            r.esito = EsitoIncasso::NonTrovata;
        } else {
            errore_archivi(5, 14, 8201);
        }
        return false;
    }
    const Scadenza dovuta = rec_sd;
    r.dovuta = dovuta;
    if (!scadenza_incassabile(dovuta)) {
        // An entry these windows do not pay (a credit, an absorbed balance) is
        // met as the lookup meets it: like a reference that names nothing.
        r.esito = dovuta.saldata == 1 ? EsitoIncasso::GiaPagata : EsitoIncasso::NonTrovata;
        return false;
    }
    r.esito = EsitoIncasso::Fallito;
    r.importo = acconto ? in.importo : dovuta.dare;
    const QString data = data_in_aaaammgg(in.data);

    if (!acconto) {
        copia_rec_sd();
        rec_sd_w.saldata = 1;
        if (VmxPut(h_sd, in.chiave, rec_sd_w, 2) != vmx::VMX_OK) {
            errore_archivi(4, 14, 8201);
            return false;
        }
    }

    r.pagamento = prossimo_numero(QStringLiteral("sd"), 8109);
    if (r.pagamento.isEmpty()) return false;
    rec_sd_w = Scadenza{};
    rec_sd_w.data = data;
    rec_sd_w.persona = dovuta.persona;
    rec_sd_w.persona_data = dovuta.persona + data;
    rec_sd_w.unita = dovuta.unita;
    rec_sd_w.unita_data = dovuta.unita + data;
    rec_sd_w.descrizione = acconto ? in.descrizione : dovuta.descrizione;
    rec_sd_w.tipo = TIPO_PAGAMENTO;
    rec_sd_w.ruolo = dovuta.ruolo;
    rec_sd_w.avere = r.importo;
    rec_sd_w.data_pagamento = data;
    rec_sd_w.saldata = 1;
    rec_sd_w.riferimento = in.chiave;
    rec_sd_w.acconto = acconto ? 1.0 : 0.0;
    r.pagamento = inserisci_con_riprova(h_sd, 14, r.pagamento, rec_sd_w, QStringLiteral("sd"), 8120);
    if (r.pagamento.isEmpty()) return false;

    r.cassa = prossimo_numero(QStringLiteral("mca"), 8105);
    if (r.cassa.isEmpty()) return false;
    if (!in.conto.isEmpty()) {
        r.banca = prossimo_numero(QStringLiteral("mcc"), 8008);
        if (r.banca.isEmpty()) return false;
    }
    r.movimento = prossimo_numero(QStringLiteral("mc"), 8101);
    if (r.movimento.isEmpty()) return false;

    Movimento m;
    m.data = data;
    m.voce_data = data;
    m.persona = dovuta.persona;
    m.unita = dovuta.unita;
    m.descrizione = in.descrizione;
    m.tipo = acconto ? MOV_INCASSO_ACCONTO : MOV_INCASSO;
    m.lato = dovuta.ruolo;
    m.dare = r.importo;
    m.scadenza = r.pagamento;
    m.movimento_conto = r.banca;
    m.movimento_cassa = r.cassa;
    rec_mc_w = m;
    r.movimento = inserisci_con_riprova(h_mc, 27, r.movimento, rec_mc_w, QStringLiteral("mc"), 8112);
    if (r.movimento.isEmpty()) return false;

    const auto chiavi = registra_cassa(in.data, in.descrizione, r.importo, 0, in.conto, r.cassa, r.banca);
    if (!chiavi) return false;
    // A movement that had to move past a taken key must not leave the journal
    // naming another registration's record.
    if (chiavi->cassa != r.cassa || chiavi->conto != r.banca) {
        r.cassa = chiavi->cassa;
        r.banca = chiavi->conto;
        m.movimento_cassa = r.cassa;
        m.movimento_conto = r.banca;
        rec_mc_w = m;
        if (VmxPut(h_mc, r.movimento, rec_mc_w, 2) != vmx::VMX_OK) {
            errore_archivi(4, 27, 8112);
            return false;
        }
    }
    r.esito = EsitoIncasso::Registrato;
    return true;
}

} // namespace incassi_cpp

bool scadenza_incassabile(const Scadenza& s) {
    return s.tipo <= TIPO_SALDO_PREC_INQUILINO && s.saldata == 0 && s.dare != 0;
}

QString chiave_riferimento(qint64 riferimento) {
    return QStringLiteral("%1").arg(riferimento, 8, 10, QChar('0'));
}

QString importo_incasso(double importo) {
    return formatta(importo, flag_euro == VALUTA_LIRE ? QStringLiteral("###,###,###") : QStringLiteral("#,###,##0.00"));
}

Riferimento incassi::cerca_riferimento(qint64 riferimento) {
    Riferimento r;
    if (riferimento == 0) return r;
    r.chiave = chiave_riferimento(riferimento);
    {
        ArchivioAperto sd(h_sd, apri_sd, chiudi_sd);
        if (!sd.ok()) {
            r.esito = EsitoRiferimento::NonTrovato;
            return r;
        }
        const bool letta = VmxGetEsatto(h_sd, 0, r.chiave, rec_sd) == vmx::VMX_OK;
        if (!letta && stato_archivi != vmx::VMX_NON_TROVATO) {
            // Damage or a failed read, reported: no unknown reference.
            errore_archivi(5, 14, 8201);
            r.esito = EsitoRiferimento::Illeggibile;
            return r;
        }
        stato_archivi = vmx::VMX_OK;
        if (letta && rec_sd.saldata == 1) {
            beep();
            messaggio(QString::fromUtf8(incassi_cpp::GIA_PAGATA), 48, QString());
            r.esito = EsitoRiferimento::GiaPagata;
            return r;
        }
        // An entry these windows do not pay (a credit, a payment, an absorbed
        // balance) is met like an unknown reference.
        if (!letta || !scadenza_incassabile(rec_sd)) {
            beep();
            r.esito = EsitoRiferimento::NonTrovato;
            return r;
        }
        r.scadenza = rec_sd;
    }
    r.esito = EsitoRiferimento::Trovato;
    ArchivioAperto edi(h_edi, apri_edi, chiudi_edi);
    ArchivioAperto pp(h_pp, apri_pp, chiudi_pp);
    // Cleared first, so that a missing person never shows the previous one.
    rec_pp = Persona{};
    if (VmxGetEsatto(h_pp, 0, r.scadenza.persona, rec_pp) == vmx::VMX_OK) {
        r.nominativo = rec_pp.nominativo;
    } else if (stato_archivi == vmx::VMX_NON_TROVATO) {
        // A record that cannot be read has been reported as such.
        beep();
        messaggio(QString::fromUtf8("Il nominativo non risulta più registrato"), 48, QStringLiteral("Errore"));
    }
    Unita u;
    if (VmxGetEsatto(h_edi, 0, r.scadenza.unita, u) == vmx::VMX_OK) {
        r.unita = riferimento_unita(u);
        const int n = u.edificio.toInt();
        if (rec_condo.supercondominio == 1 && n >= 1 && n <= 99) r.edificio = rec_condo.nomi_edifici[std::size_t(n)];
    } else if (stato_archivi == vmx::VMX_NON_TROVATO) {
        beep();
        messaggio(QString::fromUtf8("Non è stato trovato il riferimento all'unità immobiliare"), 48, QString());
    }
    stato_archivi = vmx::VMX_OK;
    r.importo = importo_incasso(r.scadenza.dare);
    return r;
}

RisultatoIncasso registra_incasso(const Incasso& incasso, bool avvisa) {
    RisultatoIncasso r;
    if (!incassi_cpp::incasso_ammesso(incasso)) return r;
    ArchiviIncasso archivi;
    if (!archivi.aperti()) return r;
    {
        AzioneCondivisa azione;
        if (!azione.avvia()) return r;
        if (!incassi_cpp::scrivi_incasso(incasso, r)) {
            if (r.esito == EsitoIncasso::Fallito) return r;
        } else if (!azione.concludi()) {
            r = RisultatoIncasso{};
            return r;
        }
    }
    if (!avvisa) return r;
    if (r.esito == EsitoIncasso::GiaPagata) {
        beep();
        messaggio(QString::fromUtf8(incassi_cpp::GIA_PAGATA), 48, QString());
    } else if (r.esito == EsitoIncasso::NonTrovata) {
        beep();
        messaggio(QString::fromUtf8("La scadenza con riferimento %1 non è stata trovata")
                      .arg(incasso.chiave.toLongLong()),
                  48, QString());
    }
    return r;
}

QString chiave_riga_incasso(const QString& riga) {
    return riga.right(8);
}

QString intestazione_incassi(bool supercondominio, int rientro) {
    return QString(rientro, QChar(' ')) +
           QStringLiteral("Data       Descrizione                                 Importo Scala Piano Interno ") +
           (supercondominio ? QStringLiteral(" Edificio") : QString());
}

QString totale_incassi(Valuta totale) {
    return formatta(totale, flag_euro == VALUTA_LIRE ? QStringLiteral("###,###,##0") : QStringLiteral("###,##0.00"));
}

std::vector<ScadenzaIncassabile> carica_scadenze_aperte(const QString& persona) {
    std::vector<ScadenzaIncassabile> righe;
    if (persona.isEmpty()) return righe;
    ArchivioAperto sd(h_sd, apri_sd, chiudi_sd);
    ArchivioAperto edi(h_edi, apri_edi, chiudi_edi);
    if (!sd.ok() || !edi.ok()) return righe;
    const bool super = rec_condo.supercondominio == 1;
    QString ci, cp;
    Scadenza s;
    // The person's entries begin at the first index key from the code on.
    for (int op = 0; VmxGet(h_sd, 3, op, persona, ci, cp, s) == vmx::VMX_OK && s.persona == persona; op = 2) {
        if (!scadenza_incassabile(s)) continue;
        ScadenzaIncassabile a;
        a.chiave = cp;
        a.scadenza = s;
        a.importo = Valuta::da_double(s.dare);
        QString& r = a.riga;
        r = ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(s.data)) + QChar(' ') + riempi(s.descrizione, 40);
        accoda_a_destra(r, importo_incasso(s.dare), 11);
        r += QChar(' ');
        Unita u;
        if (VmxGetEsatto(h_edi, 0, s.unita, u) == vmx::VMX_OK) {
            r += riempi(u.scala, 6) + riempi(u.piano, 6) + riempi(u.interno, 8) + QChar(' ');
            const int n = u.edificio.toInt();
            if (super && n >= 1 && n <= 99) r += rec_condo.nomi_edifici[std::size_t(n)];
        } else {
            // A unit that cannot be read has been reported as such, once.
            if (stato_archivi == vmx::VMX_NON_TROVATO) {
                beep();
                messaggio(QString::fromUtf8("Non è stato trovato il riferimento all'unità immobiliare"), 48,
                          QString());
            }
            r += QString(21, QChar(' '));
        }
        r += QString(30, QChar(' ')) + cp;
        righe.push_back(std::move(a));
    }
    stato_archivi = vmx::VMX_OK;
    return righe;
}

QString descrizione_incasso_manuale(const QString& nominativo) {
    return QStringLiteral("Incasso ") + nominativo.left(30).trimmed();
}

EsitoIncassiSelezionati registra_incassi_selezionati(const QStringList& chiavi, const QString& data,
                                                     const QString& nominativo, const QString& conto) {
    EsitoIncassiSelezionati e;
    // Checked before the action: nothing may wait for the user while it holds the data.
    Incasso prova;
    prova.data = data;
    prova.conto = conto;
    if (!incassi_cpp::incasso_ammesso(prova)) return e;
    ArchiviIncasso archivi;
    if (!archivi.aperti()) return e;
    {
        AzioneAtomica azione;
        if (!azione.iniziata()) return e;
        for (const QString& k : chiavi) {
            Incasso in;
            in.chiave = k;
            in.data = data;
            in.descrizione = descrizione_incasso_manuale(nominativo);
            in.conto = conto;
            RisultatoIncasso r = registra_incasso(in, false);
            if (r.esito == EsitoIncasso::Fallito) return EsitoIncassiSelezionati{};
            if (r.esito == EsitoIncasso::Registrato)
                e.pagati.push_back(std::move(r));
            else
                e.saltati.push_back({k, r.esito});
        }
        if (!azione.concludi()) return EsitoIncassiSelezionati{};
    }
    e.registrati = true;
    avvisa_incassi_saltati(e.saltati);
    return e;
}

void avvisa_incassi_saltati(const std::vector<IncassoSaltato>& saltati) {
    if (saltati.empty()) return;
    QStringList nomi;
    for (const auto& s : saltati) nomi << s.chiave;
    beep();
    messaggio(QString::fromUtf8("Le scadenze seguenti risultano già pagate o non più registrate e non sono "
                                "state incassate: ") + nomi.join(QStringLiteral(", ")),
              48, QString());
}

RisultatoIncasso registra_acconto(const QString& chiave, const QString& data, double importo,
                                  const QString& descrizione, const QString& conto) {
    Incasso in;
    in.chiave = chiave;
    in.data = data;
    in.descrizione = descrizione;
    in.tipo = MOV_INCASSO_ACCONTO;
    in.importo = importo;
    in.conto = conto;
    return registra_incasso(in);
}
