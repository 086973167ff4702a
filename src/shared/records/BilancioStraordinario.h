/*
 * Holds one budget in memory, with info and campi listing the same twelve fields in the same
 * order, so a visitor meets them as the descriptor spells them.
 */
#pragma once
// A named extraordinary budget with its lines (from element 0 on).

#include "campi.h"

struct BilancioStraordinario {
    QString nome; // index 1, width 30
    std::int16_t definitivo{};
    // One index, 0 to 20, is one line across voci, importi and edifici, so a line is moved or
    // cleared in all three together.
    std::array<QString, 21> voci;
    std::array<double, 21> importi{};
    std::array<QString, 21> edifici;
    std::int16_t numero_rate{};
    std::int16_t rate_uguali{};
    std::int16_t arrotondamento{};
    QString riserva_1;
    double riserva_2{};
    double riserva_3{};
    std::array<QString, 20> riserva_4;

    // The A21 entries match the three line arrays; A20$ is riserva_4, one element shorter.
    static constexpr records::InfoFile info{"bs", 13, 30, 0, "x30$,%,A21$,A21#,A21$,%,%,%,$,#,#,A20$"};

    template <class V> void campi(V&& v) {
        v("nome", nome);
        v("definitivo", definitivo);
        v("voci", voci);
        v("importi", importi);
        v("edifici", edifici);
        v("numero_rate", numero_rate);
        v("rate_uguali", rate_uguali);
        v("arrotondamento", arrotondamento);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
        v("riserva_3", riserva_3);
        v("riserva_4", riserva_4);
    }
    bool operator==(const BilancioStraordinario&) const = default;
};
