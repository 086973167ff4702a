#pragma once
// A small year of final accounts: a condominium whose units, tables, items,
// journal movements and previous-year balances are written as the tests say,
// with the persons ROSSI MARIO (00051), BIANCHI ANNA (00052), VERDI LUCA
// (00053) and NERI PAOLO (00054) registered.

#include <QString>
#include <vector>

#include "ripartizione_consuntivo.h"
#include "tabelle_prova.h"

namespace consuntivo_prova {

inline constexpr const char* ROSSI = "00051";
inline constexpr const char* BIANCHI = "00052";
inline constexpr const char* VERDI = "00053";
inline constexpr const char* NERI = "00054";

// A condominium without units (they are written by the test) on the calendar year given.
DatiTabelleProva dati(int anno = 2024, int unita = 3);
DatiTabelleProva dati_super(const std::vector<int>& unita, int anno = 2024);

class ConsuntivoProva : public TabelleProva {
public:
    explicit ConsuntivoProva(const DatiTabelleProva& d = dati());

    // Unit u of a building, owned by `proprietario` with `inquilino`, its value in tables 1 and 3.
    Unita unita_base(const QString& edificio, const QString& proprietario, const QString& inquilino = {},
                     double valore = 0) const;
    void unita(const QString& chiave, const Unita& u) const { scrivi_unita(chiave, u); }
    // An item of the condominium: owner `proprietario` per cent, tenant the rest.
    void voce(const QString& descrizione, int tabella, double proprietario = 100,
              std::int16_t ambito = AMBITO_EDIFICIO, std::int16_t criterio = SUBENTRO_PRO_RATA) const;
    // A journal movement under the next key "00000001" …, which it returns.
    QString movimento(std::int16_t tipo, const QString& voce, double dare, double avere,
                      const QString& unita = {}, const QString& persona = {}, std::int16_t lato = 0,
                      const QString& data = {}, const QString& edificio = "01");
    // A previous-year balance (kind 7 or 8, 17, 18 …) of a unit and person.
    void saldo(const QString& unita, const QString& persona, std::int16_t tipo, double dare, double avere = 0);

    // The run, as the statement window makes it; the units as written after it.
    std::optional<DatiConsuntivo> esegui(bool subentro = true);
    const Unita& u(const DatiConsuntivo& d, const QString& chiave) const;

private:
    int movimenti_ = 0;
};

} // namespace consuntivo_prova
