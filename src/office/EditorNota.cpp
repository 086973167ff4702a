#include "EditorNota.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>

#include "VSPrinter.h"
#include "appunti_documento.h"
#include "documento_testo.h"
#include "porta_lettura.h"

EditorNota::EditorNota(QWidget* padre) : QTextEdit(padre) {
    // A page pasted into a note may name pictures by their paths: read through the door.
    setDocument(new DocumentoProtetto(this));
}

void EditorNota::adatta_immagini_nota(int inizio, int fine) {
    // The note prints on the print component's page as a fresh one holds it.
    adatta_immagini(*document(), VSPrinter().spazio_immagini(), inizio, fine);
}

void EditorNota::cursore_all_inizio() {
    // A fresh cursor: the editor's own would keep the format it last had.
    QTextCursor c(document());
    if (formato_di_immagine(c.charFormat())) c.setCharFormat(formato_testo(c.charFormat()));
    setTextCursor(c);
    // The place the day before was scrolled to means nothing for this note.
    for (QScrollBar* barra : {horizontalScrollBar(), verticalScrollBar()})
        barra->setValue(barra->minimum());
}

bool EditorNota::canInsertFromMimeData(const QMimeData* sorgente) const {
    return appunti_incollabili(sorgente);
}

QMimeData* EditorNota::createMimeDataFromSelection() const {
    // The note's pictures go with it, to another note or a letter.
    QMimeData* m = dati_da_copiare(textCursor());
    return m ? m : QTextEdit::createMimeDataFromSelection();
}

void EditorNota::insertFromMimeData(const QMimeData* sorgente) {
    QTextCursor c = textCursor();
    if (incolla_in_documento(sorgente, c, VSPrinter().spazio_immagini())) setTextCursor(c);
}

void EditorNota::keyPressEvent(QKeyEvent* e) {
    // What is typed beside a picture is text.
    if (!textCursor().hasSelection() && formato_di_immagine(currentCharFormat()))
        setCurrentCharFormat(formato_testo(currentCharFormat()));
    modifica_entro_la_memoria([&] { QTextEdit::keyPressEvent(e); });
}
