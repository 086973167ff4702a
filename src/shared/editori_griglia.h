#pragma once
// How the cells of every grid of every window open for typing, what they
// take, and how Tab runs through them. One filter of the application does it
// all; a window only makes its grid (a table view whose edit triggers are not
// NoEditTriggers takes typing) and, through its delegate, says what a cell
// takes (DelegatoGriglia::digitazione).
//
// Keys open a cell's editor only as its column allows (aperture_cella): by
// the program's convention a typed character starts the edit with it, F2
// opens it, and Tab from a cell being typed in goes on typing in the next
// one; Return opens nothing. Where a grid's columns differ, the one table of
// the grids in editori_griglia.cpp says so; a key that opens nothing there
// does nothing (no search of the grid for the letter). The mouse opens the
// cells as the grid's double click does.
//
// A cell's editor takes only what typing there could put in: a character
// the cell refuses beeps and is dropped, one past the cell's limit is
// dropped, and a paste or a drop (Ctrl+V, Shift+Insert, the edit menu's
// "Incolla") that holds either is refused whole with a beep, the cell
// keeping what it held.
//
// Tab in a grid moves from cell to cell, passing over the cells that take no
// typing, and past the last cell (Shift+Tab before the first) on to the next
// control, so that the buttons after a grid stay reachable; from a cell being
// typed in too, whose typing is taken first. A read-only grid is left at once.

#include <QFlags>
#include <QString>
#include <functional>

class QAbstractItemView;
class QWidget;

enum class Apertura : unsigned {
    Nessuna = 0,
    Digitazione = 1, // a typed character, or Backspace, opens the editor and goes into it
    F2 = 2,          // F2 opens the editor
    Invio = 4,       // Return opens the editor
    Tab = 8,         // Tab from a cell being typed in opens the editor of the cell it reaches
};
Q_DECLARE_FLAGS(Aperture, Apertura)
Q_DECLARE_OPERATORS_FOR_FLAGS(Aperture)

// The convention for a cell that takes typing.
inline constexpr Aperture APERTURA_CONVENZIONE = Apertura::Digitazione | Apertura::F2 | Apertura::Tab;

// What opens the editor of a cell of column `colonna` (the model's) of
// `griglia`: the table's row for its window's grid, otherwise the convention.
Aperture aperture_cella(const QAbstractItemView* griglia, int colonna);
// Whether the grid's window and name stand in the table.
bool griglia_in_tabella(const QAbstractItemView* griglia);
// Whether the grid's cells take typing.
bool griglia_digitabile(const QAbstractItemView* griglia);

// What typing can put into a cell: at most `limite` characters (0: no limit),
// each of them one that `carattere` lets join the rest of the text (no
// function: any printable character).
struct DigitazioneCella {
    int limite = 0;
    std::function<bool(const QString& resto, QChar c)> carattere;

    // Digits "0" to "9" alone.
    static DigitazioneCella cifre(int limite = 0);
    bool vincolata() const { return limite > 0 || bool(carattere); }
    // Whether typing could have left `testo` in the cell.
    bool ammette(const QString& testo) const;
};

// Makes the editor of a cell (a text field, or a drop-down with a text)
// take only what `regola` lets typing put in. DelegatoGriglia does it for
// the editors it makes.
void limita_editore(QWidget* editor, DigitazioneCella regola);

// Set to true on a grid that handles Tab between its cells all by itself
// (the panes of a grid split in two): it is left to do so.
inline constexpr const char* TAB_TRA_LE_CELLE = "tabTraLeCelle";
// Tab (Shift+Tab) from a grid to the control after (before) it, whatever
// the grid does with Tab between its cells.
void tab_fuori_dalla_griglia(QAbstractItemView* griglia, bool avanti);
// The grids of a window being shown: a read-only one lets Tab on at once, an
// editable one past its last cell that can hold the focus.
void tab_oltre_le_griglie(QWidget* finestra);
