#include "ordinades.h"

bool minore_ordinale(const QString& a, const QString& b) {
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.utf16());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.utf16());
    return std::lexicographical_compare(pa, pa + a.size(), pb, pb + b.size());
}

bool minore_ordinale(const QStringList& a, const QStringList& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (minore_ordinale(a[i], b[i])) return true;
        if (minore_ordinale(b[i], a[i])) return false;
    }
    return a.size() < b.size();
}
