#pragma once
// A condominium's first year (the layer of condominio_prova.h, without units)
// with every file of the counters, ledger, journal, persons, withholding-tax
// register and treasury open in the shared handles; its cash book's record "1"
// carries a previous balance of 40, and it has one bank account ("00051") and
// one fund ("Fondo riserva").

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "archivi.h"
#include "condominio_prova.h"
#include "postazione_prova.h"

class GestioneProva : public CondominioTest {
protected:
    GestioneProva() : CondominioTest(condominio_semplice(3, false)) {}
    void SetUp() override;

    // Opens every file of the fixture into the shared handles (also in a child process).
    static void apri_tutto();
    // Runs f in another workstation that opens the files afresh; returns its exit code.
    static pid_t avvia_figlio(const std::function<int()>& f);
    static int attendi_figlio(pid_t pid) { return ::attendi_figlio(pid); }

    static std::int32_t valore(const QString& contatore, vmx::Handle h = h_pr) {
        return valore_contatore(contatore, h);
    }
    static void imposta(const QString& contatore, std::int32_t v, vmx::Handle h = h_pr) {
        imposta_contatore(contatore, v, h);
    }
    static QStringList chiavi(vmx::Handle h) { return chiavi_record(h); }
    static double saldo_cassa();
    static double saldo_conto(const QString& codice = "00051");
    static double saldo_fondo(const QString& nome = "Fondo riserva");
};
