#pragma once
// The layer above the tables (see tabelle_prova.h) for the expense
// registrations: individual items split between owner and tenant, suppliers,
// bank accounts and the cash balance; the year in euro, or in lire. Suppliers and
// bank accounts are written straight into their files until their own
// subsystems register them.

#include <QString>
#include <vector>

#include "tabelle_prova.h"

struct FornitoreProva {
    QString codice;
    QString nominativo;
};
struct ContoProva {
    QString codice;
    QString descrizione;
    double saldo = 0;
};
struct VoceIndividualeProva {
    QString descrizione;
    double proprietario = 100; // the owner's per cent, the tenant the rest
};

struct DatiSpeseProva {
    DatiTabelleProva tabelle;
    bool euro = true; // false: the year is kept in lire
    // Besides the tables layer's "Acqua fredda" (100 % to the owner).
    std::vector<VoceIndividualeProva> voci_individuali = {{"Riparazioni", 50}, {"Consumi inquilino", 0}};
    std::vector<FornitoreProva> fornitori = {{"00201", "IDRAULICA SRL"}, {"00202", "EDILIZIA BETA"}};
    std::vector<ContoProva> conti = {{"00301", "Banca del Borgo", 1000}};
    double saldo_cassa = 500;
};

// The layer on a supercondominium of the buildings given (units each).
DatiSpeseProva spese_supercondominio(const std::vector<int>& unita);

class SpeseProva : public TabelleProva {
public:
    explicit SpeseProva(const DatiSpeseProva& dati = {});

    void fornitore(const QString& codice, const QString& nominativo) const;
    void conto(const QString& codice, const QString& descrizione, double saldo) const;
    void imposta_saldo_cassa(double saldo) const;
    // An item of supercondominium scope (building scope is the tables layer's default).
    void voce_supercondominio(const QString& descrizione, int tabella) const;

    double saldo_cassa() const;
    double saldo_conto(const QString& codice) const;

    // Reading back the current year's records.
    Movimento movimento(const QString& chiave) const;
    ScadenzaFornitore scadenza_fornitore(const QString& chiave) const;
    MovimentoCassa movimento_cassa(const QString& chiave) const;
    MovimentoConto movimento_conto(const QString& chiave) const;
    // The keys of one of the current year's files ("mc", "sd" …), in key order.
    QStringList chiavi(const QString& file) const;
};

// The layer as a GoogleTest fixture: `spese` is made before each test.
class SpeseTest : public ::testing::Test {
protected:
    explicit SpeseTest(const DatiSpeseProva& dati = {}) : spese(dati) {}
    SpeseProva spese;
    UtenteDiProva& u = spese.utente;
};
