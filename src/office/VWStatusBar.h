#pragma once
// The word processor's status bar: the page, the line of the page and the
// column of the caret, in the panels "Pag.", "Riga" and "Colonna".

#include <QFrame>

class QLabel;
class TestoDocumento;

class VWStatusBar : public QFrame {
    Q_OBJECT
public:
    explicit VWStatusBar(QWidget* padre = nullptr);
    void collega(TestoDocumento* testo);
    void aggiorna();

private:
    TestoDocumento* testo_ = nullptr;
    QLabel* pagina_;
    QLabel* riga_;
    QLabel* colonna_;
};
