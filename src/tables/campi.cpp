#include "campi.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "formato.h"

namespace {
class VirgolaTastierino : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if ((k->modifiers() & Qt::KeypadModifier) &&
                (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma)) {
                if (auto* ed = qobject_cast<QLineEdit*>(o)) ed->insert(",");
                return true;
            }
        }
        return false;
    }
};
} // namespace

void prepara_campo_percentuale(QLineEdit* campo, bool virgola_tastierino) {
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(R"(\d{0,3}(,\d{0,2})?)"), campo));
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (virgola_tastierino) campo->installEventFilter(new VirgolaTastierino(campo));
}

Valuta valore_campo(const QLineEdit* campo) {
    return Valuta::da_testo(campo->text()).value_or(Valuta());
}

void imposta_campo(QLineEdit* campo, const Valuta& v) {
    campo->setText(formatta(v, "##0.00"));
}
