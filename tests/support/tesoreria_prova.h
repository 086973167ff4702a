#pragma once
// The treasury layer above the condominium (see condominio_prova.h): bank
// accounts, funds and the cash carried in, made through the treasury's own
// procedures, and receipts and payments posted as the expense, income and
// supplier registrations post them (registra_cassa).

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "condominio_prova.h"
#include "valuta.h"

// ------------------------------------------------------------ layer functions

// Registers a bank account (registra_conto) and returns its code; a test
// failure when refused.
QString registra_conto_prova(const QString& nome, double saldo_precedente = 0);
// Registers a fund (registra_nuovo_fondo); a test failure when refused.
void registra_fondo_prova(const QString& nome, double saldo_precedente = 0);
// Sets the cash carried in (varia_saldo_cassa).
void saldo_cassa_prova(double saldo_precedente);
// A receipt (dare) or payment (avere) posted to the cash book and, with
// `conto`, to that account, under the next "mca" and "mcc" numbers in one
// action; the cash movement's key.
QString posta_cassa_prova(const QString& data, const QString& descrizione, double dare, double avere,
                          const QString& conto = {});

// For the cash ("cassa"), each bank account ("conto <code>") and each fund
// ("fondo <name>") of the current year: its running balance less the net of
// its movements, 0 where they agree. Whatever a procedure refuses leaves these
// as they were: a balance keeps equalling its movements.
std::map<QString, Valuta> scarti_dei_saldi();

// ------------------------------------------------------------ the layer

struct ContoTesoreriaProva {
    QString nome;
    double saldo_precedente = 0;
};
struct FondoTesoreriaProva {
    QString nome;
    double saldo_precedente = 0;
};

struct DatiTesoreriaProva {
    // The year 2024 of a condominium of one building; no persons or units.
    DatiCondominioProva condominio = condominio_semplice(3, false);
    // A year kept in lire, as years before the euro were (a new year is in euro).
    bool lire = false;
    double saldo_cassa_precedente = 0;
    std::vector<ContoTesoreriaProva> conti;
    std::vector<FondoTesoreriaProva> fondi;
};

class TesoreriaProva : public CondominioProva {
public:
    explicit TesoreriaProva(const DatiTesoreriaProva& dati = {});
    // The codes of the layer's accounts, in the order given.
    QStringList codici_conti;
};

// The layer's data of a year in lire.
DatiTesoreriaProva tesoreria_in_lire();

// The layer as a GoogleTest fixture, for TEST_F.
class TesoreriaTest : public ::testing::Test {
protected:
    explicit TesoreriaTest(const DatiTesoreriaProva& dati = {}) : tes(dati) {}
    TesoreriaProva tes;
    UtenteDiProva& u = tes.utente;
};
