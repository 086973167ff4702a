/*
 * Runs the program once, until it ends or its time is up, and hands back its exit code and what it
 * wrote on both streams.
 */
#include "avvia_programma.h"

#include <QProcess>

Uscita avvia_programma(const QStringList& argomenti, const QString& casa, int attesa_ms, bool schermo) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", schermo ? "offscreen" : "xcb");
    if (!schermo) {
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
    }
    // The program's settings ("rr") stay inside the test's folder.
    env.insert("HOME", casa);
    env.insert("XDG_CONFIG_HOME", casa + "/config");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(casa);
    p.start(VELMORA7_PROGRAMMA, argomenti);
    Uscita u;
    // Also false when the program could not be started: then, as after a timeout or a crash,
    // `stato` keeps its -1.
    if (!p.waitForFinished(attesa_ms)) {
        p.kill();
        // Lets the killed process end, so that what it wrote until then can still be read below.
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        u.stato = p.exitCode();
    }
    u.fuori = QString::fromUtf8(p.readAllStandardOutput());
    u.errori = QString::fromUtf8(p.readAllStandardError());
    return u;
}
