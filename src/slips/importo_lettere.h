#pragma once
// The amount in Italian words printed on slips and receipts: one word run
// without blanks, as the pre-printed forms expect it.

#include <QString>

// The thousands and above in words, "/" and the last three digits in figures,
// the amount first rounded to whole units: 14000 -> "quattordicimila/000",
// 1235.56 -> "mille/236". Amounts from 0 to 99 999 999 999.
QString trasformanumero1(double importo);
// The whole part in words, "," and the cents: the amount is rounded to the
// cent once and then split, so 12,996 gives "tredici,00".
QString trasformanumero_decimali(double importo);
