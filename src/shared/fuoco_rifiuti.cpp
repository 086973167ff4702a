#include "fuoco_rifiuti.h"

#include <QWidget>

#include "fuoco_finestra.h"

namespace {
const QString RESTA;
} // namespace

const std::vector<RigaFuocoRifiuto>& tabella_fuoco_rifiuti() {
    static const std::vector<RigaFuocoRifiuto> t = {
        // Allocation tables: the registration's two refusals leave the focus
        // where it was; a description already registered takes it back.
        {"REGTAB", "Non è stata inserita la descrizione della tabella", RESTA},
        {"REGTAB", "Non sono stati inseriti i dati della tabella mista", RESTA},
        {"REGTAB", "Tabella già registrata", "text1"},
    };
    return t;
}

const RigaFuocoRifiuto* fuoco_del_rifiuto(const QString& finestra, const QString& messaggio) {
    for (const RigaFuocoRifiuto& r : tabella_fuoco_rifiuti()) {
        if (r.finestra != finestra) continue;
        if (r.messaggio.endsWith('*') ? messaggio.startsWith(r.messaggio.chopped(1))
                                      : messaggio == r.messaggio)
            return &r;
    }
    return nullptr;
}

void fuoco_dopo_rifiuto(QWidget* finestra, const QString& messaggio, QWidget* campo) {
    if (!finestra) return;
    if (const RigaFuocoRifiuto* r = fuoco_del_rifiuto(finestra->objectName(), messaggio)) {
        if (!r->fuoco.isEmpty()) metti_fuoco(finestra->findChild<QWidget*>(r->fuoco));
        return;
    }
    metti_fuoco(campo);
}
