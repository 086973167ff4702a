/*
 * Opens the file when its handle is zero, and then closes it.
 */
#include "archivio_aperto.h"

ArchivioAperto::ArchivioAperto(vmx::Handle& h, void (*apri)(), void (*chiudi)()) : h_(h), chiudi_(chiudi) {
    if (h_ != 0) return;
    apri();
    aperto_qui_ = h_ != 0;
}

ArchivioAperto::~ArchivioAperto() {
    // Zero here means already closed.
    if (aperto_qui_ && h_ != 0) chiudi_();
}
