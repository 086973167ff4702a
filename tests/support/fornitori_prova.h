#pragma once
// The suppliers layer above the treasury (see tesoreria_prova.h): suppliers
// registered through the supplier registry and their dues entered by hand,
// each through the suppliers' own procedures.

#include <QString>
#include <QStringList>

#include "tesoreria_prova.h"

// Registers a supplier (registra_fornitore) and returns its code; a test
// failure when refused.
QString registra_fornitore_prova(const QString& nome);
QString registra_fornitore_prova(const Fornitore& dati);
// Registers a manual due (registra_scadenza_fornitore) and returns its key; a
// test failure when refused. `data` as typed, inside the management.
QString scadenza_fornitore_prova(const QString& fornitore, double importo, const QString& data = "10/01/2024",
                                 const QString& descrizione = "Fattura");

struct DatiFornitoriProva {
    // The year 2024 with one bank account "Banca Alfa" and one fund "Fondo riserva".
    DatiTesoreriaProva tesoreria = [] {
        DatiTesoreriaProva d;
        d.conti = {{"Banca Alfa", 1000}};
        d.fondi = {{"Fondo riserva", 500}};
        return d;
    }();
    QStringList fornitori = {"ALFA SRL", "BETA SNC"};
};

class FornitoriProva : public TesoreriaProva {
public:
    explicit FornitoriProva(const DatiFornitoriProva& dati = {});
    // The codes of the layer's suppliers, in the order given.
    QStringList codici_fornitori;
};

// The layer as a GoogleTest fixture, for TEST_F.
class FornitoriTest : public ::testing::Test {
protected:
    explicit FornitoriTest(const DatiFornitoriProva& dati = {}) : forn(dati) {}
    FornitoriProva forn;
    UtenteDiProva& u = forn.utente;
};
