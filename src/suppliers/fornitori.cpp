/*
 * Reads and writes the supplier records of "ff" for the registry windows and the lists that choose
 * a supplier. A list is filled with names and codes in step, codice_scelto turns the choice into a
 * code, and that code addresses the record to read, change or delete. The three writing procedures
 * refuse bad input before opening the files, then start an atomic action, repeat inside it the
 * checks that other workstations can upset, and report Fatto only when concludi succeeds. Records
 * pass through the shared buffers rec_ff and rec_ff_w, and stato_archivi holds the last file
 * status, so it must be read before another file call.
 */
#include "fornitori.h"

#include <QComboBox>
#include <QDate>

#include "archivi.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "contatori.h"
#include "controlli_ingresso.h"
#include "finestra_struttura.h"

namespace fornitori_cpp {
// Names are compared on this many characters: two longer names that differ only from the 31st on
// count as the same name.
constexpr int larghezza_nome = 30;

// The fields the registry windows show; the rest stays as `a` holds it.
void copia_campi_mostrati(const Fornitore& da, Fornitore& a) {
    // The birth date, the sex and the balance are not copied here: both callers set them
    // afterwards, each by its own rule.
    a.nominativo = da.nominativo.trimmed();
    a.indirizzo = da.indirizzo;
    a.citta = da.citta;
    a.provincia = da.provincia;
    a.cap = da.cap;
    a.codice_fiscale = da.codice_fiscale;
    a.telefono = da.telefono;
    a.telefono2 = da.telefono2;
    a.fax = da.fax;
    a.note = da.note;
    a.saldo_precedente = da.saldo_precedente;
    a.comune_nascita = da.comune_nascita;
    a.provincia_nascita = da.provincia_nascita;
}

// Whether the open "ff" holds a supplier of exactly this name whose code is not `escluso`.
bool nome_preso(const QString& nome, const QString& escluso) {
    const QString cercato = nome.left(larghezza_nome);
    QString ci, cp;
    Fornitore f;
    // Equal names stand next to each other in the name index, so the walk starts at the first and
    // stops at a different key. It must go on past `escluso`, because a second supplier of the
    // same name may follow.
    for (auto st = VmxGetEsatto(h_ff, 1, cercato, ci, cp, f); st == vmx::VMX_OK && ci == cercato;
         st = VmxGet(h_ff, 1, 2, QString(), ci, cp, f))
        if (cp != escluso) return true;
    return false;
}

// Whether index `indice` of an open file holds exactly `codice` as a key.
bool codice_in_indice(vmx::Handle h, int indice, const QString& codice) {
    vmx::Record r;
    return VmxGetEsatto(h, indice, codice, r) == vmx::VMX_OK;
}
} // namespace fornitori_cpp

QVector<VoceFornitore> elenco_fornitori() {
    QVector<VoceFornitore> elenco;
    ArchivioAperto ff(h_ff, apri_ff, chiudi_ff);
    if (!ff.ok()) return elenco;
    QString ci, cp;
    vmx::Record r;
    // Puts the name index before its first entry, so that the first step forward lands on it.
    if (VmxBOF(h_ff, 1) != vmx::VMX_OK) return elenco;
    while (VmxGet(h_ff, 1, 2, QString(), ci, cp, r) == vmx::VMX_OK)
        elenco.push_back({ci, cp});
    // The loop ends on a status other than VMX_OK; it is reset so that the normal end of the list
    // is not taken later for an error.
    stato_archivi = vmx::VMX_OK;
    return elenco;
}

void riempi_scelta_fornitori(QComboBox* nomi, QComboBox* codici) {
    nomi->clear();
    if (codici) codici->clear();
    // Both lists are filled in the same pass and must never be sorted or changed separately:
    // codice_scelto relies on equal positions.
    for (const VoceFornitore& v : elenco_fornitori()) {
        nomi->addItem(v.nominativo);
        if (codici) codici->addItem(v.codice);
    }
    // Qt selects the first entry added to an empty list; without this a supplier would appear
    // chosen that nobody picked.
    nomi->setCurrentIndex(-1);
    if (nomi->isEditable()) nomi->setEditText(QString());
}

QString codice_scelto(const QComboBox* nomi, const QComboBox* codici) {
    const int i = voce_scelta(nomi);
    // The empty code returned here is refused further on: leggi_fornitore answers false,
    // varia_fornitore and annulla_fornitore NomeVuoto.
    if (i < 0 || !codici || i >= codici->count()) return {};
    return codici->itemText(i);
}

// An early answer for the window: it is also false when "ff" cannot be opened, and the writing
// procedures check the name again themselves.
bool nome_fornitore_registrato(const QString& nome, const QString& escluso) {
    const QString n = nome.trimmed();
    if (n.isEmpty()) return false;
    ArchivioAperto ff(h_ff, apri_ff, chiudi_ff);
    return ff.ok() && fornitori_cpp::nome_preso(n, escluso);
}

QHash<QString, Fornitore> fornitori_per_codice() {
    QHash<QString, Fornitore> tutti;
    ArchivioAperto ff(h_ff, apri_ff, chiudi_ff);
    if (!ff.ok()) return tutti;
    QString ci, cp;
    Fornitore f;
    while (VmxGet(h_ff, 0, 2, ci, ci, cp, f) == vmx::VMX_OK)
        tutti.insert(cp, f);
    stato_archivi = vmx::VMX_OK;
    return tutti;
}

bool leggi_fornitore(const QString& codice, Fornitore& fornitore) {
    if (codice.isEmpty()) return false;
    ArchivioAperto ff(h_ff, apri_ff, chiudi_ff);
    return ff.ok() && VmxGetEsatto(h_ff, 0, codice, fornitore) == vmx::VMX_OK;
}

bool data_nascita_da_campo(const QString& campo, QString& data) {
    if (campo.isEmpty() || campo == "__/__/____" || campo == "//") {
        data.clear();
        return true;
    }
    // Refuses "12/__/____" for its mask characters, "1/2/1980" for its length and "31/02/1980"
    // because there is no such day. On refusal `data` is left untouched.
    if (campo.size() != 10 || campo.contains('_') || !QDate::fromString(campo, "dd/MM/yyyy").isValid())
        return false;
    data = campo;
    return true;
}

EsitoFornitore registra_fornitore(const Fornitore& dati, QString* codice) {
    const QString nome = dati.nominativo.trimmed();
    if (nome.isEmpty()) return EsitoFornitore::NomeVuoto;
    if (!verifica_testi(dati, {"note"})) return EsitoFornitore::TestoNonValido;
    QString nascita;
    if (!data_nascita_da_campo(dati.data_nascita, nascita)) return EsitoFornitore::DataNonValida;
    ArchivioAperto ff(h_ff, apri_ff, chiudi_ff);
    if (!ff.ok()) return EsitoFornitore::Fallito;
    // The buffer is shared, so it is emptied first: fields that the window does not show must not
    // come from the record written before.
    rec_ff_w = Fornitore{};
    fornitori_cpp::copia_campi_mostrati(dati, rec_ff_w);
    rec_ff_w.data_nascita = nascita;
    // Anything other than "M" or "F" is stored as empty.
    rec_ff_w.sesso = dati.sesso == "M" || dati.sesso == "F" ? dati.sesso : QString();
    // The progressive amounts of a new supplier are 0, so the formula used in varia_fornitore
    // comes down to the carried balance.
    rec_ff_w.saldo = rec_ff_w.saldo_precedente;
    bool gia = false;
    QString chiave;
    {
        AzioneAtomica azione;
        if (!azione.iniziata()) return EsitoFornitore::Fallito;
        // Checked again under the counter's lock: another workstation may have
        // registered the name since the window checked it.
        chiave = registra_con_conto(h_ff, rec_ff_w, {1150, 1151, 1152}, &nome, &gia);
        // Tested before the key, so that a name already taken is not reported as a failure.
        // Returning without concludi gives the action up.
        if (gia) return EsitoFornitore::GiaRegistrato;
        if (chiave.isEmpty() || !azione.concludi()) return EsitoFornitore::Fallito;
    }
    // Handed over only after the action is concluded, so the caller does not get the code of a
    // supplier that was not written.
    if (codice) *codice = chiave;
    return EsitoFornitore::Fatto;
}

EsitoFornitore varia_fornitore(const QString& codice, const Fornitore& dati) {
    const QString nome = dati.nominativo.trimmed();
    if (codice.isEmpty() || nome.isEmpty()) return EsitoFornitore::NomeVuoto;
    if (!verifica_testi(dati, {"note"})) return EsitoFornitore::TestoNonValido;
    QString nascita;
    if (!data_nascita_da_campo(dati.data_nascita, nascita)) return EsitoFornitore::DataNonValida;
    ArchivioAperto ff(h_ff, apri_ff, chiudi_ff);
    if (!ff.ok()) return EsitoFornitore::Fallito;
    // Declared after `ff`, hence destroyed before it: the action ends while the file is still
    // open. The other writing procedures keep the same order.
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoFornitore::Fallito;
    // Read again by code inside the action: the progressive amounts carried
    // over are those that other workstations have left.
    if (VmxGetEsatto(h_ff, 0, codice, rec_ff) != vmx::VMX_OK) {
        if (stato_archivi == vmx::VMX_NON_TROVATO) return EsitoFornitore::NonTrovato;
        errore_archivi(5, 10, 1152);
        return EsitoFornitore::Fallito;
    }
    // A name changed only in case stays the supplier's own.
    if (nome.compare(rec_ff.nominativo.trimmed(), Qt::CaseInsensitive) != 0 &&
        fornitori_cpp::nome_preso(nome, codice))
        return EsitoFornitore::GiaRegistrato;
    // Starts from the stored record, so that what the window does not show survives the rewrite.
    // It has to come before the shown fields are copied, or it would undo them.
    copia_rec_ff();
    fornitori_cpp::copia_campi_mostrati(dati, rec_ff_w);
    rec_ff_w.data_nascita = nascita;
    // No option chosen keeps what is stored.
    if (dati.sesso == "M" || dati.sesso == "F") rec_ff_w.sesso = dati.sesso;
    // Worked out again because the carried balance may have been changed in the window: 100
    // carried, 50 dare and 80 avere give 70.
    rec_ff_w.saldo = rec_ff_w.saldo_precedente + rec_ff_w.progressivo_dare - rec_ff_w.progressivo_avere;
    VmxPut(h_ff, codice, rec_ff_w, 2);
    errore_archivi(4, 10, 1152);
    return azione.concludi() ? EsitoFornitore::Fatto : EsitoFornitore::Fallito;
}

bool fornitore_in_uso(const QString& codice) {
    // A file that cannot be read cannot show that the supplier is free.
    ArchivioAperto sf(h_sf, apri_sf, chiudi_sf);
    // One entry under the code is enough, so the search stops at the first file that names the
    // supplier and the later ones are not opened.
    if (!sf.ok() || fornitori_cpp::codice_in_indice(h_sf, 2, codice)) return true;
    ArchivioAperto mc(h_mc, apri_mc, chiudi_mc);
    if (!mc.ok() || fornitori_cpp::codice_in_indice(h_mc, 5, codice)) return true;
    ArchivioAperto mra(h_mra, apri_mra, chiudi_mra);
    return !mra.ok() || fornitori_cpp::codice_in_indice(h_mra, 2, codice);
}

EsitoFornitore annulla_fornitore(const QString& codice) {
    if (codice.isEmpty()) return EsitoFornitore::NomeVuoto;
    ArchivioAperto ff(h_ff, apri_ff, chiudi_ff);
    // The three files are opened here, ahead of the action, and stay open until it has ended.
    // Their ok() is not tested, because fornitore_in_uso treats a file that does not open as
    // naming the supplier, which gives InUso.
    ArchivioAperto sf(h_sf, apri_sf, chiudi_sf);
    ArchivioAperto mc(h_mc, apri_mc, chiudi_mc);
    ArchivioAperto mra(h_mra, apri_mra, chiudi_mra);
    if (!ff.ok()) return EsitoFornitore::Fallito;
    AzioneAtomica azione;
    if (!azione.iniziata()) return EsitoFornitore::Fallito;
    // Checked under the action's lock: a due registered meanwhile elsewhere keeps the supplier.
    if (fornitore_in_uso(codice)) return EsitoFornitore::InUso;
    Fornitore f;
    // Read before deleting, to tell a supplier already removed elsewhere from a file failure.
    if (VmxGetEsatto(h_ff, 0, codice, f) != vmx::VMX_OK)
        return stato_archivi == vmx::VMX_NON_TROVATO ? EsitoFornitore::NonTrovato : EsitoFornitore::Fallito;
    VmxDelete(h_ff, codice);
    errore_archivi(6, 10, 1153);
    return azione.concludi() ? EsitoFornitore::Fatto : EsitoFornitore::Fallito;
}
