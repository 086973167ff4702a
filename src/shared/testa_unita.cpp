#include "testa_unita.h"

#include "archivi.h"

namespace {
// Walking the record is cheap (runs of numbers are passed over at once);
// decoding it is not. False when the record does not match the template.
// The walk is made one piece of code: a pass over thousands of units paid a
// call for each of their fields.
[[gnu::flatten]] bool testa_da_record(std::string_view letto, Unita& u) {
    if (!records::record_valido(letto, u)) return false;
    vmx::Record::Lettore l(letto);
    for (QString* campo : {&u.edificio, &u.chiave_ordinamento, &u.interno, &u.scala, &u.piano, &u.descrizione}) {
        const std::string_view t = l.testo();
        *campo = QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    return true;
}
} // namespace

TestaUnita testa_di(const Unita& u) {
    return {u.edificio, u.chiave_ordinamento, u.interno, u.scala, u.piano, u.descrizione};
}

std::int16_t leggi_testa_unita(vmx::Handle h, const QString& chiave, Unita& u) {
    vmx::Record letto;
    if (VmxGetEsatto(h, 0, chiave, letto) != vmx::VMX_OK) return stato_archivi;
    if (!testa_da_record(letto.dati(), u)) {
        stato_archivi = vmx::VMX_RECORD_NON_VALIDO;
        segnala_record_illeggibile(h, chiave.toStdString(), false);
    }
    return stato_archivi;
}

void scorri_teste_unita(vmx::Handle h, const std::function<void(const QString& chiave, Unita& u)>& f) {
    Unita u;
    vmx::VmxBOF(h, 0);
    // Read where the library holds them: a unit is 9 KB, of which a few fields are kept.
    stato_archivi = vmx::VmxScorriInPosto(h, 0, [&](const std::string&, const std::string& cp, std::string_view letto) {
        if (testa_da_record(letto, u))
            f(QString::fromStdString(cp), u);
        else
            segnala_record_illeggibile(h, cp);
        return true;
    });
}
