#include "riga_unita.h"

#include "records/Unita.h"

QString riempi(const QString& testo, int n) {
    return testo.size() >= n ? testo : testo + QString(n - testo.size(), ' ');
}

QString riga_unita(const Unita& u) {
    return riempi(u.descrizione, 16) + riempi(u.scala, 6) + riempi(u.piano, 6) + u.interno;
}

QString riga_unita_con_edificio(const QString& nome_edificio, const Unita& u) {
    return riempi(nome_edificio, 21) + riga_unita(u);
}
