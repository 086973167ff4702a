#pragma once
// Another workstation on the same data folder, for tests of several
// workstations at once: a child process that opens the files afresh. Every
// data file of this process is closed before the fork (the child must not
// share this process's connection); the test opens what it needs again
// afterwards. The child ends with _exit, so nothing of the test program (its
// results, its files) runs twice.

#include <sys/types.h>

#include <functional>
#include <vector>

// Runs `lavoro` in a child process and returns at once; its exit code is what
// `lavoro` returns.
pid_t avvia_figlio(const std::function<int()>& lavoro);
// Waits for a child: its exit code, or 128 + the signal that ended it.
int attendi_figlio(pid_t pid);
// Runs `lavoro` in a child process and waits for it.
int in_figlio(const std::function<int()>& lavoro);

// Makes this process (a child with one thread) the account `uid`, of group
// `gid` and of no other group but `gruppi`; false when it cannot (the tests
// do not run as root).
bool diventa_account(unsigned uid, unsigned gid, const std::vector<unsigned>& gruppi);

// Another account on the same machine (the tests run as root): `lavoro` in
// a child process that has become the account `uid`, of group `gid` and of
// no other group but `gruppi`. 99 when it could not become it.
int in_figlio_come(unsigned uid, unsigned gid, const std::vector<unsigned>& gruppi,
                   const std::function<int()>& lavoro);

// A workstation that takes something (a record lock, a file in use, an open
// read) and holds it until the test ends it, as if it sat idle or crashed.
class AltraPostazione {
public:
    // Runs `prepara` in a child and returns once it has succeeded or failed.
    explicit AltraPostazione(const std::function<bool()>& prepara);
    // Ends the child (killed) if still running.
    ~AltraPostazione();
    AltraPostazione(const AltraPostazione&) = delete;
    AltraPostazione& operator=(const AltraPostazione&) = delete;

    // Whether `prepara` succeeded and the child now holds what it took.
    bool pronta() const { return pronta_; }
    // The child's process number (the system names it as a lock's holder).
    pid_t pid() const { return pid_; }
    // Kills the child, as a crash would, and waits for it to be gone.
    void termina();

private:
    pid_t pid_ = -1;
    bool pronta_ = false;
};
