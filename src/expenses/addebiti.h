#pragma once
// Which side an individual charge's journal movement records. Who pays it and
// how much (the persons at a date, the owner's share) come with it.

#include <cstdint>

#include "persone_unita.h"

struct VoceSpesa;

// The side a journal movement of an individual charge records: 1 when the
// whole part of the owner's percentage is not zero, 2 when the tenant's is (2
// when both are), 1 whenever the unit has no tenant; 0 when neither counts.
std::int16_t lato_addebito(const VoceSpesa& voce, bool con_inquilino);
