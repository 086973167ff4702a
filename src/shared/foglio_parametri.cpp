/*
 * Holds one process-wide ParametriFoglio, read and replaced as a whole by copy.
 */
#include "foglio_parametri.h"

namespace {
ParametriFoglio& memoria() {
    static ParametriFoglio p;
    return p;
}
} // namespace

ParametriFoglio parametri_foglio() {
    return memoria();
}
void imposta_parametri_foglio(const ParametriFoglio& p) {
    memoria() = p;
}
