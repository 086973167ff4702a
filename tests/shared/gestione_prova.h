#pragma once
// A temporary installation with condominium 001 and its management year 01:
// the counters file of a new condominium, the ledger, journal, persons,
// withholding-tax register, cash book with its record "1", one bank account
// ("00051") and one fund ("Fondo riserva"), all open in the shared handles.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>

#include "archivi.h"
#include "installazione_prova.h"
#include "utente.h"

class GestioneProva : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens every file of the fixture into the shared handles (also in a child process).
    static void apri_tutto();
    // Runs f in a child process that opens the files afresh; returns its exit code.
    static pid_t avvia_figlio(const std::function<int()>& f);
    static int attendi_figlio(pid_t pid);

    // Reads one counter straight from the file (-1 when missing).
    static std::int32_t valore(const QString& contatore, vmx::Handle h = h_pr);
    static void imposta(const QString& contatore, std::int32_t v, vmx::Handle h = h_pr);
    // Primary keys of a file in key order.
    static QStringList chiavi(vmx::Handle h);
    static double saldo_cassa();
    static double saldo_conto(const QString& codice = "00051");
    static double saldo_fondo(const QString& nome = "Fondo riserva");

    std::unique_ptr<InstallazioneProva> inst;
    UtenteDiProva u;
};
