/*
 * Picks the side from whole percentages: 0.5 counts as zero, and the tenant, tested last, wins
 * over the owner.
 */
#include "addebiti.h"

#include <cmath>

#include "records/records.h"

std::int16_t lato_addebito(const VoceSpesa& voce, bool con_inquilino) {
    if (!con_inquilino) return RUOLO_PROPRIETARIO;
    std::int16_t lato = 0;
    if (std::trunc(voce.percentuale_proprietario) != 0) lato = RUOLO_PROPRIETARIO;
    if (std::trunc(voce.percentuale_inquilino) != 0) lato = RUOLO_INQUILINO;
    return lato;
}
