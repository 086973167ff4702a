#pragma once
// The extraordinary budgets' layer for the tests: a simple condominium of
// three units (500, 300 and 200 thousandths in "Generale"; unit 2 with a
// tenant), the items "Pulizia" (all the owner's) and "Ascensore" (70 % owner,
// 30 % tenant), and budgets written as the register writes them.

#include <gtest/gtest.h>

#include "bilanci_straordinari.h"
#include "preventivo_prova.h"
#include "unita.h"

struct RigaStraordinariaProva {
    QString voce;
    double importo;
    QString edificio = {};
};

// Writes a budget record as it stands (definitive flag and plan given).
void scrivi_bilancio_prova(const QString& nome, const std::vector<RigaStraordinariaProva>& righe,
                           std::int16_t definitivo = 0);
BilancioStraordinario leggi_bilancio_prova(const QString& nome);
bool esiste_bilancio_prova(const QString& nome);

class StraordinariTest : public ::testing::Test {
protected:
    explicit StraordinariTest(const DatiTabelleProva& d = dati_straordinari());
    static DatiTabelleProva dati_straordinari();

    Unita unita(int n) const { return p.leggi_unita(chiave_unita("01", n)); }
    std::vector<std::pair<double, double>> quote() const;

    TabelleProva p;
    UtenteDiProva& u = p.utente;
};
