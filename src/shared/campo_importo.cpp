#include "campo_importo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QValidator>

#include "formato.h"
#include "utente.h"

namespace {

class ValidatoreImporto : public QValidator {
public:
    explicit ValidatoreImporto(campo_importo* campo) : QValidator(campo), campo_(campo) {}
    // A keystroke is refused only where the field's rules say so (a letter, a
    // second comma, a decimal too many). A dot is never dropped, since
    // dropping it would turn "12.50" into 1.250: a dot out of its thousands
    // place leaves the text incomplete, and leaving the field refuses it.
    State validate(QString& testo, int&) const override {
        QString t = testo.trimmed();
        if (t.startsWith('-')) {
            if (!campo_->negativi()) return Invalid;
            t.remove(0, 1);
        }
        int virgola = t.indexOf(',');
        QString intera = virgola < 0 ? t : t.left(virgola);
        QString decimali = virgola < 0 ? QString() : t.mid(virgola + 1);
        if (virgola >= 0 && campo_->decimali() == 0) return Invalid;
        for (QChar c : intera + decimali)
            if (!(c.isDigit() && c.unicode() < 128) && c != '.') return Invalid;
        if (QString(decimali).remove('.').size() > campo_->decimali()) return Invalid;
        if (QString(intera).remove('.').size() > campo_->cifre_intere()) return Invalid;
        return Valuta::da_testo(testo).has_value() ? Acceptable : Intermediate;
    }

private:
    campo_importo* campo_;
};

const char* const VIRGOLA = "velmora_virgola_tastierino";

// One filter on the application: a key typed in a widget that is, or lies
// inside, a widget marked for it turns the keypad's decimal key into a comma,
// so fields added to a window later are covered too.
class VirgolaTastierino : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        bool decimale = (k->modifiers() & Qt::KeypadModifier) &&
                        (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma) && k->text() != ",";
        if (!decimale || !o->isWidgetType() || !marcato(static_cast<QWidget*>(o))) return false;
        QKeyEvent virgola(k->type(), Qt::Key_Comma, k->modifiers(), ",", k->isAutoRepeat(), k->count());
        QApplication::sendEvent(o, &virgola);
        return true;
    }

private:
    static bool marcato(QWidget* w) {
        for (; w; w = w->parentWidget())
            if (w->property(VIRGOLA).toBool()) return true;
        return false;
    }
};

void marca(QWidget* w) {
    static VirgolaTastierino* filtro = [] {
        auto* f = new VirgolaTastierino(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    (void)filtro;
    w->setProperty(VIRGOLA, true);
}

// Thousands grouped and the field's decimals.
QString schema_importo(int decimali) {
    return decimali > 0 ? "#,##0." + QString(decimali, '0') : "#,##0";
}

} // namespace

campo_importo::campo_importo(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new ValidatoreImporto(this));
    marca(this);
}

int campo_importo::decimali() const {
    return decimali_ >= 0 ? decimali_ : decimali_gestione();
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
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    // Checked once the focus has settled, so that the message box never opens
    // in the middle of a focus change.
    QTimer::singleShot(0, this, [this] {
        if (!hasFocus() && isVisible()) verifica();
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

void campo_importo::imposta_valore(Valuta v) {
    setText(formatta(v, schema_importo(decimali())));
}

void applica_virgola_tastierino(QWidget* finestra) {
    marca(finestra);
}
