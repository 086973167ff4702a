/*
 * Builds the alignment grid as text: a first line of tens digits, then pairs of numbered lines,
 * all cut to the requested width at the end. Lines are added two at a time, so 10 rows give 13
 * lines.
 */
#include "tracciato.h"

QStringList righe_tracciato(int righe, int colonne) {
    QStringList l;
    if (righe <= 0) return l;
    QString prima = "01" + QString(148, ' ');
    // Column 30 gets "3" and column 100 gets "0"; c - 1 turns the column into a string position.
    for (int c = 10; c <= 150; c += 10)
        prima[c - 1] = QChar('0' + (c / 10) % 10);
    l << prima;
    for (int n = 1; n < righe + 2;) {
        ++n;
        QString unita = QString::number(n).rightJustified(2, '0') + ' ';
        for (int c = 4; c <= 150; ++c)
            unita += QChar('0' + c % 10);
        l << unita;
        ++n;
        QString decine = QString::number(n).rightJustified(2, '0');
        for (int c = 3; c <= 140; ++c)
            decine += c % 10 == 0 ? '0' : ' ';
        l << decine;
    }
    for (QString& r : l)
        r.truncate(std::max(0, colonne));
    return l;
}
