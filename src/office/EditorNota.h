#pragma once
// The agenda's note editor: rich text whose pictures are read through the
// door (porta_lettura.h) and fitted to the printed page, with the word
// processor's clipboard (appunti_documento.h): a paste says what it left
// out, a picture alone on the clipboard is pasted as one, and text typed or
// pasted beside a picture is text.

#include <QTextEdit>

class EditorNota : public QTextEdit {
    Q_OBJECT
public:
    explicit EditorNota(QWidget* padre = nullptr);

    // The note's pictures from `inizio` to `fine` fitted to the page the note prints on.
    void adatta_immagini_nota(int inizio = 0, int fine = -1);
    // The note shown from its beginning, the caret there in the format of
    // what stands there (a note emptied: the default format), never a
    // picture's.
    void cursore_all_inizio();

protected:
    bool canInsertFromMimeData(const QMimeData* sorgente) const override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* sorgente) override;
    void keyPressEvent(QKeyEvent* e) override;
};
