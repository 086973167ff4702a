#pragma once
// A pair of up and down arrows. As a plain spinner it only reports the presses;
// with a value it also steps its value within its bounds.

#include <QWidget>

class QToolButton;

class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget* padre = nullptr);

    int valore() const { return valore_; }
    int minimo() const { return minimo_; }
    int massimo() const { return massimo_; }
    // Kept within the bounds; valore_cambiato is sent only on a real change.
    void imposta_valore(int valore);
    void imposta_massimo(int massimo);
    void imposta_minimo(int minimo);

    QToolButton* pulsante_su() const { return su_; }
    QToolButton* pulsante_giu() const { return giu_; }

signals:
    void su();
    void giu();
    void valore_cambiato(int valore);

private:
    QToolButton* su_;
    QToolButton* giu_;
    int valore_ = 1;
    int minimo_ = 1;
    int massimo_ = 1;
};
