#pragma once
// One agenda note: key the day's serial number in eight digits followed by the user name.

#include "campi.h"

struct NotaAgenda {
    QString testo;
    QString testo_rtf;

    static constexpr records::InfoFile info{"gg", 21, 30, 0, "$,$"};

    template <class V> void campi(V&& v) {
        v("testo", testo);
        v("testo_rtf", testo_rtf);
    }
    bool operator==(const NotaAgenda&) const = default;
};
