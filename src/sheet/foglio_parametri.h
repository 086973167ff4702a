#pragma once
// The program parameters the spreadsheet reads at the moment of use, from the
// parameter record in memory.

#include <QString>
#include <cstdint>

struct ParametriFoglio {
    std::int16_t usa_excel = 0; // 1: reports go to the external spreadsheet program
    QString percorso_excel;     // that program: an executable file, or empty for the desktop's handler
    std::int16_t stile_sfondo = 0;
};

ParametriFoglio parametri_foglio();
void imposta_parametri_foglio(const ParametriFoglio& p);
