#pragma once
// The clipboard of the program's rich-text editors, one way for the word
// processor and the agenda's note alike.
//
// A copy carries the program's own document (fields and pictures whole, a
// photo as its JPEG), its HTML with the pictures inside, and its plain text
// (a picture between two words a space); a picture copied alone also goes as
// "image/png" (and, for a photo, "image/jpeg", upright), as image programs
// and chats take one. A paste takes, first found first: a picture alone of
// any kind the program shows (as image viewers and screenshots copy one, or
// a browser with a page of that picture alone; one that cannot be read is
// said in one box, and nothing is pasted);
// the program's own document; a page of another program (HTML, its pictures
// read through the door); plain text. Its pictures count against the
// held at the size they show (porta_lettura.h) and fitted to the page; text never
// takes the format of a picture beside it; it is one step of the undo
// history; and what it left out, or could not take, is said once.

#include <QString>
#include <functional>

class QMimeData;
class QSizeF;
class QTextCursor;

extern const QString MIME_DOCUMENTO;

// What a copy of the cursor's selection puts on the clipboard; null without a selection.
QMimeData* dati_da_copiare(const QTextCursor& selezione);

// Whether the data hold anything a paste takes.
bool appunti_incollabili(const QMimeData* dati);

// Pastes the data at the cursor (over its selection), which ends after what
// was pasted; pictures larger than `spazio` (the page's text area, in the
// document's units) are shown fitted to it. Data larger than a document may
// hold are refused with a box, as is a paste the memory cannot hold (what it
// was doing stops there). False when nothing was pasted.
bool incolla_in_documento(const QMimeData* dati, QTextCursor& cursore, const QSizeF& spazio);

// A key typed, or a cut or copy, in an editor of documents: memory that runs
// out ends it, not the program, and is said in one box.
void modifica_entro_la_memoria(const std::function<void()>& modifica);
