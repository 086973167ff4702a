/*
 * Points the process-wide folder and codes at a temporary installation for as long as an object
 * lives, then puts the earlier ones back. Data files are closed at both ends, so no handle
 * outlives the folder it was opened in.
 */
#include "installazione_prova.h"

#include <gtest/gtest.h>

#include "archivi.h"
#include "contesto.h"
#include "installazione.h"

void chiudi_archivi_di_prova() {
    vmx::VmxChiudiTutto();
    for (vmx::Handle* h : {&h_bp,  &h_bs,    &h_cas,
                           &h_cc,  &h_condo, &h_edi,
                           &h_ff,  &h_fon,   &h_ges,
                           &h_gg,  &h_mc,    &h_mca,
                           &h_mcc, &h_mfo,   &h_modulo,
                           &h_mra, &h_param, &h_param2,
                           &h_pp,  &h_pr,    &h_pr_nuova_gestione,
                           &h_sd,  &h_sd2,   &h_sd_nuova_gestione,
                           &h_sf,  &h_sf2,   &h_sf_altra_gestione,
                           &h_spe, &h_tab,   &h_tab2,
                           &h_ted})
        *h = 0;
    stato_archivi = 0;
}

InstallazioneProva::InstallazioneProva(bool primo_condominio)
    : cartella_prima_(cartella_dati), condominio_prima_(codice_condominio), gestione_prima_(codice_gestione) {
    chiudi_archivi_di_prova();
    inizializza_archivi();
    // The context is left unchanged here and valida() stays false; the failure recorded does not
    // stop the test by itself.
    if (!dir_.isValid()) {
        ADD_FAILURE() << "cartella temporanea non creata";
        return;
    }
    cartella_ = dir_.path() + "/";
    QString errore;
    valida_ = crea_installazione(cartella_, &errore, primo_condominio);
    if (!valida_) ADD_FAILURE() << "installazione non creata: " << errore.toStdString();
    // Set even when the creation failed, so valida() must be checked before relying on the files.
    cartella_dati = cartella_;
    codice_condominio = "001";
    codice_gestione = "01";
}

InstallazioneProva::~InstallazioneProva() {
    // Files are closed first: dir_ removes the folder after this body ends.
    chiudi_archivi_di_prova();
    cartella_dati = cartella_prima_;
    codice_condominio = condominio_prima_;
    codice_gestione = gestione_prima_;
}
