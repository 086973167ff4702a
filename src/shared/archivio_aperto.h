#pragma once
// A data file open for the length of a scope. A file that a caller up the
// stack already holds open is used as it is and left open: opening it again
// would replace the caller's handle.
//
//     ArchivioAperto cc(h_cc, apri_cc, chiudi_cc);
//     if (!cc.ok()) return;              // the open failure has been reported
//
// Declare it before an atomic action that writes the file, so that the file's
// database is attached when the action begins and the file closes after it ends.

#include "vmx.h"

class ArchivioAperto {
public:
    ArchivioAperto(vmx::Handle& h, void (*apri)(), void (*chiudi)());
    ~ArchivioAperto();
    ArchivioAperto(const ArchivioAperto&) = delete;
    ArchivioAperto& operator=(const ArchivioAperto&) = delete;
    bool ok() const { return h_ != 0; }

private:
    vmx::Handle& h_;
    void (*chiudi_)();
    bool aperto_qui_ = false;
};
