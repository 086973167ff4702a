#pragma once
// The person rows of a unit in the final-accounts statements, one rule for
// every statement and every pass over the rows: the owner's row, the tenant's
// row, and with the takeover option the outgoing owner's and the outgoing
// tenant's rows of a unit whose takeover of that role is registered.

#include <QString>
#include <functional>
#include <vector>

#include "records/records.h"
#include "ripartizione_tabelle.h"
#include "valuta.h"

enum class RuoloRiga { Proprietario, Inquilino, ProprietarioUscente, InquilinoUscente };

struct RigaConsuntivo {
    RuoloRiga ruolo = RuoloRiga::Proprietario;
    QString persona;            // the code whose name the row shows
    bool subentrato = false;    // a current person's row after a takeover shown as such
    QString data_subentro;      // "yyyymmdd", for the current person's mark
    Valuta saldo_precedente;
    // The stored accumulators of the row.
    double tabelle = 0, individuali = 0, pagato = 0, accrediti = 0;
    // The unit's table-expense field of the row (the detailed statement refills it per table).
    double Unita::*campo_tabelle = nullptr;

    // Previous balance + expenses − payments − credits, each amount taken as currency.
    Valuta saldo() const;
};

// The rows of a unit, in order owner, tenant, outgoing owner, outgoing tenant.
// With `salta_inquilino_vuoto` the tenant's row is left out when its code is
// empty and its previous balance and four amounts are all 0 (the summary
// statements); the detailed statement gives every unit its tenant row.
std::vector<RigaConsuntivo> righe_unita(const Unita& u, const SaldoPrecedente& s, bool subentro,
                                        bool salta_inquilino_vuoto);

// " (subentro dd/mm/yyyy)" after a current person's name, " (precedente prop.)"
// and " (precedente inq.)" after an outgoing person's: the sheets' marks.
QString suffisso_foglio(const RigaConsuntivo& r);

// A building's name in a supercondominium ("01".."99"); empty for any other code.
QString nome_edificio(const Condominio& c, const QString& edificio);

class F1Book;

// The unit blocks of a statement's sheet, one layout for the statements that
// list units with their persons: the headings under the title, and in a
// supercondominium the first building's name above them and each later
// building's name and headings before its first unit; every heading bold
// (through column `ultima_grassetto`) with a line under it (through
// `ultima_bordo`).
class BlocchiEdificiFoglio {
public:
    BlocchiEdificiFoglio(F1Book& f, const Condominio& c, bool super, int ultima_bordo, int ultima_grassetto,
                         std::function<void(int riga)> intestazioni);
    // The first headings; the row after which the first unit starts.
    int inizia();
    // Before a unit: its building's heading when it starts a new building.
    void prima_di(const Unita& u, int& riga);
    // The line under row `riga - 1`, drawn at `riga`.
    void linea(int riga) const;

private:
    F1Book& f_;
    const Condominio& condominio_;
    bool super_;
    int ultima_bordo_, ultima_grassetto_;
    std::function<void(int)> intestazioni_;
    QString edificio_;
};
