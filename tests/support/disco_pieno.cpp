#include "disco_pieno.h"

#include <QByteArray>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "utente.h"

QStringList con_disco_pieno(UtenteScriptato& u, const std::function<void()>& azione, long limite) {
    int tubo[2];
    if (::pipe(tubo) != 0) return {"figlio fallito"};
    const pid_t figlio = ::fork();
    if (figlio < 0) return {"figlio fallito"};
    if (figlio == 0) {
        ::close(tubo[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{rlim_t(limite), rlim_t(limite)};
        ::setrlimit(RLIMIT_FSIZE, &r);
        u.messaggi.clear();
        azione();
        const QByteArray testi = u.testi().join(QChar(0x1e)).toUtf8();
        for (qsizetype fatto = 0; fatto < testi.size();) {
            const ssize_t n = ::write(tubo[1], testi.constData() + fatto, size_t(testi.size() - fatto));
            if (n <= 0) break;
            fatto += n;
        }
        // Nothing of the parent's (its files, its tests) may be ended or flushed here.
        ::_exit(0);
    }
    ::close(tubo[1]);
    QByteArray letto;
    bool finito = false;
    for (;;) {
        pollfd p{tubo[0], POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0) break;
        char buf[4096];
        const ssize_t n = ::read(tubo[0], buf, sizeof buf);
        if (n <= 0) {
            finito = true;
            break;
        }
        letto.append(buf, int(n));
    }
    ::close(tubo[0]);
    if (!finito) ::kill(figlio, SIGKILL);
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    if (!finito || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0) return {"figlio fallito"};
    return letto.isEmpty() ? QStringList() : QString::fromUtf8(letto).split(QChar(0x1e));
}
