#pragma once
// The layer above the tables (see condominio_prova.h and tabelle_prova.h): the
// ordinary budget's lines of the current year, saved through the budget's own
// registration, and the ledger read back.

#include <QString>
#include <utility>
#include <vector>

#include "tabelle_prova.h"

// A budget line as typed in the registration window: description, item,
// amount and, in a supercondominium, the building ("01".."99", or empty).
struct RigaPreventivoProva {
    RigaPreventivoProva(const QString& d, const QString& v, double i, const QString& e = {})
        : descrizione(d), voce(v), importo(i), edificio(e) {}
    QString descrizione;
    QString voce;
    double importo;
    QString edificio;
};

// ------------------------------------------------------------ layer functions

// Saves the current year's budget as these lines (registra_preventivo, one
// action); a test failure when refused.
void registra_preventivo_prova(const std::vector<RigaPreventivoProva>& righe);
// Sets the current year's instalment plan through the management data
// (salva_gestione): the dates "dd/mm/yyyy" and, when given, one per cent each
// (whole numbers totalling 100).
void imposta_piano_rate_prova(const std::vector<QString>& date, const std::vector<double>& percentuali = {});
// The current year's ledger in key order.
std::vector<std::pair<QString, Scadenza>> scadenze_prova();

// ------------------------------------------------------------ the layer

struct DatiPreventivoProva {
    DatiTabelleProva tabelle;
    std::vector<RigaPreventivoProva> righe = {{"Scale e androne", "Pulizia", 1200}};
};

class PreventivoProva : public TabelleProva {
public:
    explicit PreventivoProva(const DatiPreventivoProva& dati = {});

    void righe(const std::vector<RigaPreventivoProva>& r) { registra_preventivo_prova(r); }
    std::vector<std::pair<QString, Scadenza>> scadenze() const { return scadenze_prova(); }
};
