/*
 * Visits the persons' records in one pass, so that a caller who needs many names can avoid a
 * lookup for each.
 */
#include "nomi_persone.h"

#include "archivi.h"

bool molte_unita(vmx::Handle edi) {
    std::int64_t quante = 0;
    // A failed count answers false; 100 units are still too few, 101 are enough.
    return vmx::VmxConta(edi, quante) == vmx::VMX_OK && std::size_t(quante) > persone_da_leggere_insieme;
}

std::int16_t scorri_nomi_persone(
    vmx::Handle h,
    const std::function<bool(const std::string& codice, const std::string_view* nome, const vmx::Record& letto)>&
        visita) {
    vmx::VmxBOF(h, 0);
    Persona forma;
    const std::int16_t st = vmx::VmxScorri(h, 0, [&](const std::string&, const std::string& cp, const vmx::Record& letto) {
        stato_archivi = vmx::VMX_OK;
        if (!records::record_valido(letto, forma)) {
            segnala_record_illeggibile(h, cp);
            return visita(cp, nullptr, letto);
        }
        // The name is the record's first field.
        vmx::Record::Lettore l(letto);
        // The visitor gets a pointer to this local, valid only during its call.
        const std::string_view nome = l.testo();
        return visita(cp, &nome, letto);
    });
    return stato_archivi = st;
}
