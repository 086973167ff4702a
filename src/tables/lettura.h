#pragma once
// Reading a whole data file in the order of one index.

#include <QString>

#include "archivi.h"

// Calls f(record, primary key) for every record of the open file h in the
// order of index `indice`; returns the status that ended the scan: 1 when the
// file was read to its end, anything else when a read failed.
template <class R, class F> std::int16_t scorri_archivio(vmx::Handle h, int indice, R& buffer, F&& f) {
    VmxBOF(h, indice);
    QString ci, cp;
    for (;;) {
        const std::int16_t st = VmxGet(h, indice, 2, QString(), ci, cp, buffer);
        if (st != 0) return st;
        f(buffer, cp);
    }
}
