// Until the record-file library's implementation is merged into this branch,
// the seam's one call into it needs a body to link. Weak, so the library's own
// definition wins as soon as it is linked in; delete this file then.
#include "vmx.h"

namespace vmx {
__attribute__((weak)) void VmxRilasciaLetture() {}
} // namespace vmx
