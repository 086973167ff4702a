#pragma once
// The amount field every window uses: a number with a decimal comma, two
// decimals in euro and none in lire (or as many as the window fixes); the
// keypad's decimal key types a comma. A dot is a thousands separator only in
// its places ("1.250,00"); a text with a dot anywhere else ("12.50") is no
// amount: leaving the field says so and puts the focus back. Entering the
// field selects its text, so that typing replaces the amount. A keystroke the
// field cannot take beeps (a letter, a digit beyond the field's width); an
// amount pasted or dropped that is wider than the field (more digits than it
// shows, decimals where it takes none) is refused whole with the field's
// message, never cut short.

#include <QLineEdit>
#include <functional>
#include <optional>

#include "convenzioni.h"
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
    // Digits allowed before the comma of a negative amount, where the window
    // allows fewer than for a positive one (-1: as many).
    void imposta_cifre_negative(int cifre) { cifre_negative_ = cifre; }
    int cifre_negative() const { return cifre_negative_ >= 0 ? cifre_negative_ : cifre_intere_; }
    // The largest amount the field takes, where the window fixes one (a
    // share of 0 to 100, say): a keystroke that would pass it beeps.
    void imposta_massimo(Valuta massimo) { massimo_ = massimo; }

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

    // Inserts a text at the cursor as a paste does (the edit pop-up's "Incolla").
    void incolla(const QString& testo);

    // Why the field would refuse a text: a character it never takes, digits
    // beyond its width, or an amount above its maximum.
    enum class Rifiuto { Nessuno, Carattere, Larghezza, Massimo };
    Rifiuto rifiuto_del_testo(const QString& testo) const;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // Runs an event's edit and tells the user, once it is over, when the
    // field refused its text.
    void sorveglia(const std::function<void()>& modifica, bool incollato);
    void rifiuta_larghezza(int cifre);
    bool in_modifica_ = false;
    Rifiuto rifiuto_ = Rifiuto::Nessuno;
    int cifre_rifiuto_ = 0; // the digits the refused text could have had
    IngressoCampo ingresso_;
    int decimali_ = -1;
    bool negativi_ = true;
    int cifre_intere_ = 14;
    int cifre_negative_ = -1;
    std::optional<Valuta> massimo_;
};
