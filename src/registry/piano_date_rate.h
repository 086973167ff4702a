#pragma once
// The instalment date plan: the due dates of 12, 6, 4 or 3 instalments from
// the first one, at one, two, three or four months.

#include <QString>
#include <QStringList>

// The dates 1..N for a first date already validated ("dd/mm/yyyy") and N
// instalments; empty for any N other than 12, 6, 4 and 3 (no field changes).
QStringList piano_date_rate(const QString& prima_data, int numero_rate);

// Whether the first-date field holds something to plan from: not empty, not
// the bare mask and not the prefilled mask with the year.
bool prima_data_da_pianificare(const QString& testo);
