#pragma once
// A temporary installation whose condominium 001, management 01, has the
// files of the person windows: persons, units, ledger, journal, counters
// (open in h_pr, "conto" at 50) and the management record. Helpers add
// persons, units and ledger entries straight to the files.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "archivi.h"
#include "installazione_prova.h"
#include "utente.h"

class PersoneProva : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the files of a condominium's year (without opening them).
    static void crea_gestione(const QString& condominio, const QString& gestione);
    // Writes a registry slot and, for the current condominium, rec_condo.
    static void scrivi_condominio(const QString& codice, const Condominio& c);
    static Condominio condominio_semplice(const QString& nome, int unita);

    static void aggiungi_persona(const QString& codice, const QString& nome, const QString& file = {});
    static void aggiungi_unita(const QString& chiave, const Unita& u, const QString& file = {});
    static Unita unita(const QString& descrizione, const QString& proprietario,
                       const QString& inquilino = {});
    static void aggiungi_scadenza(const QString& chiave, const Scadenza& s);

    // Reads a person straight from the file; false when missing.
    static bool persona(const QString& codice, Persona& p);
    static QStringList codici_persone();
    static std::int32_t conto();
    static void imposta_conto(std::int32_t v);

    std::unique_ptr<InstallazioneProva> inst;
    UtenteDiProva u;
};
