#pragma once
// Netting the previous year's credits (kinds 7 and 8 with a credit) into the
// first two ordinary instalments of the same person, unit and role, and
// marking each credit absorbed (kind + 10).

#include <QString>
#include <functional>

// The field a refused run concerns.
enum class EsitoAssorbimento {
    Eseguito,      // the run was made (the box says what it did)
    NessunCredito, // no credit in the ledger: nothing written
    PrimaData,     // the first date is not valid or not in the management
    SecondaData,   // the second date likewise
    OrdineDate,    // the first date comes after the second
    Descrizione,   // empty
    NonConfermato, // any answer but "SI" to the question
    Fallito        // a data-file failure: nothing of the run remains, the user has been told
};

// The message a refusal of the run shows (empty where the date check shows its own).
QString rifiuto_assorbimento(EsitoAssorbimento esito);

// Checks the dates and the description, asks for confirmation, then takes
// every credit of the ledger in date order and handles it (the seven cases),
// all in one action. `messaggi` receives the lines of the "Messaggi" box, each
// ended by a line feed (emptied when the run starts; left as it was when it is
// refused before). `seconda` may be the bare mask "__/__/____": no second
// instalment. `mostra`, when given, receives the box's text once the run has
// landed, before the closing "Operazione terminata" is shown. Opens and
// closes "sd" and "pp".
EsitoAssorbimento assorbi_crediti_precedenti(const QString& prima, const QString& seconda,
                                             const QString& descrizione, QString& messaggi,
                                             const std::function<void(const QString&)>& mostra = {});
