#pragma once
// The amount field every window uses: a number with a decimal comma, two
// decimals in euro and none in lire (or as many as the window fixes); the
// keypad's decimal key types a comma. A dot is a thousands separator only in
// its places ("1.250,00"); a text with a dot anywhere else ("12.50") is no
// amount: leaving the field says so and puts the focus back. Entering the
// field selects its text, so that typing replaces the amount.

#include <QLineEdit>

#include "ingresso_campo.h"

#include "valuta.h"

class campo_importo : public QLineEdit {
    Q_OBJECT
public:
    explicit campo_importo(QWidget* parent = nullptr);

    // Decimals allowed: -1 (the default) follows the current management.
    void imposta_decimali(int decimali) { decimali_ = decimali; }
    int decimali() const;
    void imposta_negativi(bool ammessi) { negativi_ = ammessi; }
    bool negativi() const { return negativi_; }
    // Digits allowed before the comma (14 unless the window fixes fewer).
    void imposta_cifre_intere(int cifre) { cifre_intere_ = cifre; }
    int cifre_intere() const { return cifre_intere_; }

    // The amount typed; blank is 0, and so is a text that is no amount
    // (valido() false), which is never read as some other amount.
    Valuta valore() const;
    // True when the text is an amount (blank included).
    bool valido() const;
    // What leaving the field does: a text that is no amount is refused with a
    // message and the focus comes back here; an amount is shown as one, with
    // thousands grouped and the field's decimals. True when the amount passed.
    bool verifica();
    double valore_double() const { return valore().in_double(); }
    // Shows an amount with thousands grouped and the field's decimals.
    void imposta_valore(Valuta v);
    void imposta_valore(double v) { imposta_valore(Valuta::da_double(v)); }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    IngressoCampo ingresso_;
    int decimali_ = -1;
    bool negativi_ = true;
    int cifre_intere_ = 14;
};

// Makes the numeric keypad's decimal key type a comma everywhere in a
// data-entry window, fields added later included.
void applica_virgola_tastierino(QWidget* finestra);
