#pragma once
// What the maintenance windows share: a progress bar fed from a worker
// thread, and the component messages shown and answered on the user-interface
// thread.

#include <QString>
#include <functional>

class QEvent;
class QProgressBar;

// A per-cent callback that any thread may call: the bar moves on its own thread.
std::function<void(int)> avanzamento_su(QProgressBar* barra);

// Shows a component's message from any thread: a disk prompt (`domanda`) with
// "OK" and "Annulla", true for "OK"; any other with "OK" alone. An empty text
// shows nothing and answers true.
bool messaggio_componente(const QString& testo, const QString& titolo, bool domanda);
