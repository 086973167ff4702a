#pragma once
// A list's rows put into its model in one insertion. Appended one by one,
// every row is signalled to the view, whose header grows with the rows
// already there: thousands of rows took seconds.

#include <QStringList>
#include <functional>
#include <vector>

class QStandardItemModel;

// Appends a row per list of texts, a cell per text, aligned to the left or,
// where `a_destra(column)` says so, to the right.
void aggiungi_righe(QStandardItemModel* modello, const std::vector<QStringList>& righe,
                    const std::function<bool(int)>& a_destra = {});
