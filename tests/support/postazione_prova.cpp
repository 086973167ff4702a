/*
 * Runs test work in forked children and reports how each ended as one number. The held workstation
 * adds a pipe: its child writes one byte once the preparation succeeds, then sleeps until killed,
 * while the parent's constructor waits for that byte.
 */
#include "postazione_prova.h"

#include <csignal>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "installazione_prova.h"

pid_t avvia_figlio(const std::function<int()>& lavoro) {
    chiudi_archivi_di_prova();
    const pid_t pid = fork();
    if (pid == 0) _exit(lavoro());
    return pid;
}

int attendi_figlio(pid_t pid) {
    int st = 0;
    if (waitpid(pid, &st, 0) != pid) return -1;
    // An exit code of 3 gives 3; a child ended by SIGKILL (9) gives 137.
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

int in_figlio(const std::function<int()>& lavoro) {
    return attendi_figlio(avvia_figlio(lavoro));
}

// Groups change first and the uid last: after giving up root the process could no longer change
// its groups.
bool diventa_account(unsigned uid, unsigned gid, const std::vector<unsigned>& gruppi) {
    const std::vector<gid_t> g(gruppi.begin(), gruppi.end());
    // The child has one thread: the raw calls change it, and so the process.
    return ::geteuid() == 0 && ::syscall(SYS_setgroups, g.size(), g.data()) == 0 &&
           ::syscall(SYS_setresgid, gid, gid, gid) == 0 && ::syscall(SYS_setresuid, uid, uid, uid) == 0;
}

int in_figlio_come(unsigned uid, unsigned gid, const std::vector<unsigned>& gruppi,
                   const std::function<int()>& lavoro) {
    return in_figlio([&] { return diventa_account(uid, gid, gruppi) ? lavoro() : 99; });
}

AltraPostazione::AltraPostazione(const std::function<bool()>& prepara) {
    int pronto[2];
    if (pipe(pronto) != 0) return;
    pid_ = avvia_figlio([&] {
        close(pronto[0]);
        if (!prepara()) return 2;
        const char c = 'x';
        if (write(pronto[1], &c, 1) != 1) return 3;
        for (;;)
            pause(); // holds what it took until it is killed
    });
    // The parent's own write end must be closed before the read, or a child that ended early would
    // never show as end of file.
    close(pronto[1]);
    char c = 0;
    // Nothing to read means the child ended without succeeding.
    pronta_ = pid_ > 0 && read(pronto[0], &c, 1) == 1;
    close(pronto[0]);
}

AltraPostazione::~AltraPostazione() {
    termina();
}

void AltraPostazione::termina() {
    // Lets the destructor follow an explicit termina; kill on pid -1 would signal every process it
    // can reach.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    attendi_figlio(pid_);
    pid_ = -1;
    pronta_ = false;
}
