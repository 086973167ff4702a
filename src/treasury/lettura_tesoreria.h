#pragma once
// A read of exactly one key. An equal read of the record-file library also
// answers for a longer key that begins with the one asked, which is not the
// record asked for: that is "not found".

#include "archivi.h"

template <class R> bool leggi_esatto(vmx::Handle h, int indice, const QString& chiave, R& rec,
                                     QString* primaria = nullptr) {
    QString ci, cp;
    R letto;
    if (chiave.isEmpty()) {
        stato_archivi = vmx::VMX_NON_TROVATO;
        return false;
    }
    if (VmxGet(h, indice, 1, chiave, ci, cp, letto) != vmx::VMX_OK) return false;
    if ((indice == 0 ? cp : ci) != chiave) {
        stato_archivi = vmx::VMX_NON_TROVATO;
        return false;
    }
    rec = std::move(letto);
    if (primaria) *primaria = cp;
    return true;
}
