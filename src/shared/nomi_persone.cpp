#include "nomi_persone.h"

#include "archivi.h"

std::int16_t scorri_nomi_persone(
    vmx::Handle h,
    const std::function<bool(const std::string& codice, const std::string_view* nome, const vmx::Record& letto)>&
        visita) {
    vmx::VmxBOF(h, 0);
    std::string ci, cp;
    vmx::Record letto;
    Persona forma;
    std::int16_t st;
    while ((st = vmx::VmxGet(h, 0, 2, std::string(), ci, cp, letto)) == vmx::VMX_OK) {
        stato_archivi = st;
        if (!records::record_valido(letto, forma)) {
            segnala_record_illeggibile(h, cp);
            if (!visita(cp, nullptr, letto)) return vmx::VMX_OK;
            continue;
        }
        // The name is the record's first field.
        vmx::Record::Lettore l(letto);
        const std::string_view nome = l.testo();
        if (!visita(cp, &nome, letto)) return vmx::VMX_OK;
    }
    return stato_archivi = st;
}
