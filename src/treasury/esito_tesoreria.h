#pragma once
// What a treasury registration, change or cancellation came to. Input refusals
// write nothing and leave the message to the window (the date and amount
// checks show their own); Fallito means a data-file failure: nothing was written and the
// user has been told.

enum class EsitoTesoreria {
    Fatto,
    NomeVuoto,        // no name typed, or nothing chosen
    GiaRegistrato,    // another account or fund holds the name
    NonTrovato,       // the chosen record is no longer in its file
    Movimentato,      // an account or fund with movements cannot be deleted
    DescrizioneVuota, // a movement without description
    NessunImporto,    // neither "Dare" nor "Avere"
    DueImporti,       // both "Dare" and "Avere"
    ImportoNegativo,  // a movement's amounts are never negative
    ImportoNonValido, // not an amount a field takes (the check told, as a date's does)
    TestoNonValido,   // a text holds a control character (the check told)
    DataRifiutata,    // the date is not valid or not in the management (already told)
    Fallito,
};
