#pragma once
// The word processor's formatting buttons: font, size, bold, italic,
// underline, the four alignments and the kind of tab stop the ruler sets.
// They act on the text control they are attached to.

#include <QWidget>

class QComboBox;
class QFontComboBox;
class QToolButton;
class TestoDocumento;
class VWRuler;

class VWButtonBar : public QWidget {
    Q_OBJECT
public:
    explicit VWButtonBar(QWidget* padre = nullptr);
    void collega(TestoDocumento* testo, VWRuler* righello);
    void aggiorna();

private:
    QToolButton* pulsante(const char* nome, const QString& testo, const QString& suggerimento, bool bistabile);
    TestoDocumento* testo_ = nullptr;
    VWRuler* righello_ = nullptr;
    QFontComboBox* carattere_;
    QComboBox* dimensione_;
    QToolButton* grassetto_;
    QToolButton* corsivo_;
    QToolButton* sottolineato_;
    QToolButton* sinistra_;
    QToolButton* centro_;
    QToolButton* destra_;
    QToolButton* giustifica_;
    QToolButton* tabulazioni_;
    bool aggiornando_ = false;
};
