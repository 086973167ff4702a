#include "persone.h"

#include "archivi.h"
#include "azione.h"
#include "contatori.h"
#include "controlli_ingresso.h"

namespace {

// The ten fields the person windows show; the rest stays as `dest` holds it.
void copia_campi_mostrati(const Persona& da, Persona& dest) {
    dest.nominativo = da.nominativo.trimmed();
    dest.indirizzo = da.indirizzo;
    dest.citta = da.citta;
    dest.provincia = da.provincia;
    dest.cap = da.cap;
    dest.codice_fiscale = da.codice_fiscale;
    dest.telefono = da.telefono;
    dest.telefono2 = da.telefono2;
    dest.fax = da.fax;
    dest.note = da.note;
}

// Exact look-up on the name index of the open "pp".
bool cerca_nome(const QString& nome, Persona& letto, QString& codice) {
    if (nome.isEmpty()) return false;
    QString ci;
    return VmxGetEsatto(h_pp, 1, nome, ci, codice, letto) == vmx::VMX_OK;
}

// Whether an index of an open file holds exactly `codice` as a key.
bool codice_in_indice(vmx::Handle h, int indice, const QString& codice) {
    vmx::Record r;
    return VmxGetEsatto(h, indice, codice, r) == vmx::VMX_OK;
}

bool unita_nomina(const Unita& u, const QString& codice) {
    if (u.proprietario == codice || u.inquilino == codice || u.nuovo_proprietario == codice ||
        u.nuovo_inquilino == codice)
        return true;
    for (int i = 1; i <= 50; ++i)
        if (u.comproprietari[i] == codice) return true;
    return false;
}
} // namespace

QVector<VocePersona> elenco_persone() {
    QVector<VocePersona> elenco;
    apri_pp();
    if (stato_archivi != vmx::VMX_OK) return elenco;
    // The list shows the index's keys: each person's record is only checked,
    // as its read would check it (one that does not match is reported and
    // passed over).
    Persona forma;
    vmx::VmxScorri(h_pp, 1, [&](const std::string& ci, const std::string& cp, const vmx::Record& letto) {
        if (records::record_valido(letto, forma))
            elenco.push_back({QString::fromStdString(ci), QString::fromStdString(cp)});
        else
            segnala_record_illeggibile(h_pp, cp);
        return true;
    });
    chiudi_pp();
    return elenco;
}

bool nominativo_registrato(const QString& nome) {
    const QString n = nome.trimmed();
    if (n.isEmpty()) return false;
    apri_pp();
    if (stato_archivi != vmx::VMX_OK) return false;
    Persona p;
    QString codice;
    const bool trovato = cerca_nome(n, p, codice);
    chiudi_pp();
    return trovato;
}

bool leggi_persona(const QString& nome, Persona& persona, QString* codice) {
    if (nome.isEmpty()) return false;
    apri_pp();
    if (stato_archivi != vmx::VMX_OK) return false;
    QString k;
    const bool trovato = cerca_nome(nome, persona, k);
    chiudi_pp();
    if (trovato && codice) *codice = k;
    return trovato;
}

EsitoPersona registra_persona(const Persona& dati, QString* codice) {
    const QString nome = dati.nominativo.trimmed();
    if (nome.isEmpty()) return EsitoPersona::NomeVuoto;
    if (!verifica_testi(dati, {"note"})) return EsitoPersona::TestoNonValido;

    apri_pp();
    if (stato_archivi != vmx::VMX_OK) return EsitoPersona::Fallito;
    rec_pp_w = Persona{};
    copia_campi_mostrati(dati, rec_pp_w);
    rec_pp_w.saldo_precedente = 0;
    rec_pp_w.riserva_1 = rec_pp_w.riserva_2 = rec_pp_w.riserva_3 = 0;

    EsitoPersona esito = EsitoPersona::Fallito;
    QString chiave;
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            // The name is checked again under the counter's lock: another
            // workstation may have registered it since the window checked.
            bool gia_registrato = false;
            chiave = registra_con_conto(h_pp, rec_pp_w, {1150, 1151, 1152}, &nome, &gia_registrato);
            if (gia_registrato)
                esito = EsitoPersona::GiaRegistrato;
            else if (!chiave.isEmpty() && azione.concludi())
                esito = EsitoPersona::Fatto;
        }
    }
    chiudi_pp();
    if (esito == EsitoPersona::Fatto && codice) *codice = chiave;
    return esito;
}

EsitoPersona varia_persona(const QString& nome_scelto, const Persona& dati) {
    const QString nome = dati.nominativo.trimmed();
    if (nome.isEmpty() || nome_scelto.isEmpty()) return EsitoPersona::NomeVuoto;
    if (!verifica_testi(dati, {"note"})) return EsitoPersona::TestoNonValido;

    apri_pp();
    if (stato_archivi != vmx::VMX_OK) return EsitoPersona::Fallito;
    EsitoPersona esito = EsitoPersona::Fallito;
    QString codice;
    if (!cerca_nome(nome_scelto, rec_pp, codice)) {
        esito = EsitoPersona::NonTrovata;
    } else {
        // A changed name must not be another person's: the lists choose by name.
        Persona altro;
        QString codice_altro;
        if (cerca_nome(nome, altro, codice_altro) && codice_altro != codice) {
            esito = EsitoPersona::GiaRegistrato;
        } else {
            copia_rec_pp();
            copia_campi_mostrati(dati, rec_pp_w);
            AzioneAtomica azione;
            if (azione.iniziata()) {
                VmxPut(h_pp, codice, rec_pp_w, 2);
                errore_archivi(4, 7, 1152);
                if (azione.concludi()) esito = EsitoPersona::Fatto;
            }
        }
    }
    chiudi_pp();
    return esito;
}

bool persona_in_uso(const QString& codice) {
    bool in_uso = false;
    apri_edi();
    if (stato_archivi == vmx::VMX_OK) {
        QString ci, cp;
        Unita u;
        while (!in_uso && VmxGet(h_edi, 0, 2, QString(), ci, cp, u) == vmx::VMX_OK)
            in_uso = unita_nomina(u, codice);
        chiudi_edi();
    } else {
        return true; // unknown: better refuse than delete a person still named
    }
    if (!in_uso) {
        apri_sd();
        if (stato_archivi != vmx::VMX_OK) return true;
        in_uso = codice_in_indice(h_sd, 2, codice);
        chiudi_sd();
    }
    if (!in_uso) {
        apri_mc();
        if (stato_archivi != vmx::VMX_OK) return true;
        in_uso = codice_in_indice(h_mc, 4, codice);
        chiudi_mc();
    }
    return in_uso;
}

EsitoPersona annulla_persona(const QString& codice) {
    if (codice.isEmpty()) return EsitoPersona::NomeVuoto;
    apri_pp();
    if (stato_archivi != vmx::VMX_OK) return EsitoPersona::Fallito;
    EsitoPersona esito = EsitoPersona::Fallito;
    {
        // The use is checked inside the action: no other workstation can name
        // the person between the check and the deletion.
        AzioneAtomica azione;
        if (azione.iniziata()) {
            if (persona_in_uso(codice)) {
                esito = EsitoPersona::InUso;
            } else {
                VmxDelete(h_pp, codice);
                if (stato_archivi == vmx::VMX_OK && azione.concludi()) esito = EsitoPersona::Fatto;
            }
        }
    }
    chiudi_pp();
    return esito;
}
