#pragma once
// The word processor's ruler: centimetres from the page's left margin, the
// page's text width, and the tab stops of the paragraph at the caret. A click
// sets a tab stop (of the kind the button bar offers), a right click on one
// takes it away.

#include <QTextOption>
#include <QWidget>

class TestoDocumento;

class VWRuler : public QWidget {
    Q_OBJECT
public:
    explicit VWRuler(QWidget* padre = nullptr);
    void collega(TestoDocumento* testo);
    void imposta_tipo_tabulazione(QTextOption::TabType t) { tipo_ = t; }
    QTextOption::TabType tipo_tabulazione() const { return tipo_; }

    // Ruler x of a position from the left margin, in twips, and back.
    double x_di(int twip) const;
    int twip_di(double x) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    TestoDocumento* testo_ = nullptr;
    QTextOption::TabType tipo_ = QTextOption::LeftTab;
};
