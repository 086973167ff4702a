#pragma once
// The names of the persons of "pp" read in one pass: a list of thousands of
// rows names thousands of persons, and a lookup each costs more than reading
// them all.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "vmx.h"

// Beyond this many persons wanted, the pass costs less than a lookup each.
inline constexpr std::size_t persone_da_leggere_insieme = 100;
// Whether a pass over the units open in `edi` names so many persons that
// their names are best read first, all in one pass.
bool molte_unita(vmx::Handle edi);

// Every person of "pp" open in `h`, in code order, until `visita` returns
// false: her code, her name as stored (null when her record does not match
// the template, which a full read refuses; such a record is reported, through
// segnala_record_illeggibile) and her record as read. Only the
// record's shape is checked; nothing else is decoded. Returns the status that
// ended the pass (1 at the end of the file, 0 when `visita` stopped it), also
// left in stato_archivi.
std::int16_t scorri_nomi_persone(
    vmx::Handle h,
    const std::function<bool(const std::string& codice, const std::string_view* nome, const vmx::Record& letto)>&
        visita);
