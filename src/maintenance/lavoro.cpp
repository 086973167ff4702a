#include "lavoro.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <memory>
#include <unistd.h>

namespace {
// A process forked from this one (a test's second workstation) shares its
// parent's event-loop wake-ups: its work runs where it is called.
const pid_t processo_avviato = ::getpid();

bool in_disparte_possibile() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() && ::getpid() == processo_avviato;
}
} // namespace

void esegui_in_disparte(const std::function<void()>& lavoro) {
    if (!in_disparte_possibile()) {
        lavoro();
        return;
    }
    QEventLoop ciclo;
    std::unique_ptr<QThread> t(QThread::create(lavoro));
    // Queued (the thread ends on its own thread): the quit arrives inside exec(),
    // never before it.
    QObject::connect(t.get(), &QThread::finished, &ciclo, &QEventLoop::quit, Qt::QueuedConnection);
    t->start();
    ciclo.exec(QEventLoop::ExcludeUserInputEvents);
    t->wait();
}

int sul_thread_principale(const std::function<int()>& f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) return f();
    int esito = 0;
    QMetaObject::invokeMethod(
        app, [&] { esito = f(); }, Qt::BlockingQueuedConnection);
    return esito;
}

void sul_thread_principale_poi(std::function<void()> f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
}
