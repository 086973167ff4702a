#include "campi_accredito.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

#include "finestra_struttura.h"

namespace campi_accredito_cpp {

class FiltroCancTesto : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
            togli_scelta(static_cast<QComboBox*>(o));
            return true;
        }
        return false;
    }
};

} // namespace campi_accredito_cpp

std::optional<QString> codice_in_elenco(const QComboBox* lista, const QComboBox* codici) {
    if (lista->currentText().isEmpty()) return QString();
    const int i = voce_scelta(lista);
    if (i < 0 || i >= codici->count()) return std::nullopt;
    return codici->itemText(i);
}

void canc_toglie_testo(QComboBox* lista) {
    lista->installEventFilter(new campi_accredito_cpp::FiltroCancTesto(lista));
}
