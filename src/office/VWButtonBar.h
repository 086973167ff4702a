#pragma once
// The word processor's formatting buttons: font, size, bold, italic,
// underline, the four alignments and the kind of tab stop the ruler sets.
// They act on the text control they are attached to. The font and size
// boxes apply a name or a size once it is complete (Return, or a choice from
// the list), never while it is being typed, and only one the text can take.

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

    // What Return or a choice from the list does in each box: applies the
    // font or size and gives the focus to the text; one that cannot be
    // applied is refused and the box shows again what the text holds.
    void applica_carattere(const QString& nome);
    void applica_dimensione(const QString& testo);

private:
    void rifiuta(QComboBox* box, const QString& motivo);
    QToolButton* pulsante(const char* nome, const QString& testo, const QString& suggerimento,
                          bool bistabile);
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
