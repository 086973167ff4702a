#include "utente.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <malloc.h>
#include <new>
#include <thread>

#include "MESSAGG.h"
#include "finestra.h"
#include "vmx.h"

namespace {
UtenteReale reale;
Utente* attuale = nullptr;

// The installation creator runs without a screen (a QCoreApplication): the
// pointer, the beep and the boxes exist only in a GUI application.
bool con_schermo() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

Utente& utente() { return attuale ? *attuale : reale; }
void imposta_utente(Utente* u) { attuale = u; }

int messaggio(const QString& testo, int stile, const QString& titolo) {
    // No read lock may stay open while the program waits for the user.
    vmx::VmxRilasciaLetture();
    return utente().messaggio(testo, stile, titolo);
}
int domanda_annullabile(const QString& testo, int stile, const QString& titolo) {
    messaggio_esc_annulla = true;
    const int r = messaggio(testo, stile, titolo);
    messaggio_esc_annulla = false;
    return r;
}
void beep() { utente().beep(); }

QWidget* padre_dei_messaggi() {
    QWidget* attiva = QApplication::activeWindow();
    if (attiva && attiva->isVisible()) return attiva;
    QMdiArea* area = area_finestre();
    QWidget* principale = area ? area->window() : nullptr;
    return principale && principale->isVisible() ? principale : nullptr;
}

std::unique_ptr<QDialog> UtenteReale::box(const QString& testo, int stile, const QString& titolo) {
    messaggio_testo = testo;
    messaggio_stile = stile;
    messaggio_titolo = titolo;
    auto b = std::make_unique<MESSAGG>(padre_dei_messaggi());
    b->setWindowModality(Qt::ApplicationModal);
    return b;
}

// The program's own box, shown modally; a box that cannot be shown answers 0.
int UtenteReale::messaggio(const QString& testo, int stile, const QString& titolo) {
    messaggio_risposta = 0;
    if (!con_schermo()) {
        QTextStream(stderr) << (titolo.isEmpty() ? QString() : titolo + ": ") << testo << "\n";
        return 0;
    }
    try {
        box(testo, stile, titolo)->exec();
    } catch (...) {
        messaggio_risposta = 0;
    }
    return messaggio_risposta;
}

void UtenteReale::beep() {
    if (con_schermo()) QApplication::beep();
}

int UtenteReale::modale(QDialog& finestra) {
    vmx::VmxRilasciaLetture();
    return finestra.exec();
}

QString UtenteReale::file_da_aprire(QWidget* padre, const QString& titolo, const QString& cartella,
                                    const QString& filtro) {
    vmx::VmxRilasciaLetture();
    return QFileDialog::getOpenFileName(padre, titolo, cartella, filtro);
}

QString UtenteReale::file_da_salvare(QWidget* padre, const QString& titolo, const QString& cartella,
                                     const QString& filtro) {
    vmx::VmxRilasciaLetture();
    return QFileDialog::getSaveFileName(padre, titolo, cartella, filtro);
}

bool UtenteReale::scegli_stampante(QPrinter& stampante, QWidget* padre) {
    vmx::VmxRilasciaLetture();
    QPrintDialog d(&stampante, padre);
    return d.exec() == QDialog::Accepted;
}

void UtenteReale::clessidra(bool attiva) {
    if (!con_schermo()) return;
    if (attiva)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void UtenteReale::avanzamento(const QString& testo, int per_cento) {
    static QPointer<QProgressDialog> finestra;
    static QElapsedTimer da_quando; // since the box was made
    if (per_cento < 0) {
        delete finestra;
        return;
    }
    if (!con_schermo()) return;
    if (!finestra) {
        // Without a button: the work cannot be stopped half-way, only waited for.
        finestra = new QProgressDialog(testo, QString(), 0, 100, padre_dei_messaggi());
        finestra->setObjectName(QStringLiteral("avanzamento"));
        finestra->setWindowTitle(QCoreApplication::applicationName());
        finestra->setAutoClose(false);
        finestra->setAutoReset(false);
        finestra->setMinimumDuration(500);
        da_quando.start();
    }
    finestra->setLabelText(testo);
    finestra->setValue(std::clamp(per_cento, 0, 100));
    // A step that tells the same per cent for long (a file forced to the
    // disk) never makes the box show itself: past its moment it is shown.
    if (!finestra->isVisible() && da_quando.elapsed() >= 500) finestra->show();
    // Shown and painted while the work holds the thread; what the user types waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool UtenteReale::apri_esterno(const QString& url) {
    // The desktop's services only say whether they could start an opener, not
    // whether any program took the file: the opener itself is asked. GIO's
    // answers at once, by its exit status; xdg-open exits with an error when
    // no program can open the file, and may stay running with the program it
    // started, which means the file was taken: it is left to end by itself.
    QString opener = QStandardPaths::findExecutable(QStringLiteral("gio"));
    QStringList argomenti{QStringLiteral("open"), url};
    if (opener.isEmpty()) {
        opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        argomenti = {url};
    }
    if (opener.isEmpty()) {
        const QUrl u = url.contains("://") || url.startsWith("mailto:") ? QUrl(url) : QUrl::fromLocalFile(url);
        return QDesktopServices::openUrl(u);
    }
    // Owned by the application, so an opener still running at exit is not left behind.
    auto* p = new QProcess(QCoreApplication::instance());
    p->setProgram(opener);
    p->setArguments(argomenti);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    clessidra(true);
    p->start();
    const bool avviato = p->waitForStarted();
    const bool finito = avviato && p->waitForFinished(3000);
    clessidra(false);
    if (avviato && !finito) {
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return true;
    }
    const bool aperto = finito && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    delete p;
    return aperto;
}

namespace {
LetturaLunga* lavoro_corrente = nullptr;
} // namespace

LetturaLunga::LetturaLunga(const QString& percorso, const QString& lavoro)
    : LetturaLunga(lavoro + " di " + QFileInfo(percorso).fileName() + " in corso…", 0) {}

LetturaLunga::LetturaLunga(const QString& testo, int) : testo_(testo), fuori_(lavoro_corrente) {
    lavoro_corrente = this;
    detto_.start();
    utente().clessidra(true);
}

LetturaLunga::~LetturaLunga() {
    if (lavoro_corrente == this) lavoro_corrente = fuori_;
    utente().avanzamento(testo_, -1);
    utente().clessidra(false);
    // What the work let go (a photo's file, its decoding) goes back to the
    // system: the allocator would keep it, in every thread's arena.
    if (!fuori_) malloc_trim(0);
}

std::function<void(int)> LetturaLunga::avanzamento() {
    return [this](int per_cento) {
        per_cento_ = per_cento;
        detto_.start();
        utente().avanzamento(testo_, per_cento);
    };
}

namespace {
bool nel_filo_del_programma() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}
} // namespace

void lavoro_in_corso() {
    static bool dentro = false;
    // A step run aside tells nothing itself: the program's thread tells for it.
    if (!nel_filo_del_programma()) return;
    LetturaLunga* l = lavoro_corrente;
    if (!l || dentro || l->detto_.elapsed() < 100) return;
    // The box's events may reach this again: once at a time.
    dentro = true;
    l->detto_.start();
    utente().avanzamento(l->testo_, l->per_cento_);
    dentro = false;
}

void in_disparte(const std::function<void()>& passo) {
    if (!lavoro_corrente || !nel_filo_del_programma()) return passo();
    std::exception_ptr errore;
    std::atomic<bool> finito{false};
    std::thread filo([&] {
        try {
            passo();
        } catch (...) {
            errore = std::current_exception();
        }
        finito = true;
    });
    while (!finito) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        lavoro_in_corso();
    }
    filo.join();
    if (errore) std::rethrow_exception(errore);
}

bool entro_la_memoria(const QString& rifiuto, const std::function<void()>& lavoro) {
    try {
        lavoro();
        return true;
    } catch (const std::bad_alloc&) {
        // What the work held is freed by now: the box has the memory it needs.
    }
    messaggio(rifiuto, 16, "");
    return false;
}

int UtenteScriptato::messaggio(const QString& testo, int stile, const QString& titolo) {
    messaggi.push_back({testo, stile, titolo, messaggio_esc_annulla, padre_dei_messaggi()});
    if (!risposte.empty()) {
        int r = risposte.front();
        risposte.pop_front();
        return r;
    }
    switch (stile) {
    case 4: case 36: case 292: case 308: case 65: return 6;
    default: return 1;
    }
}

int UtenteScriptato::modale(QDialog& finestra) {
    modali << finestra.objectName();
    if (su_modale) return su_modale(finestra);
    return finestra.result();
}

QString UtenteScriptato::file_da_aprire(QWidget*, const QString&, const QString&, const QString&) {
    if (file_scelti.empty()) return {};
    QString f = file_scelti.front();
    file_scelti.pop_front();
    return f;
}

QString UtenteScriptato::file_da_salvare(QWidget* p, const QString& t, const QString& c, const QString& f) {
    proposte_salvataggio << c;
    return file_da_aprire(p, t, c, f);
}

bool UtenteScriptato::scegli_stampante(QPrinter& stampante, QWidget*) {
    if (stampanti.empty()) return false;
    bool b = stampanti.front();
    stampanti.pop_front();
    if (b && !file_di_stampa.empty()) {
        if (!file_di_stampa.front().isEmpty()) stampante.setOutputFileName(file_di_stampa.front());
        file_di_stampa.pop_front();
    }
    return b;
}

QStringList UtenteScriptato::testi() const {
    QStringList l;
    for (const auto& m : messaggi) l << m.testo;
    return l;
}
