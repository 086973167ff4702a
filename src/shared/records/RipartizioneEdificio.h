#pragma once
// A supercondominium building's weight in each table, key the building "01".."99".

#include "campi.h"

struct RipartizioneEdificio {
    std::array<double, 901> quote{};
    QString riserva_1;
    double riserva_2{};

    static constexpr records::InfoFile info{"ted", 9, 2, 0, "A901#,$,#"};

    template <class V> void campi(V&& v) {
        v("quote", quote);
        v("riserva_1", riserva_1);
        v("riserva_2", riserva_2);
    }
    bool operator==(const RipartizioneEdificio&) const = default;
};
