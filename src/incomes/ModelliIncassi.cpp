/*
 * Describes two grids to ModelloRighe: the headings, the position of the amount column and one
 * function per column that turns a record into its text. Headings and functions are matched by
 * position, so a column added or moved in one list must change in the other too. The amount column
 * has two functions, one for the formatted text and one for the plain number.
 */
#include "ModelliIncassi.h"

#include "date.h"

namespace modelli_incassi_cpp {

// The building goes last so that the other columns keep their places in both forms; the 2 passed
// by the constructor is "Importo" counted from 0.
QStringList intestazioni_incassi(bool supercondominio) {
    QStringList t = {"Data", "Descrizione", "Importo", "Nominativo", QString::fromUtf8("Unità"),
                     "Scala", "Piano", "Interno"};
    if (supercondominio) t << "Edificio";
    return t;
}

} // namespace modelli_incassi_cpp

// The edifice's column is there in a supercondominium only; its text is made for any row.
ModelloIncassi::ModelloIncassi(bool supercondominio, QObject* padre)
    : ModelloRighe(modelli_incassi_cpp::intestazioni_incassi(supercondominio), {2},
                   {[](const RigaIncasso& r) { return aaaammgg_in_data(r.data); },
                    [](const RigaIncasso& r) { return r.descrizione; },
                    {[](const RigaIncasso& r) { return importo_elenco(Valuta::da_double(r.importo)); },
                     [](const RigaIncasso& r) { return r.importo; }},
                    [](const RigaIncasso& r) { return r.nominativo; },
                    [](const RigaIncasso& r) { return r.unita; },
                    [](const RigaIncasso& r) { return r.scala; },
                    [](const RigaIncasso& r) { return r.piano; },
                    [](const RigaIncasso& r) { return r.interno; },
                    [](const RigaIncasso& r) { return r.edificio; }},
                   padre) {}

// The columns are the same in every kind of condominium, so the headings are a fixed list, again
// with the amount at index 2.
ModelloAccrediti::ModelloAccrediti(QObject* padre)
    : ModelloRighe({"Data", "Descrizione", "Importo", "Voce di spesa", "Tabella"}, {2},
                   {[](const RigaAccredito& r) { return aaaammgg_in_data(r.data); },
                    [](const RigaAccredito& r) { return r.descrizione; },
                    {[](const RigaAccredito& r) { return importo_elenco(Valuta::da_double(r.importo)); },
                     [](const RigaAccredito& r) { return r.importo; }},
                    [](const RigaAccredito& r) { return r.voce; },
                    [](const RigaAccredito& r) { return r.tabella; }},
                   padre) {}
