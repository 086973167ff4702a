/*
 * Builds the fixed-width text of a unit's list line and the heading above it. The widths are
 * written separately in both, so a column changed in one has to change in the other.
 */
#include "riga_unita.h"

#include "records/Unita.h"
#include "testa_unita.h"

QString riempi(const QString& testo, int n) {
    // The length test keeps the fill count above zero. Nothing is cut: an 8-character staircase in
    // a 6-wide column pushes the floor 2 places right.
    return testo.length() >= n ? testo : testo + QString(n - testo.length(), QLatin1Char(' '));
}

QString intestazione_riga_unita(bool con_edificio) {
    return (con_edificio ? riempi(QStringLiteral("Edificio"), 21) : QString()) +
           riempi(QStringLiteral("Unità"), 16) + riempi(QStringLiteral("Scala"), 6) +
           riempi(QStringLiteral("Piano"), 6) + QStringLiteral("Interno");
}

QString riga_unita(const Unita& u) {
    return riempi(u.descrizione, 16) + riferimento_unita(u);
}

QString riga_unita(const Unita& u, const QString& edificio) {
    return riempi(edificio, 21) + riga_unita(u);
}

namespace {
QString riferimento(const QString& scala, const QString& piano, const QString& interno) {
    return riempi(scala, 6) + riempi(piano, 6) + interno;
}
} // namespace

QString riferimento_unita(const Unita& u) {
    return riferimento(u.scala, u.piano, u.interno);
}

QString riferimento_unita(const TestaUnita& u) {
    return riferimento(u.scala, u.piano, u.interno);
}
