#pragma once
// The instalment date plans: the due dates of N instalments from the first one,
// at one month (the monthly plan of the extraordinary budgets and of the
// year-end carry-over) or at the steps of the management's plan (12, 6, 4 or 3
// instalments at one, two, three or four months). Every date takes its day
// from the typed one: 31 becomes 30 in a month of 30 days, 29 to 31 become 28
// in every February, and a day lowered in one month comes back in the next.

#include <QString>
#include <QStringList>
#include <vector>

// The dates 1..N for a first date already validated ("dd/mm/yyyy") and N
// instalments; empty for any N other than 12, 6, 4 and 3 (no field changes).
QStringList piano_date_rate(const QString& prima_data, int numero_rate);

// The monthly plan: dates 1..N (1 to 12), "dd/mm/yyyy", the first as typed,
// each following one a month later; empty for a date not valid or N outside
// 1..12. The dates are not compared with the management period here.
QStringList piano_date_mensile(const QString& prima_data, int numero_rate);

// Whether the first-date field holds something to plan from: not empty, not
// the bare mask and not the prefilled mask with the year.
bool prima_data_da_pianificare(const QString& testo);

// The check of a plan by percentages (1..N in order): the running total,
// rounded to a whole number after each addition (halves to the even number),
// must end at 100, and the exact sum must be 100.00 too (50.4 + 49.5 rounds to
// 100 but would leave part of each share uncharged). Percentages are taken to
// four decimals.
bool verifica_percentuali_rate(const std::vector<double>& percentuali);
// The refusal of those percentages, empty when they pass. When their sum is
// not 100 it is `somma_diversa`, the window's own text; when the sum is 100
// and only the rounded running total misses it (33.33 + 33.33 + 33.34 gives
// 99), it says so, with that total: saying the sum is not 100 would be false.
QString rifiuto_percentuali_rate(
    const std::vector<double>& percentuali,
    const QString& somma_diversa =
        QStringLiteral("La somma delle percentuali delle rate inserite manualmente non è uguale a 100%"));
