#pragma once
// A fresh installation with its registry open, and helpers that create
// condominiums and choose them through the registry's own procedures.

#include <gtest/gtest.h>

#include "archivi.h"
#include "contatori.h"
#include "gestioni.h"
#include "installazione_prova.h"
#include "registro_condomini.h"
#include "utente.h"

inline Condominio dati_condominio(const QString& nome, int unita = 24) {
    Condominio c;
    c.descrizione = nome;
    c.indirizzo = "Via Roma 1";
    c.citta = "Milano";
    c.provincia = "MI";
    c.cap = "20100";
    imposta_edifici_semplice(c, unita);
    return c;
}

inline Gestione dati_gestione(const QString& descrizione = "Gestione 2025") {
    Gestione g;
    g.descrizione = descrizione;
    g.data_inizio = "20250101";
    g.data_fine = "20251231";
    g.numero_rate = 4;
    g.date_rate[1] = "31/01/2025";
    g.date_rate[2] = "30/04/2025";
    g.date_rate[3] = "31/07/2025";
    g.date_rate[4] = "31/10/2025";
    return g;
}

class RegistroTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(inst.valida());
        apri_condo();
        ASSERT_EQ(stato_archivi, 0);
    }

    // Creates a condominium and returns its code (empty on failure).
    QString crea(const QString& nome, const Gestione& g = dati_gestione()) {
        QString codice;
        EXPECT_EQ(crea_condominio(dati_condominio(nome), g, &codice), EsitoCreazione::Creato);
        return codice;
    }

    // Chooses a condominium and year as the choice's "OK" does up to the password.
    void scegli(const QString& condominio, const QString& gestione) {
        Gestione g;
        ASSERT_EQ(applica_scelta(condominio, gestione, g), EsitoScelta::Fatta);
        if (h_pr) scrivi_versione(h_pr);
    }

    InstallazioneProva inst;
    UtenteDiProva u;
};

// Reads one record of a data file by name; false when it cannot.
template <class R> bool leggi_da(const QString& nome, const QString& chiave, R& rec) {
    vmx::Handle h = 0;
    if (VmxOpen(nome, 0, 3, h, password_archivi) != 0) return false;
    QString ik, pk;
    const bool ok = VmxGet(h, 0, 1, chiave, ik, pk, rec) == 0;
    VmxClose(h);
    return ok;
}

// Number of records of a data file, -1 when it cannot be opened.
inline std::int64_t conta(const QString& nome) {
    vmx::Handle h = 0;
    if (VmxOpen(nome, 0, 3, h, password_archivi) != 0) return -1;
    std::int64_t n = -1;
    vmx::VmxConta(h, n);
    VmxClose(h);
    return n;
}
