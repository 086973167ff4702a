#pragma once
// The report sort: rows in ascending order of a text key, compared code unit
// by code unit (UTF-16, no folding of case or accents, no regional settings:
// "" < "A" < "B" < "a" < "b", a blank before any letter or digit, a prefix
// before the longer text). Rows with equal keys keep their order, so rows
// loaded in key order stay in it inside each group.
//
// The key may be one text or a list of parts compared part by part: with
// parts, a group whose name begins another group's name never interleaves with it.
//
//     ordinades(righe, [](const Riga& r) { return QStringList{r.categoria, r.voce, r.descrizione}; });

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

bool minore_ordinale(const QString& a, const QString& b);
bool minore_ordinale(const QStringList& a, const QStringList& b);

template <class T, class Chiave> void ordinades(std::vector<T>& righe, Chiave chiave) {
    // Each key is built once, not at every comparison.
    using K = std::decay_t<decltype(chiave(righe.front()))>;
    std::vector<std::pair<K, std::size_t>> chiavi;
    chiavi.reserve(righe.size());
    for (std::size_t i = 0; i < righe.size(); ++i)
        chiavi.emplace_back(chiave(righe[i]), i);
    std::stable_sort(chiavi.begin(), chiavi.end(),
                     [](const auto& a, const auto& b) { return minore_ordinale(a.first, b.first); });
    std::vector<T> ordinate;
    ordinate.reserve(righe.size());
    for (const auto& c : chiavi)
        ordinate.push_back(std::move(righe[c.second]));
    righe = std::move(ordinate);
}
