/*
 * Copies the spreadsheet's settings between ParametriFoglio and the shared rec_param in memory,
 * field by field, without checking them.
 */
#include "foglio_parametri.h"

#include "archivi.h"

ParametriFoglio parametri_foglio() {
    return {rec_param.usa_excel, rec_param.percorso_excel, rec_param.stile_sfondo};
}

void imposta_parametri_foglio(const ParametriFoglio& p) {
    rec_param.usa_excel = p.usa_excel;
    rec_param.percorso_excel = p.percorso_excel;
    rec_param.stile_sfondo = p.stile_sfondo;
}
