#pragma once
// The suppliers of the current management spread to every management year of
// every other condominium: the missing ones added under that year's own
// "conto" codes, or the existing ones' registry data rewritten. Suppliers are
// matched by their exact name, leading and trailing blanks removed.

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "records/Fornitore.h"

enum class OperazioneCopia {
    Copia,    // "&Copia dati": adds the suppliers a year lacks
    Aggiorna, // "Aggi&orna": rewrites the registry data of those it has
};

// A management year of another condominium, as the run visits it.
struct GestioneAltrui {
    QString condominio;  // "001".."999"
    QString nome;        // the condominium's name
    QString gestione;    // "01".."99"
    QString descrizione; // the year's description
};

// The record a copy adds: the source's data with the four amounts at 0, as
// the opening of a year leaves them.
Fornitore fornitore_copiato(const Fornitore& sorgente);
// The record an update writes: the other year's name and four amounts, every
// other field from the source.
Fornitore fornitore_aggiornato(const Fornitore& altro, const Fornitore& sorgente);

// The head line of a year in the log: "Condominio: " and the first 30
// characters of the name, " gestione: " and the first 20 of the description,
// each trimmed.
QString testata_gestione_copia(const GestioneAltrui& g);

// One year: its "ff" read once, every write with its counter one atomic
// action. Returns the log lines of its suppliers ("Registrato: ",
// "Aggiornato: ", or why one was skipped); a failure of the action is logged
// and nothing of it remains (`fallita`, when given, says so).
QStringList copia_fornitori_in_gestione(const QVector<Fornitore>& sorgente, const GestioneAltrui& g,
                                        OperazioneCopia operazione, bool* fallita = nullptr);

// The whole run over every other condominium (in name order) and each of its
// years (in code order). `conferma` is asked before each year (false skips
// it; none given: every year). A condominium without a year that opens is
// logged and skipped, and so is a year whose action failed (the user has
// been told why). A refusal that every year would meet ends the run, said
// once, and `interrotta`, when given, says so: one who reads only (before
// any year), a full disk (at the year that met it). Returns the log; empty
// when there is no other condominium or the current management has no
// supplier.
QString copia_fornitori(OperazioneCopia operazione,
                        const std::function<bool(const GestioneAltrui&)>& conferma = {},
                        bool* interrotta = nullptr);
