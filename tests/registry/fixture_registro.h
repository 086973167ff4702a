#pragma once
// The registry's tests start from an installation with its first condominium
// ("Primo condominio", slot 001) and the registry open, and create and choose
// condominiums through the layer functions of condominio_prova.h.

#include <gtest/gtest.h>

#include "condominio_prova.h"
#include "contatori.h"
#include "creazione_condominio.h"
#include "gestioni.h"
#include "registro_condomini.h"

class RegistroTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(inst.valida());
        apri_condo();
        ASSERT_EQ(stato_archivi, 0);
    }

    // Creates a condominium of 24 units and returns its code (empty on failure).
    QString crea(const QString& nome, const Gestione& g = dati_gestione_prova()) {
        return crea_condominio_prova(dati_condominio_prova(nome, 24), g);
    }

    // Chooses a condominium and year as the choice's "OK" does up to the password.
    void scegli(const QString& condominio, const QString& gestione) {
        ASSERT_TRUE(scegli_condominio_prova(condominio, gestione));
        if (h_pr) scrivi_versione(h_pr);
    }

    InstallazioneProva inst;
    UtenteDiProva u;
};
