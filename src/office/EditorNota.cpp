#include "EditorNota.h"

#include <QTextCursor>

#include "VSPrinter.h"
#include "documento_testo.h"
#include "porta_lettura.h"
#include "utente.h"

EditorNota::EditorNota(QWidget* padre) : QTextEdit(padre) {
    // A page pasted into a note may name pictures by their paths: read through the door.
    setDocument(new DocumentoProtetto(this));
}

void EditorNota::adatta_immagini_nota(int inizio, int fine) {
    // The note prints on the print component's page as a fresh one holds it.
    adatta_immagini(*document(), VSPrinter().spazio_immagini(), inizio, fine);
}

void EditorNota::insertFromMimeData(const QMimeData* sorgente) {
    QTextCursor c = textCursor();
    const int inizio = c.selectionStart();
    // One change of the text: the note is written once, with its pictures fitted.
    c.beginEditBlock();
    QTextEdit::insertFromMimeData(sorgente);
    const int fine = textCursor().position();
    if (auto* protetto = dynamic_cast<DocumentoProtetto*>(document())) protetto->carica_immagini_locali();
    adatta_immagini_nota(inizio, fine);
    c.endEditBlock();
    if (const ImmaginiMancanti mancanti = immagini_mancanti(*document(), inizio, fine); !mancanti.vuoto())
        messaggio(testo_immagini_mancanti({}, mancanti), 48, "");
}
