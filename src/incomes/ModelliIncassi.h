#pragma once
// The grids of the income details and of the credits list: rows of records
// under a heading line, read-only, each cell's text made when the view asks.

#include <vector>

#include "ModelliElenco.h"
#include "elenchi_incassi.h"

// "Data", "Descrizione", "Importo", "Nominativo", "Unità", "Scala", "Piano",
// "Interno", and "Edificio" in a supercondominium.
class ModelloIncassi : public ModelloRighe<RigaIncasso> {
    Q_OBJECT
public:
    explicit ModelloIncassi(bool supercondominio, QObject* padre = nullptr);
};

// "Data", "Descrizione", "Importo", "Voce di spesa", "Tabella".
class ModelloAccrediti : public ModelloRighe<RigaAccredito> {
    Q_OBJECT
public:
    explicit ModelloAccrediti(QObject* padre = nullptr);
};
