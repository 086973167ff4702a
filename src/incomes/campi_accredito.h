#pragma once
// What the two credit windows share: their editable choice lists, read back as
// the entry the text names (a typed text naming none is not an entry), and
// cleared as the income windows clear theirs.

#include <QString>
#include <optional>

#include "incassi_finestre.h"

class QComboBox;

// The entry of the hidden `codici` beside the entry of `lista` its text names:
// empty when the text is empty, nullopt when it names no entry.
std::optional<QString> codice_in_elenco(const QComboBox* lista, const QComboBox* codici);
