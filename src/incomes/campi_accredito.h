#pragma once
// What the two credit windows share: their editable choice lists, read back as
// the entry the text names (a typed text naming none is not an entry).

#include <QString>
#include <optional>

class QComboBox;

// The entry of the hidden `codici` beside the entry of `lista` its text names:
// empty when the text is empty, nullopt when it names no entry.
std::optional<QString> codice_in_elenco(const QComboBox* lista, const QComboBox* codici);
// No entry chosen and no text left in the field.
void togli_scelta(QComboBox* lista);
// The Delete key on the list clears its choice and its text.
void canc_toglie_testo(QComboBox* lista);
