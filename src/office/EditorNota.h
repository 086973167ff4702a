#pragma once
// The agenda's note editor: rich text whose pictures are read through the
// door (porta_lettura.h) and fitted to the printed page, and whose paste (or
// drop) says what it left out, as the word processor's does.

#include <QTextEdit>

class EditorNota : public QTextEdit {
    Q_OBJECT
public:
    explicit EditorNota(QWidget* padre = nullptr);

    // The note's pictures from `inizio` to `fine` fitted to the page the note prints on.
    void adatta_immagini_nota(int inizio = 0, int fine = -1);

protected:
    void insertFromMimeData(const QMimeData* sorgente) override;
};
