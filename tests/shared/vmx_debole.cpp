// Lets the shared tests link while the record-file library is still a bare
// interface; the library's own definition wins as soon as it exists.
#include "vmx.h"

namespace vmx {
__attribute__((weak)) void VmxRilasciaLetture() {}
} // namespace vmx
