#pragma once
// The merge of a person's data into a document's merge fields: a field whose
// whole text is one of the nine placeholders takes the person's value. Only
// the first 500 fields count; fields above them are neither merged nor
// restored.

#include <QString>
#include <optional>
#include <vector>

#include "records/Persona.h"

class QTextDocument;

constexpr int MAX_CAMPI_UNIONE = 500;

// The placeholders in the order of the "Inserisci campo" menu.
const std::vector<QString>& segnaposti_unione();
// The person's value for a field's text, when the text is a placeholder
// exactly (same capitals, no extra characters).
std::optional<QString> valore_segnaposto(const QString& testo, const Persona& p);

// What a temporary merge changed: the texts the merged fields held, by field
// number (1-based), to be written back.
struct CampiSalvati {
    std::vector<std::pair<int, QString>> testi;
};

// Merges the person into the placeholders of fields 1 to 500 and returns
// what to restore. Each field is compared with its text as read before any
// replacement.
CampiSalvati unisci_persona(QTextDocument& doc, const Persona& p);
// Puts the saved texts back into their fields.
void ripristina_campi(QTextDocument& doc, const CampiSalvati& salvati);
// Merges another person into a document that still holds a merge, straight
// from the previous person's values: the fields saved by that merge take this
// person's values (and `salvati` still restores the placeholders).
void riunisci_persona(QTextDocument& doc, const CampiSalvati& salvati, const Persona& p);
// The number of fields a merge considers (0 to 500).
int conta_campi_unione(const QTextDocument& doc);
