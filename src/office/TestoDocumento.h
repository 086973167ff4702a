#pragma once
// The word processor's text control ("VisualWriter1"): one rich-text
// document laid out in pages of the page set-up, edited on sheets in a view
// whose zoom scales what is shown, never the fonts. What the window asks of
// it: the page in twips, zoom, 14 tab stops, clipboard, undo, colours,
// control characters, overwrite, merge fields, pictures, files, tables.

#include <QGraphicsView>
#include <QTextCursor>
#include <memory>
#include <vector>

#include "documenti.h"
#include "porta_lettura.h"

class QGraphicsScene;
class QTextDocument;
class ElementoTesto;

class TestoDocumento : public QGraphicsView {
    Q_OBJECT
public:
    explicit TestoDocumento(QWidget* padre = nullptr);
    ~TestoDocumento() override;

    DocumentoProtetto* documento() const { return doc_; }
    // Takes a document read from a file in place of the current one (which
    // ends), with the page given; its undo history starts empty.
    void sostituisci_documento(DocumentoProtetto* nuovo, const PaginaDocumento& pagina);
    // An empty document with the program's default font.
    static DocumentoProtetto* nuovo_documento(QObject* padre = nullptr);

    // The page in twips (the paper-size position is not the control's: 0).
    // A page whose text area is smaller than a picture shows the picture
    // fitted to it.
    PaginaDocumento pagina() const;
    void imposta_pagina(const PaginaDocumento& p);
    // The page's text area, inside its margins, in the document's units.
    QSizeF area_testo() const;
    int numero_pagine() const;

    int zoom() const { return zoom_; }
    void imposta_zoom(int percento);
    // The zoom and the place scrolled to, to be given back whole.
    struct Vista {
        int zoom = 100;
        int x = 0;
        int y = 0;
    };
    Vista vista() const;
    void imposta_vista(const Vista& v);

    // Tab stop n (1 to 14) of the paragraphs at the caret, in twips; 0 for none.
    int tabulazione(int n) const;
    void imposta_tabulazione(int n, int posizione, QTextOption::TabType tipo = QTextOption::LeftTab);

    // 1 cut, 2 copy, 3 paste.
    void appunti(int comando);
    void annulla();
    void ripristina();
    void imposta_colore_testo(const QColor& c);
    void imposta_colore_sfondo(const QColor& c);
    void unisci_formato(const QTextCharFormat& f);
    void imposta_allineamento(Qt::Alignment a);
    QTextCharFormat formato_corrente() const;
    void mostra_caratteri_controllo(bool mostra);
    bool caratteri_controllo() const;
    // True: typing replaces the character after the caret.
    void imposta_sovrascrittura(bool attiva) { sovrascrittura_ = attiva; }
    bool sovrascrittura() const { return sovrascrittura_; }

    // The whole text; the selection.
    QString testo() const;
    int inizio_selezione() const;
    int lunghezza_selezione() const;
    void seleziona(int inizio, int lunghezza);
    QTextCursor cursore() const;
    void imposta_cursore(const QTextCursor& c);

    // A new merge field with this text at the caret; typing then goes on as plain text.
    void inserisci_campo(const QString& testo);
    // A picture file as a character at the caret, at its own size, or fitted
    // to the page's text area when it is larger (held at the size it shows,
    // upright); false when it cannot be read (`motivo` says why when the file
    // itself was refused: a FIFO, a device, a folder, a file too large, one
    // whose points cannot be decoded; empty for bytes that are no picture).
    bool inserisci_immagine(const QString& file, QString* motivo = nullptr);
    // A file's contents at the caret, read as RTF or as plain text; false when
    // it cannot (`motivo` as above, empty for a file that is no RTF). Its
    // pictures are held at the size they show (porta_lettura.h) and fitted
    // to the page; `avanzamento` hears the per cent of them decoded;
    // `mancanti` gets the pictures it shows as marks.
    bool inserisci_file(const QString& file, bool rtf, QString* motivo = nullptr,
                        const std::function<void(int)>& avanzamento = {},
                        ImmaginiMancanti* mancanti = nullptr);
    void inserisci_tabella(int righe, int colonne);
    // Shows or hides the borders of the table at the caret.
    void bordi_tabella();
    void dai_fuoco();

    // Where the caret is: page, line of the page and column, from 1.
    int pagina_cursore() const;
    int riga_cursore() const;
    int colonna_cursore() const;
    // The text's left edge and scale on screen (for the ruler).
    double scala() const { return zoom_ / 100.0; }
    int x_margine_sinistro() const;

    // Emitted after every key and click in the text.
    void notifica_stato();

signals:
    void testo_cambiato();
    void menu_richiesto();
    void stato_cambiato();

protected:
    void drawBackground(QPainter* p, const QRectF& r) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class ElementoTesto;
    void collega_documento();
    void aggiorna_scena();
    // The pictures from `inizio` to `fine` fitted to the page's text area.
    void adatta_alla_pagina(int inizio = 0, int fine = -1);
    void appunti_taglia_copia(int comando);
    void copia_selezione();
    void incolla();
    std::vector<int> tabulazioni() const;

    QGraphicsScene* scena_;
    ElementoTesto* elemento_;
    DocumentoProtetto* doc_ = nullptr;
    int zoom_ = 100;
    bool sovrascrittura_ = false;
};

// Draws page `indice` (from 0) of a paginated document into `destinazione`,
// scaled to fill it: a white sheet with the page's text.
void disegna_pagina_testo(QPainter& p, QTextDocument& doc, int indice, const QRectF& destinazione);
