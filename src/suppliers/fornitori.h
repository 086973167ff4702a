#pragma once
// The register of suppliers of the current management (file "ff"): the
// procedures behind the windows that register, change and delete suppliers
// and that choose one. A supplier is shown by its name and addressed by its
// code, kept beside the name in every list (names may repeat). Each procedure
// opens the files it needs unless they are open, and writes through one
// atomic action.

#include <QHash>
#include <QString>
#include <QVector>

#include "records/Fornitore.h"

class QComboBox;

// A supplier as the choice lists show it: the name and the code.
struct VoceFornitore {
    QString nominativo;
    QString codice;
};
// Every supplier in name order (the name index); empty when "ff" cannot be read.
QVector<VoceFornitore> elenco_fornitori();
// Fills a choice list with the supplier names and, at the same positions, the
// hidden list `codici` (when given) with their codes; nothing chosen.
void riempi_scelta_fornitori(QComboBox* nomi, QComboBox* codici = nullptr);
// The code of the entry whose text is exactly the one shown (the hidden list
// `codici` at that position); empty when the text names no entry.
QString codice_scelto(const QComboBox* nomi, const QComboBox* codici);

// Whether a supplier other than `escluso` is registered under exactly this
// name, leading and trailing blanks removed.
bool nome_fornitore_registrato(const QString& nome, const QString& escluso = {});
// Every supplier by code, read in one pass (reports over many suppliers).
QHash<QString, Fornitore> fornitori_per_codice();
// The supplier of exactly this code; false when there is none.
bool leggi_fornitore(const QString& codice, Fornitore& fornitore);

enum class EsitoFornitore {
    Fatto,
    NomeVuoto,      // no name typed, or no supplier chosen
    GiaRegistrato,  // another supplier holds the name
    DataNonValida,  // a birth date typed in part, or no date
    NonTrovato,     // the chosen supplier is no longer in the file
    InUso,          // dues, payments, journal movements or withholding tax name it
    TestoNonValido, // a field holds a control character (told)
    Fallito,        // a data-file failure: nothing was written, the user has been told
};

// The birth date of the field "__/__/____" as stored: "" for an empty field
// or the untouched mask, the text itself for a whole valid date; false for
// anything else (a date typed in part keeps its mask characters otherwise).
bool data_nascita_da_campo(const QString& campo, QString& data);

// A new supplier under the next "conto" code (taken again while the code is
// taken), the name trimmed and checked again under the counter's lock. Of
// `dati` the shown fields are taken; the progressive amounts are 0 and the
// balance is the carried balance. `sesso` is stored as given ("" when no
// option was chosen).
EsitoFornitore registra_fornitore(const Fornitore& dati, QString* codice = nullptr);

// Rewrites the supplier of `codice` with the shown fields of `dati`, read
// again inside the action so that its progressive amounts are the current
// ones; the balance becomes carried + dare - avere. An empty `dati.sesso`
// keeps the stored sex. A name changed to another supplier's is refused.
EsitoFornitore varia_fornitore(const QString& codice, const Fornitore& dati);

// Whether a due, payment or carried balance ("sf"), a journal movement ("mc")
// or a withholding-tax registration ("mra") names the supplier; a file that
// cannot be read counts as naming it.
bool fornitore_in_uso(const QString& codice);
// Deletes a supplier that nothing names (checked again inside the action).
EsitoFornitore annulla_fornitore(const QString& codice);
