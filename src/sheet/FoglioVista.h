#pragma once
// The grid of the spreadsheet window: a table view over the workbook that
// draws the cells' formats and borders and the texts that run into empty
// neighbours, applies the zoom and the grid flag, keeps the workbook's
// selection and the view's in step, moves down after Enter as spreadsheets
// do, and reports the right click on a cell.

#include <QObject>
#include <QTableView>

class F1Book;

class QLineEdit;
// A text field of the spreadsheet's windows: keypad comma (its edit menu is the table's, menu_campi.h).
void prepara_campo_foglio(QLineEdit* campo);

class FoglioVista : public QTableView {
    Q_OBJECT
public:
    explicit FoglioVista(QWidget* parent = nullptr);
    void imposta_libro(F1Book* libro);
    F1Book* libro() const { return libro_; }
    // Column widths and row heights from the workbook, at its zoom.
    void aggiorna_dimensioni();
    // Grid lines and zoom from the workbook's properties.
    void aggiorna_proprieta();
    // Enter in a cell's editor: its typing taken and the editor closed at
    // once, then the cell dr rows below made current, so that what is typed
    // next goes to that cell however fast it comes.
    void conferma_cella(QWidget* editor, int dr);

signals:
    void menuCelle(const QPoint& globale);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dataChanged(const QModelIndex& primo, const QModelIndex& ultimo,
                     const QList<int>& ruoli = {}) override;

private:
    // Makes the cell dr rows down and dc columns right the current one, alone selected.
    void sposta_cella(int dr, int dc);
    void selezione_a_libro();
    void selezione_da_libro();

    F1Book* libro_ = nullptr;
    bool sincronizzo_ = false;
};
