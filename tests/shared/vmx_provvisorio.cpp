// Stands in for the record-file library's function until the library is built;
// weak, so the real definition wins as soon as it is linked. Delete with it.
#include "vmx.h"

namespace vmx {
__attribute__((weak)) void VmxRilasciaLetture() {}
} // namespace vmx
