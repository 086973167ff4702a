#pragma once
// The print component every report writes into: it keeps the document as pages
// of placed lines, and renders them with QPainter on a printer, a PDF file or
// the preview. Building a document needs fonts but no display.

#include <QFont>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QTextDocument;
class QWidget;

// One written paragraph (or a page's share of a rich text), placed on its page.
struct RigaStampa {
    QString testo;          // as written; empty for rich text
    QString carattere;      // font name
    double dimensione = 10; // font size in points
    bool grassetto = false;
    double x = 0;                         // left edge, points from the paper's left edge
    double y = 0;                         // top edge, points from the paper's top edge
    double altezza = 0;                   // points; more than one line when the paragraph wraps
    bool una_riga = false;                // never wraps: cut at the paper's right edge
    std::shared_ptr<QTextDocument> ricco; // rich text: the whole text ...
    double inizio_ricco = 0;              // ... of which this line shows `altezza` from here (points)
};

// One cell of a table, placed on its page: a label of a label sheet.
struct CellaStampa {
    QRectF rettangolo; // points from the paper's top-left corner
    QString testo;     // its lines split at carriage returns
    QFont carattere;
    int allineamento = 6; // as TabellaStampa::allineamento
    bool bordo = false;
};

struct PaginaStampa {
    std::vector<RigaStampa> righe;
    std::vector<CellaStampa> celle;
};

// A table of fixed column widths and row heights, its first cell at the given
// distances from the paper's left and top edges; lengths in twips (1440 an inch).
struct TabellaStampa {
    int colonne = 0;
    int righe = 0;
    double sinistra_twip = 0;
    double alto_twip = 0;
    double larghezza_twip = 0; // of every column
    double altezza_twip = 0;   // of every row
    // The text's place in every cell: 0 top left, 1 top centred, 2 top right,
    // 3 bottom left, 4 bottom centred, 5 bottom right, 6 middle left,
    // 7 middle centred, 8 middle right.
    int allineamento = 6;
    bool bordi = false;
    QFont carattere{"Courier New", 10};
};

class VSPrinter : public QObject {
    Q_OBJECT
public:
    enum Azione { NUOVO_DOCUMENTO = 3, NUOVA_PAGINA = 4, FINE_DOCUMENTO = 6, STAMPA_DOCUMENTO = 11 };
    static constexpr int ZOOM_MINIMO = 10;
    static constexpr int ZOOM_MASSIMO = 500;
    // Lines never come closer than this to the paper's bottom and right edges.
    static constexpr double MARGINE_BASSO_MM = 5;
    static constexpr double MARGINE_DESTRO_MM = 5;
    static constexpr double LARGHEZZA_A4_MM = 210;
    static constexpr double ALTEZZA_A4_MM = 297;

    explicit VSPrinter(QObject* padre = nullptr);
    ~VSPrinter() override;

    // Margins as texts of millimetres, "20mm" or "12.5mm"; a text that is not such a
    // length is refused (false) and the margin stays. The top margin applies from
    // the next page, the left margin from the next line.
    bool imposta_margine_alto(const QString& testo);
    bool imposta_margine_sinistro(const QString& testo);
    double margine_alto_mm() const { return margine_alto_; }
    double margine_sinistro_mm() const { return margine_sinistro_; }
    // 0 portrait, 1 landscape; applies from the next document (or to the
    // current one while nothing is written in it).
    void imposta_orientamento(int orientamento);
    int orientamento() const { return orientamento_; }
    // The paper: width and height in millimetres of the sheet held upright
    // (A4, the default, is 210 × 297), turned by the landscape orientation.
    // Applies as the orientation does; preview and print break the same pages
    // on it. A size not above 0 or above 5000 mm is refused (false) and the
    // paper stays.
    bool imposta_carta(double larghezza_mm, double altezza_mm);
    void imposta_carta_a4() { imposta_carta(LARGHEZZA_A4_MM, ALTEZZA_A4_MM); }
    QSizeF carta_mm() const { return carta_; }
    // On: an ended document stays here for the preview. Off: ending it prints it.
    void imposta_anteprima(bool attiva) { anteprima_ = attiva; }
    bool anteprima() const { return anteprima_; }

    // Actions 3, 4, 6 and 11; false for an unknown code or a print that failed.
    bool azione(int codice);
    void inizia_documento();
    void nuova_pagina();
    // Ends the document; without preview mode it goes to the current printer
    // (false, with a message to the user, when that failed).
    bool fine_documento();
    // Prints the whole document on the current printer; the user is told of a failure.
    bool stampa_documento();

    void imposta_carattere(const QString& nome) { carattere_ = nome; }
    void imposta_dimensione(double punti);
    void imposta_grassetto(bool attivo) { grassetto_ = attivo; }
    QString carattere() const { return carattere_; }
    double dimensione() const { return dimensione_; }
    bool grassetto() const { return grassetto_; }

    // One paragraph in the current font (an empty text gives an empty line); a
    // paragraph wider than the page wraps, and a full page continues on a new one.
    void scrivi(const QString& testo);
    // One line in the current font that never wraps, as a printer prints a
    // row of a pre-printed form: what passes the paper's right edge is cut
    // off (the characters that start beyond it are left out); a full page
    // continues on a new one.
    void scrivi_una_riga(const QString& testo);
    // One sheet of a table on the current page: the texts fill its cells row by
    // row from the top, each row left to right; cells without a text stay
    // empty. Refused (false, nothing written) without rows or columns, with an
    // alignment outside 0 to 8 or with more texts than cells.
    bool scrivi_tabella(const TabellaStampa& tabella, const QStringList& testi);
    // A block of rich text (Qt's HTML subset) with its own fonts, colours and
    // alignment, every paragraph's own, between margins of the left margin's
    // width on either side, and ending each page the top margin's height
    // above the paper's edge; a picture larger than a page is printed fitted
    // to it (spazio_immagini), its proportions kept.
    void scrivi_testo_ricco(const QString& html);
    // The same of a rich-text document, its pictures with it.
    void scrivi_testo_ricco(const QTextDocument& testo);
    // The room a picture of rich text has on a page of the current document:
    // the rich text's width by the height it has on a page, as rich
    // text takes a picture's size (pixels at 96 dpi).
    QSizeF spazio_immagini() const;
    // The width in points of a text in the current font, measured as lines are
    // laid out, and the width a line has on the current page.
    double larghezza_testo(const QString& testo) const;
    double larghezza_riga() const;
    // How many lines of the current font a page of the current document holds.
    int righe_per_pagina() const;

    const std::vector<PaginaStampa>& pagine() const { return pagine_; }
    int numero_pagine() const { return static_cast<int>(pagine_.size()); }
    bool documento_aperto() const { return aperto_; }

    // The preview's page (from 1, kept within the document) and zoom (per cent,
    // ZOOM_MINIMO to ZOOM_MASSIMO; a value outside is refused with false).
    int pagina_mostrata() const { return pagina_mostrata_; }
    void imposta_pagina_mostrata(int pagina);
    int zoom() const { return zoom_; }
    bool imposta_zoom(int per_cento);

    // The printer dialog on the current printer; true when the user confirmed,
    // and the chosen printer is then the one the document prints on.
    bool dialogo_stampante(QWidget* padre);

    // The paper of the current document as it lies (orientation applied), in points.
    QSizeF formato_pagina() const;
    // Draws a page (from 1) with the painter's origin on the paper's top-left
    // corner, on a device of the given resolution.
    void disegna_pagina(QPainter& pittore, int pagina, double dpi) const;
    // Renders the whole document; false when the printer could not be opened.
    bool stampa(QPrinter& stampante) const;
    bool esporta_pdf(const QString& percorso) const;
    // The file the last print wrote, when it went to a PDF file (the user has
    // been told its name, and it was opened with the desktop's viewer).
    QString ultimo_file() const { return ultimo_file_; }

signals:
    void zoom_cambiato(int zoom);
    void pagina_nuova();
    void documento_finito();
    void pagina_mostrata_cambiata(int pagina);

private:
    void apri_pagina();
    // A line in the current font at the left margin, a document opened for it.
    RigaStampa nuova_riga();
    void impagina_testo_ricco(std::shared_ptr<QTextDocument> doc, const RigaStampa& base);
    // Places a line of known height under the last one, on a new page when it does not fit.
    void metti_riga(RigaStampa&& r);
    // What a page has left below the last line, and holds below its top
    // margin, down to `basso_mm` above the paper's edge; points.
    double spazio_restante(double basso_mm = MARGINE_BASSO_MM) const;
    double altezza_pagina(double basso_mm = MARGINE_BASSO_MM) const;
    // Rich text stops as far above the paper's bottom edge as the top margin
    // lies below its top, mm.
    double margine_basso_ricco() const;
    double larghezza_testo_ricco() const; // points
    QPrinter& stampante_corrente();

    double margine_alto_ = 10;
    double margine_sinistro_ = 10;
    bool documento_vuoto() const;

    int orientamento_ = 0;
    int orientamento_documento_ = 0;
    QSizeF carta_{LARGHEZZA_A4_MM, ALTEZZA_A4_MM};
    QSizeF carta_documento_{LARGHEZZA_A4_MM, ALTEZZA_A4_MM};
    bool anteprima_ = false;
    QString carattere_ = "Courier New";
    double dimensione_ = 10;
    bool grassetto_ = false;

    std::vector<PaginaStampa> pagine_;
    bool aperto_ = false;
    double y_ = 0; // where the next line goes on the last page, points

    int pagina_mostrata_ = 1;
    int zoom_ = 100;

    std::unique_ptr<QPrinter> stampante_;
    bool pdf_automatico_ = false; // the PDF printer's own file, renewed at every print
    QString ultimo_file_;
};
