#pragma once
// One user action's writes as one transaction of the record-file library:
// all of them land, or none do. Scoped: the constructor begins, concludi()
// commits, the destructor rolls back an action that was not concluded.
//
//     AzioneAtomica azione;
//     if (!azione.iniziata()) return;   // the user has been told
//     ... writes, each followed by errore_archivi ...
//     if (!azione.concludi()) return;   // nothing landed; the user has been told
//
// Ask every question before the action begins: while it runs it holds the
// data's write lock, and another workstation would wait too. A data-file error
// reported inside it cancels it at once and is shown when the outermost action
// ends; so is a write or deletion that failed and that nobody reported.
// Actions nest; only the outermost commits.

#include <cstdint>

class AzioneAtomica {
public:
    AzioneAtomica();
    ~AzioneAtomica();
    AzioneAtomica(const AzioneAtomica&) = delete;
    AzioneAtomica& operator=(const AzioneAtomica&) = delete;

    // False when the action could not begin (the data was held by another
    // workstation past the wait bound); the user has been told, nothing may be written.
    bool iniziata() const { return iniziata_; }
    // Ends this level. True only when every write of the action landed (at an
    // inner level: when nothing has failed so far).
    bool concludi();

private:
    void fine_esterna(std::int16_t stato);

    bool iniziata_ = false;
    bool aperta_ = false;
    bool esito_ = false;
};
