#pragma once
// A named counter (or the record "versione").

#include "campi.h"

struct Progressivo {
    std::int32_t valore{};
    QString testo;

    static constexpr records::InfoFile info{"pr", 4, 10, 0, "&,$"};

    template <class V> void campi(V&& v) {
        v("valore", valore);
        v("testo", testo);
    }
    bool operator==(const Progressivo&) const = default;
};
