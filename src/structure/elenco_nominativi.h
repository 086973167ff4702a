#pragma once
// The general list of names: over every condominium of the installation, each
// person that a unit of the condominium's latest management year names, one
// row per unit and role, sorted by name.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// Nominativo, Condominio, Unità, Scala, Piano, Interno, Edificio.
using RigaNominativo = std::array<QString, 7>;

// The latest management year of a condominium ("99" down to "01") whose file
// "ges" opens; empty when there is none. Only the years whose database is in
// the data folder are tried.
QString ultima_gestione(const QString& condominio);

// The whole list, rows with equal names in the order they were found. The
// work list gets one entry per condominium: its name, 30 blanks and its code.
QVector<RigaNominativo> elenco_nominativi(QStringList* lista_condomini = nullptr);
