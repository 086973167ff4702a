#pragma once
// The layer of the dues ledger (see condominio_prova.h), above the tables: a
// small year of ledger entries as the subsystems that make them leave them.
// Instalments are written as the budget generation writes them, payments as
// the income registration does (kind 4: the amount in `avere`, the key of the
// due in `riferimento`, `acconto` 1 for a partial payment, no reference date;
// a payment in full settles its due); the owner's takeover goes through the
// structure's own procedures. The counter "sd" ends at the last key used.
//
// The standard year (euro, 2024; units 01001 to 01003, all owned by ROSSI
// MARIO, 01002 let to BIANCHI ANNA), its keys in `k`:
//   rata_rossi_1  01001 ROSSI 31/01 instalment 300, paid in full on 05/02
//   rata_rossi_2  01001 ROSSI 30/04 instalment 300, an advance of 100 on 10/05
//   rata_rossi_3  01001 ROSSI 31/07 instalment 300
//   rata_bianchi_1, _2  01002 BIANCHI (tenant) 31/01 and 30/04 instalments 120
//   manuale       01003 ROSSI 15/03 manual due 80,50 "Spese legali"
//   saldo_rossi   01001 ROSSI 01/01 previous-year debt 150 (kind 7)
//   credito_bianchi 01002 BIANCHI 01/01 previous-year credit 40 (kind 8)
//   assorbito     01003 ROSSI 01/01 a credit of 60 already absorbed (kind 17)
//   rata_verdi_1, _2  01003 31/07 and 31/10 instalments 200 of ROSSI, handed
//                 over to VERDI LUCA (role 3) by his takeover of 01/07
//   pagamento_1, acconto_2  the two payments above

#include <QString>

#include "tabelle_prova.h"

struct DatiScadenzarioProva {
    DatiTabelleProva tabelle;
    // Off: persons, units, tables and items only, the ledger empty.
    bool scadenze = true;
};

class ScadenzarioProva : public TabelleProva {
public:
    explicit ScadenzarioProva(const DatiScadenzarioProva& dati = {});

    // A due, charge or credit as its subsystem writes it (reference date =
    // date, "yyyymmdd"); the new key.
    QString scadenza(const QString& unita, const QString& persona, const QString& data, std::int16_t tipo,
                     std::int16_t ruolo, double dare, double avere = 0, const QString& descrizione = {});
    // A payment of the due with that key by its person (or by `persona`):
    // kind 4, `acconto` 1 when partial; a payment in full settles the due.
    QString pagamento(const QString& chiave_dovuta, double importo, const QString& data, bool acconto,
                      const QString& persona = {});

    QString rossi, bianchi, verdi;
    struct Chiavi {
        QString rata_rossi_1, rata_rossi_2, rata_rossi_3, rata_bianchi_1, rata_bianchi_2, manuale,
            saldo_rossi, credito_bianchi, assorbito, rata_verdi_1, rata_verdi_2, pagamento_1, acconto_2;
    } k;

private:
    QString nuova_chiave(const Scadenza& s);
    int ultima_ = 0;
};

// The layer as a GoogleTest fixture for TEST_F: `cond` is made before each test.
class ScadenzarioTest : public ::testing::Test {
protected:
    explicit ScadenzarioTest(const DatiScadenzarioProva& dati = {}) : cond(dati) {}
    ScadenzarioProva cond;
    UtenteDiProva& u = cond.utente;
};
