/*
 * Brings a worker's progress and messages to the user-interface thread; the message call returns
 * only once it has its answer.
 */
#include "finestre_manutenzione.h"

#include <QFocusEvent>
#include <QPointer>
#include <QProgressBar>

#include "lavoro.h"
#include "utente.h"

std::function<void(int)> avanzamento_su(QProgressBar* barra) {
    // The bar may be destroyed before an update runs: the pointer is then null and the update is
    // skipped.
    QPointer<QProgressBar> b(barra);
    return [b](int p) {
        sul_thread_principale_poi([b, p] {
            if (b) b->setValue(p);
        });
    };
}

bool messaggio_componente(const QString& testo, const QString& titolo, bool domanda) {
    if (testo.isEmpty()) return true;
    return sul_thread_principale([&] {
               const int r = messaggio(testo, domanda ? 65 : 48, titolo);
               return domanda ? int(r == 6) : 1;
           }) != 0;
}
