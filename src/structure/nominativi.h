#pragma once
// Persons of the current management (file "pp") as the windows choose them:
// by name, with the code kept apart. The file must be open in h_pp (the
// list of every person is elenco_persone(), persone.h).

#include <QString>
#include <unordered_map>

// The person a typed name stands for: the first person, in name order, whose
// name is exactly `nome`, otherwise the one whose name begins with it (the
// first of several persons bearing that one name). A text that begins
// several names stands for none of them (`piu_nomi`): picking one would be a
// guess. The code is empty when no person is found.
struct NominativoDigitato {
    QString codice;
    bool piu_nomi = false;
};
NominativoDigitato nominativo_digitato(const QString& nome);

// The name of a person by code; empty for an empty code or one not found.
// Remembers what it read, so a window that names many units reads each person once.
class NomiPersone {
public:
    QString nome(const QString& codice);
    // Every person's name in one pass, for a list that names many; a code
    // without a person then has no name without a lookup.
    void leggi_tutti();

private:
    std::unordered_map<QString, QString> letti_;
    bool tutti_ = false;
};
