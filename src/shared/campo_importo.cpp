#include "campo_importo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QValidator>

#include "formato.h"

namespace {

class ValidatoreImporto : public QValidator {
public:
    explicit ValidatoreImporto(campo_importo* campo) : QValidator(campo), campo_(campo) {}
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
        if (decimali.size() > campo_->decimali()) return Invalid;
        for (QChar c : intera)
            if (!(c.isDigit() && c.unicode() < 128) && c != '.') return Invalid;
        for (QChar c : decimali)
            if (!(c.isDigit() && c.unicode() < 128)) return Invalid;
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

void campo_importo::imposta_valore(Valuta v) {
    int d = decimali();
    QString pattern = d > 0 ? "#,##0." + QString(d, '0') : "#,##0";
    setText(formatta(v, pattern));
}

void applica_virgola_tastierino(QWidget* finestra) {
    marca(finestra);
}
