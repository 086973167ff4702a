#include "ordinades.h"

// QString's own comparison orders by UTF-16 code unit, with no folding or
// regional settings, and compares many units at a time: a unit-by-unit loop
// made the sort several times slower than a plain sort of the same rows.
bool minore_ordinale(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

bool minore_ordinale(const QStringList& a, const QStringList& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (const int c = QString::compare(a[i], b[i], Qt::CaseSensitive)) return c < 0;
    return a.size() < b.size();
}
