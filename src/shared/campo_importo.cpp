#include "campo_importo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QValidator>
#include <utility>

#include "chiusura_finestra.h"
#include "formato.h"
#include "ingresso_campo.h"
#include "utente.h"

namespace {

class ValidatoreImporto : public QValidator {
public:
    explicit ValidatoreImporto(campo_importo* campo) : QValidator(campo), campo_(campo) {}
    // A keystroke is refused only where the field's rules say so (a letter, a
    // second comma, a digit beyond the field's width). A dot is never dropped,
    // since dropping it would turn "12.50" into 1.250: a dot out of its
    // thousands place leaves the text incomplete, and leaving the field
    // refuses it. Why the last text was refused is kept for the field to say.
    State validate(QString& testo, int&) const override {
        rifiuto = campo_importo::Rifiuto::Nessuno;
        const auto r = campo_->rifiuto_del_testo(testo);
        if (r == campo_importo::Rifiuto::Nessuno)
            return Valuta::da_testo(testo).has_value() ? Acceptable : Intermediate;
        rifiuto = r;
        cifre = testo.trimmed().startsWith('-') ? campo_->cifre_negative() : campo_->cifre_intere();
        return Invalid;
    }
    mutable campo_importo::Rifiuto rifiuto = campo_importo::Rifiuto::Nessuno;
    mutable int cifre = 0;

private:
    campo_importo* campo_;
};

// Thousands grouped and the field's decimals.
QString schema_importo(int decimali) {
    return decimali > 0 ? "#,##0." + QString(decimali, '0') : "#,##0";
}

} // namespace

campo_importo::campo_importo(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* validatore = new ValidatoreImporto(this);
    setValidator(validatore);
    applica_virgola_tastierino(this);
    // Every way text comes in passes the validator: a refusal inside a key,
    // paste or drop is told once that edit is over (never in the middle of
    // it); any other insert the field refuses beeps.
    connect(this, &QLineEdit::inputRejected, this, [this, validatore] {
        if (!in_modifica_) {
            beep();
            return;
        }
        if (validatore->rifiuto > rifiuto_) {
            rifiuto_ = validatore->rifiuto;
            cifre_rifiuto_ = validatore->cifre;
        }
    });
}

int campo_importo::decimali() const {
    return decimali_ >= 0 ? decimali_ : decimali_gestione();
}

campo_importo::Rifiuto campo_importo::rifiuto_del_testo(const QString& testo) const {
    QString t = testo.trimmed();
    const bool negativo = t.startsWith('-');
    if (negativo) {
        if (!negativi_) return Rifiuto::Carattere;
        t.remove(0, 1);
    }
    const int virgola = int(t.indexOf(','));
    const QString intera = virgola < 0 ? t : t.left(virgola);
    const QString decimali_testo = virgola < 0 ? QString() : t.mid(virgola + 1);
    for (QChar c : intera + decimali_testo)
        if (!(c.isDigit() && c.unicode() < 128) && c != '.') return Rifiuto::Carattere;
    // Decimals where the field takes none, or more digits than it shows.
    if (virgola >= 0 && decimali() == 0) return Rifiuto::Larghezza;
    if (QString(decimali_testo).remove('.').size() > decimali()) return Rifiuto::Larghezza;
    if (QString(intera).remove('.').size() > (negativo ? cifre_negative() : cifre_intere_))
        return Rifiuto::Larghezza;
    if (massimo_) {
        const auto v = Valuta::da_testo(testo);
        if (v && *v > *massimo_) return Rifiuto::Massimo;
    }
    return Rifiuto::Nessuno;
}

Valuta campo_importo::valore() const {
    return Valuta::da_testo(text()).value_or(Valuta());
}

bool campo_importo::valido() const {
    return Valuta::da_testo(text()).has_value();
}

void campo_importo::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (ingresso_.entrata(e)) selectAll();
}

void campo_importo::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (ingresso_.clic(e)) selectAll();
}

void campo_importo::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    ingresso_.uscita(e);
    // Switching to another program or opening a menu is not leaving the field.
    if (fuoco_da_altra_finestra(e)) return;
    // Checked once the focus has settled, so that the message box never opens
    // in the middle of a focus change.
    QTimer::singleShot(0, this, [this] {
        if (!hasFocus() && isVisible() && finestra_in_piedi(this)) verifica();
    });
}

bool campo_importo::verifica() {
    if (valido()) {
        // What was typed shows as the amount it is: "1" as "1,00", "1250" as "1.250,00".
        if (!text().trimmed().isEmpty()) {
            const QString importo = formatta(valore(), schema_importo(decimali()));
            if (importo != text()) setText(importo);
        }
        return true;
    }
    beep();
    messaggio("L'importo inserito non è valido: la virgola separa i decimali, il punto soltanto le migliaia",
              48, "Errore");
    setFocus(Qt::OtherFocusReason);
    return false;
}

void campo_importo::rifiuta_larghezza(int cifre) {
    beep();
    const int d = decimali();
    messaggio(
        d > 0
            ? QStringLiteral(
                  "L'importo inserito ha troppe cifre: al massimo %1 prima della virgola e %2 dopo")
                  .arg(cifre)
                  .arg(d)
            : QStringLiteral("L'importo inserito ha troppe cifre: al massimo %1, senza decimali").arg(cifre),
        48, "Errore");
}

void campo_importo::sorveglia(const std::function<void()>& modifica, bool incollato) {
    in_modifica_ = true;
    rifiuto_ = Rifiuto::Nessuno;
    modifica();
    in_modifica_ = false;
    // A refused text never reaches the field: say so rather than let digits
    // vanish. A key beeps; an amount pasted whole that is wider than the
    // field gets the field's message, since nothing of it was taken.
    const Rifiuto r = std::exchange(rifiuto_, Rifiuto::Nessuno);
    if (incollato && r == Rifiuto::Larghezza)
        rifiuta_larghezza(cifre_rifiuto_);
    else if (r != Rifiuto::Nessuno)
        beep();
}

void campo_importo::keyPressEvent(QKeyEvent* e) {
    sorveglia([&] { QLineEdit::keyPressEvent(e); }, e->matches(QKeySequence::Paste));
}

void campo_importo::inputMethodEvent(QInputMethodEvent* e) {
    sorveglia([&] { QLineEdit::inputMethodEvent(e); }, e->commitString().size() > 1);
}

void campo_importo::dropEvent(QDropEvent* e) {
    sorveglia([&] { QLineEdit::dropEvent(e); }, true);
}

void campo_importo::incolla(const QString& testo) {
    sorveglia([&] { insert(testo); }, true);
}

void campo_importo::imposta_valore(Valuta v) {
    setText(formatta(v, schema_importo(decimali())));
}
