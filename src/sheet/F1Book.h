#pragma once
// The spreadsheet's workbook: one sheet of cells with their formats, the
// sheet's print settings, its selection, and the table model a view shows.
//
// How a report fills a sheet (rows and columns count from 1):
//
//     F1Book& b = ...;                              // Foglio::libro() or a book of its own
//     b.imposta_testo(1, 1, "Condominio");          // text
//     b.imposta_numero(2, 3, 1234.5);               // number (double)
//     b.imposta_formula(5, 3, "Sum(C2:C4)");       // formula, without "="; false if not valid
//     b.imposta_formato({2, 3, 5, 3}, "#.##0,00"); // number format, Italian separators
//     b.imposta_grassetto({1, 1, 1, 6}, true);      // or imposta_font for every attribute
//     b.imposta_bordi({1, 1, 1, 6}, -1, -1, -1, -1, 1);  // styles: 0 none, 1 thin, 2 medium,
//                                                   //  4 dotted, 6 double; -1 unchanged
//     b.imposta_allineamento({1, 1, 1, 6}, 3);      // 2 left, 3 centred, 4 right, 7 across
//     b.imposta_larghezza_colonne(1, 1, 30 * 256);  // 1/256 of a character
//     b.adatta_colonne({1, 1, b.ultima_riga(), b.ultima_colonna()});
//     b.imposta_cella_attiva(1, 1);
//     b.seleziona(1, 1, 1, 1);
//
// Every method that takes an Intervallo works on that range; the window's
// tool bar, pop-up commands and dialogs pass the current selection.
// Units: column widths in 1/256 of the width of a digit of the default font,
// row heights in twips (1/20 point), margins in inches.

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foglio_formato.h"
#include "foglio_formula.h"

struct Intervallo {
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
    bool contiene(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
    bool operator==(const Intervallo&) const = default;
};

struct FontCella {
    QString nome;          // empty: the sheet's default font
    double dimensione = 0; // points; 0: the default size
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    bool barrato = false;
    QColor colore; // invalid: automatic (black)
    bool operator==(const FontCella&) const = default;
};

struct BordoCella {
    int stile = 0; // 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair
    QColor colore;
    bool operator==(const BordoCella&) const = default;
};

// Horizontal alignment codes.
enum : int {
    ALLINEA_GENERALE = 1,
    ALLINEA_SINISTRA = 2,
    ALLINEA_CENTRO = 3,
    ALLINEA_DESTRA = 4,
    ALLINEA_FRA_CELLE = 7
};
// Vertical alignment codes.
enum : int { ALLINEA_ALTO = 1, ALLINEA_MEZZO = 2, ALLINEA_BASSO = 3 };

struct StileCella {
    QString formato; // empty: general
    FontCella font;
    int orizzontale = ALLINEA_GENERALE;
    bool a_capo = false;
    int verticale = ALLINEA_BASSO;
    int orientamento = 0;
    int motivo = 0; // fill pattern: 0 none, 1 solid
    QColor colore_motivo, colore_fondo;
    BordoCella sinistra, destra, alto, basso;
    bool operator==(const StileCella&) const = default;
};

struct Cella {
    enum Tipo { Vuota, Testo, Numero, Formula };
    Tipo tipo = Vuota;
    QString testo; // the text, or the formula without "="
    double numero = 0;
    StileCella stile;
    bool vuota() const { return tipo == Vuota && stile == StileCella{}; }
};

// Shift modes of inserting and deleting cells.
enum : int { SPOSTA_ORIZZONTALE = 1, SPOSTA_VERTICALE = 2, RIGHE_INTERE = 3, COLONNE_INTERE = 4 };

class F1Book : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int MAX_RIGHE = 65536;
    static constexpr int MAX_COLONNE = 256;
    static constexpr int LARGHEZZA_PREDEFINITA = 2340; // about 9 digits
    static constexpr int ALTEZZA_PREDEFINITA = 255;    // 12.75 points

    explicit F1Book(QObject* parent = nullptr);

    // ---- contents
    void imposta_testo(int r, int c, const QString& testo);
    void imposta_numero(int r, int c, double valore);
    // The formula without a leading "=": false (cell unchanged) when it is not valid.
    bool imposta_formula(int r, int c, const QString& formula);
    // Reads what a user types: "=..." a formula, a number with Italian separators, else text.
    // A formula that is not valid is kept as the text typed, and the answer is false.
    bool imposta_digitato(int r, int c, const QString& testo);
    Cella::Tipo tipo(int r, int c) const;
    double numero(int r, int c) const;          // a formula's value; 0 for text and empty cells
    QString formula(int r, int c) const;        // without "="; empty when the cell holds none
    QString testo(int r, int c) const;          // as shown: numbers under their format
    QString testo_modifica(int r, int c) const; // as the user edits it
    bool errore(int r, int c) const;            // a formula that cannot be computed
    bool mostra_numero(int r, int c) const;     // a number, or a formula's value: "####" when too wide
    bool scritta(int r, int c) const;           // false when the cell was never written
    int ultima_riga() const;                    // 0 on an empty sheet
    int ultima_colonna() const;

    // ---- formats of a range
    void imposta_formato(const Intervallo& iv, const QString& formato);
    QString formato(int r, int c) const; // "general" when none
    void imposta_font(const Intervallo& iv, const FontCella& font);
    void imposta_grassetto(const Intervallo& iv, bool grassetto);
    FontCella font(int r, int c) const; // name and size filled in with the defaults
    // Styles -1 leave that side unchanged; an invalid colour leaves it unchanged
    // (a new border without a colour is black). Sides apply to every cell of the
    // range, the outline to its edge.
    void imposta_bordi(const Intervallo& iv, int contorno, int sinistra, int destra, int alto, int basso,
                       int ombra = 0, QColor c_contorno = {}, QColor c_sinistra = {}, QColor c_destra = {},
                       QColor c_alto = {}, QColor c_basso = {});
    void imposta_allineamento(const Intervallo& iv, int orizzontale, bool a_capo = false,
                              int verticale = ALLINEA_BASSO, int orientamento = 0);
    void imposta_riempimento(const Intervallo& iv, int motivo, QColor primo_piano, QColor fondo = {});
    StileCella stile(int r, int c) const;
    // The same without a copy (the default style for a cell never written);
    // valid until the next change of the sheet.
    const StileCella& stile_cella(int r, int c) const;
    // Where a cell's text sits in its box, on screen and on paper.
    Qt::Alignment allineamento(int r, int c) const;
    // How many columns a text centred across cells spans from its own: the
    // empty cells right of it with the same alignment, plus itself (1 otherwise).
    int colonne_fra_celle(int r, int c) const;
    // The columns a cell's text shows over, as spreadsheets show it: a text wider
    // than its cell (`serve`, in the unit of `larghezza(c)`) runs into the empty
    // cells beside it, right of a left-aligned text, left of a right-aligned one,
    // both ways from a centred one, up to the first cell that holds something and
    // within primo..ultimo; whatever is centred across cells covers those cells.
    // Otherwise numbers, wrapped texts and empty cells keep to their own column.
    std::pair<int, int> colonne_testo(int r, int c, double serve, const std::function<double(int)>& larghezza,
                                      int primo = 1, int ultimo = MAX_COLONNE) const;
    // The nearest cells that hold something left and right of (r, c) in its row; 0 when none.
    std::pair<int, int> vicine_scritte(int r, int c) const;

    // ---- sizes
    int larghezza_colonna(int c) const;
    void imposta_larghezza_colonne(int c1, int c2, int larghezza);
    int altezza_riga(int r) const;
    void imposta_altezza_righe(int r1, int r2, int altezza);
    // Each column of the range as wide as its widest shown text in those rows.
    void adatta_colonne(const Intervallo& iv);
    // Display measures for the unit conversions (at 100%).
    int pixel_colonna(int c) const;
    // pixel_colonna() of columns c1..c2 (c1 first), the default font measured once.
    std::vector<int> pixel_colonne(int c1, int c2) const;
    int pixel_riga(int r) const;

    // ---- selection and active cell
    void seleziona(int r1, int c1, int r2, int c2);
    void imposta_selezioni(const QVector<Intervallo>& sel); // the view's selection
    Intervallo selezione(int n = 0) const;
    const QVector<Intervallo>& selezioni() const { return selezioni_; }
    QString riferimento_selezione() const; // "A1:A5"; ranges joined by ","
    void imposta_cella_attiva(int r, int c);
    int riga_attiva() const { return riga_attiva_; }
    int colonna_attiva() const { return colonna_attiva_; }

    // ---- editing of a range
    // Sorts the rows (per_righe) on the column |chiave|, or the columns on the
    // row |chiave|; a negative key sorts descending. False when the key is
    // outside the range or 0.
    bool ordina(const Intervallo& iv, bool per_righe, int chiave);
    void cancella_tutto(); // contents and formats of the whole sheet, sizes back to default
    void cancella(const Intervallo& iv, bool anche_formati = true);
    bool inserisci_celle(const Intervallo& iv, int modo);
    bool elimina_celle(const Intervallo& iv, int modo);
    void copia(const Intervallo& iv) const; // to the clipboard
    void taglia(const Intervallo& iv);      // copy, then clear the contents
    bool incolla(int r, int c);             // the clipboard at this cell

    // ---- workbook and sheet properties
    QString titolo;
    QString nome_foglio = "Foglio1";
    QString font_predefinito = "Arial";
    double dimensione_predefinita = 10;
    int zoom = 100;
    bool griglia_visibile = true;
    bool griglia_stampata = true;
    QString intestazione = "&A";
    QString pie_pagina = "Pag. &P";
    bool orizzontale = false;
    double margine_sinistro = 0.75, margine_destro = 0.75, margine_alto = 1.0, margine_basso = 1.0;
    bool stampa_intestazioni = false; // row and column headings
    // Tells the views that properties above changed.
    void proprieta_cambiate() { emit proprietaCambiate(); }

    // Sizes set apart from the defaults: column or row -> size.
    const std::map<int, int>& larghezze() const { return larghezze_; }
    const std::map<int, int>& altezze() const { return altezze_; }
    // A written cell as iterating the sheet shows it (references valid until the next change).
    struct VistaCella {
        Cella::Tipo tipo;
        const QString& testo;
        double numero;
        const StileCella& stile;
    };
    class Celle;
    // Every cell written, in row order (for files and printing): pairs of
    // {row, column} and VistaCella.
    Celle celle() const;
    // Puts a cell as a file holds it (contents and style in one go).
    void metti_cella(int r, int c, const Cella& cella);
    // A cell of a sheet read from a file, its style given by its place in the file's list.
    struct CellaLetta {
        int riga = 0, colonna = 0;
        Cella::Tipo tipo = Cella::Vuota;
        QString testo;
        double numero = 0;
        std::uint32_t stile = 0;
    };
    // Replaces every cell with those of a file (a later one wins a place, as
    // metti_cella() one after another would leave it), each styled from
    // `stili` (a place outside it: no style), in one change: a sheet of a
    // million cells is put in place at once, not cell by cell.
    void sostituisci_celle(std::vector<CellaLetta>& celle, const std::vector<StileCella>& stili);

    // ---- table model (0-based indexes)
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    // The model shows the written rows and some more; a view asks for more as it scrolls.
    void mostra_righe(int righe) { assicura_righe(righe); }

    // Role of the borders (a QVariantList of four {stile, colore} pairs: left, top, right, bottom).
    static constexpr int RuoloBordi = Qt::UserRole + 1;

signals:
    void modificatoDallUtente(); // a cell edited through the view
    void selezioneCambiata();
    void dimensioniCambiate();
    void proprietaCambiate();

private:
    // A cell as stored: its style is an index in the table of distinct styles
    // (0 the default), so a long report keeps one copy of each style.
    struct Voce {
        QString testo;
        double numero = 0;
        std::uint32_t stile = 0;
        std::int16_t colonna = 0;
        std::uint8_t tipo = Cella::Vuota;
        bool vuota() const { return tipo == Cella::Vuota && stile == 0; }
    };
    using Riga = std::vector<Voce>; // sorted by column
    struct HashStile {
        std::size_t operator()(const StileCella& s) const;
    };
    struct Calcolo;
    friend class Celle;

    const Voce* voce(int r, int c) const;
    Voce& prendi(int r, int c);
    void pulisci(int r, int c); // drops a cell that holds nothing
    std::uint32_t indice_stile(const StileCella& s);
    QString testo_voce(int r, int c, const Voce& v) const;
    // Puts back every cell from a list of {row, column} and cell; a later one wins a place.
    void ricostruisci(std::vector<std::pair<std::pair<int, int>, Voce>>& tutte);
    // The style of each cell of the range through f(stile, r, c); |classe|(r, c)
    // tells the cells apart whose result may differ for the same starting style.
    template <class F, class K> void per_ogni_stile(const Intervallo& iv, F f, K classe);
    void cambiato(int r1, int c1, int r2, int c2);
    void cambiato_tutto();
    void assicura_righe(int r);
    // Moves cells: the map from old to new places (nullopt: dropped) rewrites the
    // cells and every formula's references.
    void sposta_celle(const std::function<std::optional<std::pair<int, int>>(int, int)>& dove,
                      const SpostaRiferimento& riferimenti);

    std::vector<Riga> righe_;                     // row r at r - 1
    std::size_t scritte_ = 0;                     // cells stored
    std::vector<StileCella> stili_{StileCella{}}; // distinct styles, the default first
    std::unordered_map<StileCella, std::uint32_t, HashStile> indici_stili_;
    std::map<int, int> larghezze_; // column -> width, where not default
    std::map<int, int> altezze_;   // row -> height, where not default
    QVector<Intervallo> selezioni_{Intervallo{}};
    int riga_attiva_ = 1, colonna_attiva_ = 1;
    int righe_mostrate_ = 200;
    int formule_ = 0; // non-zero when formulas may exist: then a change repaints every cell
};

class F1Book::Celle {
public:
    class iterator {
    public:
        using value_type = std::pair<std::pair<int, int>, VistaCella>;
        iterator(const F1Book* b, std::size_t r, std::size_t i) : b_(b), r_(r), i_(i) { salta(); }
        value_type operator*() const {
            const Voce& v = b_->righe_[r_][i_];
            return {{int(r_) + 1, int(v.colonna)},
                    VistaCella{Cella::Tipo(v.tipo), v.testo, v.numero, b_->stili_[v.stile]}};
        }
        iterator& operator++() {
            ++i_;
            salta();
            return *this;
        }
        bool operator==(const iterator& o) const { return r_ == o.r_ && i_ == o.i_; }
        bool operator!=(const iterator& o) const { return !(*this == o); }

    private:
        void salta() {
            while (r_ < b_->righe_.size() && i_ >= b_->righe_[r_].size()) {
                ++r_;
                i_ = 0;
            }
        }
        const F1Book* b_;
        std::size_t r_, i_;
    };
    explicit Celle(const F1Book* b) : b_(b) {}
    iterator begin() const { return {b_, 0, 0}; }
    iterator end() const { return {b_, b_->righe_.size(), 0}; }
    std::size_t size() const { return b_->scritte_; }

private:
    const F1Book* b_;
};

inline F1Book::Celle F1Book::celle() const {
    return Celle(this);
}
