#include "piano_date_rate.h"

#include "contesto.h"

QStringList piano_date_rate(const QString& prima_data, int numero_rate) {
    int passo = 0;
    switch (numero_rate) {
    case 12:
        passo = 1;
        break;
    case 6:
        passo = 2;
        break;
    case 4:
        passo = 3;
        break;
    case 3:
        passo = 4;
        break;
    default:
        return {};
    }
    const int giorno = prima_data.left(2).toInt();
    int mese = prima_data.mid(3, 2).toInt();
    int anno = prima_data.right(4).toInt();
    QStringList date{prima_data};
    for (int k = 2; k <= numero_rate; ++k) {
        mese += passo;
        if (mese > 12) {
            mese -= 12;
            ++anno;
        }
        // Every date takes its day from the first: a short month does not shift the next ones.
        int g = giorno;
        if (giorno == 31 && (mese == 4 || mese == 6 || mese == 9 || mese == 11)) g = 30;
        if (mese == 2 && giorno >= 29) g = 28;
        date << QStringLiteral("%1/%2/%3")
                    .arg(g, 2, 10, QChar('0'))
                    .arg(mese, 2, 10, QChar('0'))
                    .arg(anno, 4, 10, QChar('0'));
    }
    return date;
}

bool prima_data_da_pianificare(const QString& testo) {
    return !testo.isEmpty() && testo != "__/__/____" && testo != maschera_data;
}
