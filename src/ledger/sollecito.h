#pragma once
// Reminder letters: to one person, or to every person with dues unpaid at a
// date, each with the condominium's heading, the recipient's address, twelve
// lines of text kept in the parameters, the dues with their unpaid part and
// the total.

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "records/Persona.h"
#include "valuta.h"

// At most this many due lines in a letter; the total covers them all.
constexpr int massimo_righe_sollecito = 200;

struct DovutiSollecito {
    QStringList righe; // the first 200 due lines, in date order
    int numero = 0;    // every due of the recipient
    Valuta totale;     // the unpaid parts of them all
};

// The ledger read once for a run of letters: every due (a debit, not settled,
// dated on or before the limit) by person in date order, and the credits of
// the partial payments (Scadenza.acconto 1) by person and the due they refer to.
class ScadenzarioSolleciti {
public:
    // `limite` "yyyymmdd"; `con_riferimento` appends each due's unit
    // reference to its line. Opens and closes "sd" and "edi".
    ScadenzarioSolleciti(const QString& limite, bool con_riferimento);
    // The recipient's dues: each debit less the partial payments that refer to
    // it, printed and added even when nothing or less than nothing is left.
    DovutiSollecito dovuti(const QString& persona) const;

private:
    struct Dovuto {
        QString data, descrizione, chiave, riferimento;
        Valuta dare;
    };
    QHash<QString, std::vector<Dovuto>> dovuti_;
    QHash<QString, Valuta> acconti_;
};

// The twelve lines of text and the choices of one run.
struct SceltaSollecito {
    QString data_lettera; // printed as typed
    std::array<QString, 12> testo;
    bool riferimento_unita = false;
    bool anteprima = false;
};

// The lines of one letter.
QStringList righe_lettera(const Persona& destinatario, const SceltaSollecito& scelta,
                          const DovutiSollecito& dovuti);

// One letter to the person with that code, printed even without dues.
bool stampa_sollecito(const QString& persona, const QString& limite, const SceltaSollecito& scelta);
// A letter to every person with dues, in name order, each from a new page of
// one document: one preview, or one print. Without any letter: beep and
// "Non ci sono dati da stampare". True when a letter was made.
bool stampa_solleciti_generale(const QString& limite, const SceltaSollecito& scelta);

// Stores the twelve lines in the parameter record and reads it back, so that
// the parameters in memory carry them. A line holding a control character is
// refused (told): nothing is stored.
void salva_testo_sollecito(const std::array<QString, 12>& testo);
