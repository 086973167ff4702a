#pragma once
// How big a window is. It opens at the size its form gives (never smaller
// than its layout needs), wide enough for its title and for the columns of its
// grids and lists, or at the largest part of that the space around it shows.
// A grid's columns are as wide as their widest text in the font shown, and
// stay so as the grid fills; the window widens with them. A function window's
// frame follows the window when the window sets its own size.

#include <QSize>
#include <QString>
#include <functional>

class QAbstractItemView;
class QLabel;
class QMdiSubWindow;
class QWidget;

// The size a window asks for before it is first shown, at most `massima`
// (when valid); its grids' columns are fitted first.
QSize dimensione_voluta(QWidget* finestra, QSize massima = QSize());

// Gives a function window's frame its opening size: the frame that holds the
// window at its wanted size, as wide as its title needs, within the main
// window's area (a window that sizes itself: as its contents). From then on
// the frame follows the window's own changes of size.
void dimensiona_cornice(QMdiSubWindow* sotto);

// Sizes a top-level window the same way, within its screen.
void dimensiona_dialogo(QWidget* dialogo);

// The drop-down lists of a window that hold hundreds of entries (every
// person, every unit) are sized by the characters of their longest entry, in
// their font's width of a letter, and no narrower than they could be before:
// left to size themselves, they measure every entry when the window is laid
// out and again when it is first shown, which for thousands of entries took
// longer than all the rest of the window. Called before a window is first
// laid out; lists sized so are left as they are.
void misura_scelte_lunghe(QWidget* finestra);

// The width a title bar needs to show a title whole, for a window like `w`.
int larghezza_titolo(const QWidget* w, const QString& titolo);

// The room a cell's delegate leaves either side of its text, together.
int margini_testo_cella(const QAbstractItemView* vista);

// Fits the columns of a grid to their widest text (header and cells), never
// narrower than they are, and again whenever the grid's rows change; the
// window holding it widens when its columns no longer fit.
void adatta_colonne(QAbstractItemView* vista);

// A table model of a long list that hands the fitting its cells' texts
// directly, as its DisplayRole shows them (no QVariant made and dropped for
// each of thousands of cells). Its cells have no font of their own.
class TestiCelle {
public:
    virtual ~TestiCelle() = default;
    virtual QString testo_cella(int riga, int colonna) const = 0;
    // A column of numbers all formatted one way (amounts): among rows da..a,
    // the row of its smallest number and that of its largest, whose texts are
    // the column's widest (every digit is as wide as the others in the grids'
    // fonts), so that only those two are formatted to fit it. False for a
    // column of other texts, whose every row is measured.
    virtual bool righe_estreme(int colonna, int da, int a, int& minima, int& massima) const {
        (void)colonna, (void)da, (void)a, (void)minima, (void)massima;
        return false;
    }
    // A model that keeps its texts in tables of their own, each text once:
    // hands `f` every text the column shows over rows da..a (each at least
    // once, none that no row shows), so that a long list is measured by its
    // distinct texts without reading every cell. False to have every row read.
    virtual bool testi_colonna(int colonna, int da, int a,
                               const std::function<void(const QString&)>& f) const {
        (void)colonna, (void)da, (void)a, (void)f;
        return false;
    }
};

// A window that sets every size itself (the spreadsheet): no opening size,
// no fitted columns.
void dimensioni_proprie(QWidget* finestra);

// A heading of padded words over a list of padded lines: in the list's
// fixed-pitch font, its text starting where the lines' text starts, so each
// word stands over its column.
void allinea_intestazione(QLabel* intestazione, QWidget* lista);

// A list of records to choose whose lines end with the record's key past
// their text (blanks, then the key): it shows `caratteri` characters of its
// fixed-pitch font, never scrolls sideways and is never widened for its
// lines, so the keys stay out of sight.
void mostra_righe_senza_chiave(QAbstractItemView* lista, int caratteri);
