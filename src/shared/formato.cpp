#include "formato.h"

#include <cmath>
#include <cstdlib>

#include "valuta.h"

namespace {

// An exact decimal: sign, integer digits and fraction digits.
struct Decimale {
    bool negativo = false;
    QString intera;
    QString frazione;
};

// Doubles go through their 15 significant digits, so that 2.675 is the
// decimal the user typed and rounds to 2,68.
Decimale da_double(double v) {
    Decimale d;
    d.negativo = std::signbit(v) && v != 0;
    if (!std::isfinite(v)) return d;
    QString e = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde±xx
    int pos_e = e.indexOf('e');
    QString cifre = e.left(pos_e).remove('.');
    int esponente = e.mid(pos_e + 1).toInt();
    int punto = esponente + 1; // digits before the decimal point
    if (punto <= 0) {
        d.frazione = QString(-punto, '0') + cifre;
    } else if (punto >= cifre.size()) {
        d.intera = cifre + QString(punto - cifre.size(), '0');
    } else {
        d.intera = cifre.left(punto);
        d.frazione = cifre.mid(punto);
    }
    return d;
}

Decimale da_valuta(const Valuta& v) {
    Decimale d;
    std::int64_t n = v.decimillesimi();
    d.negativo = n < 0;
    std::uint64_t a = n < 0 ? std::uint64_t(0) - std::uint64_t(n) : std::uint64_t(n);
    d.intera = QString::number(a / 10000);
    d.frazione = QString::number(a % 10000).rightJustified(4, '0');
    return d;
}

// Keeps `decimali` fraction digits, rounding half away from zero.
void arrotonda(Decimale& d, int decimali) {
    if (d.frazione.size() <= decimali) {
        d.frazione = d.frazione.leftJustified(decimali, '0');
        return;
    }
    bool su = d.frazione[decimali] >= '5';
    QString cifre = d.intera + d.frazione.left(decimali);
    if (su) {
        int i = cifre.size() - 1;
        for (; i >= 0; --i) {
            if (cifre[i] == '9') {
                cifre[i] = '0';
            } else {
                cifre[i] = QChar(cifre[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) cifre.prepend('1');
    }
    d.intera = cifre.left(cifre.size() - decimali);
    d.frazione = cifre.right(decimali);
}

bool segnaposto(QChar c) {
    return c == '#' || c == '0';
}

QString generale(const Decimale& d) {
    QString intera = d.intera;
    while (intera.startsWith('0'))
        intera.remove(0, 1);
    QString frazione = d.frazione;
    while (frazione.endsWith('0'))
        frazione.chop(1);
    if (intera.isEmpty()) intera = "0";
    QString s = frazione.isEmpty() ? intera : intera + "," + frazione;
    return d.negativo && s != "0" ? "-" + s : s;
}

QString applica(Decimale d, const QString& pattern) {
    if (pattern.isEmpty() || pattern.compare("general", Qt::CaseInsensitive) == 0) {
        arrotonda(d, 10);
        return generale(d);
    }
    // Literal text before the first and after the last digit placeholder is kept.
    int primo = 0, ultimo = pattern.size() - 1;
    while (primo < pattern.size() && !segnaposto(pattern[primo]) && pattern[primo] != '.')
        ++primo;
    while (ultimo >= 0 && !segnaposto(pattern[ultimo]) && pattern[ultimo] != '.')
        --ultimo;
    if (primo > ultimo) return pattern;
    QString prima = pattern.left(primo), dopo = pattern.mid(ultimo + 1);
    QString corpo = pattern.mid(primo, ultimo - primo + 1);

    int punto = corpo.indexOf('.');
    QString p_intera = punto < 0 ? corpo : corpo.left(punto);
    QString p_frazione = punto < 0 ? QString() : corpo.mid(punto + 1);

    bool raggruppa = p_intera.contains(',');
    int minime_intere = 0;
    bool zero_visto = false;
    for (QChar c : p_intera) {
        if (c == '0') zero_visto = true;
        if (zero_visto && segnaposto(c)) ++minime_intere;
    }
    int massime_dec = 0, minime_dec = 0;
    for (QChar c : p_frazione) {
        if (!segnaposto(c)) continue;
        ++massime_dec;
        if (c == '0') minime_dec = massime_dec;
    }

    arrotonda(d, massime_dec);
    QString intera = d.intera;
    while (intera.startsWith('0'))
        intera.remove(0, 1);
    if (intera.size() < minime_intere) intera = intera.rightJustified(minime_intere, '0');
    if (raggruppa)
        for (int i = intera.size() - 3; i > 0; i -= 3)
            intera.insert(i, '.');
    QString frazione = d.frazione;
    while (frazione.size() > minime_dec && frazione.endsWith('0'))
        frazione.chop(1);

    QString s = frazione.isEmpty() ? intera : intera + "," + frazione;
    // A value that rounds to nothing carries no sign.
    bool zero = true;
    for (QChar c : d.intera + d.frazione)
        if (c != '0') zero = false;
    if (d.negativo && !zero) s.prepend('-');
    return prima + s + dopo;
}

} // namespace

QString formatta(double valore, const QString& pattern) {
    return applica(da_double(valore), pattern);
}

QString formatta(const Valuta& valore, const QString& pattern) {
    return applica(da_valuta(valore), pattern);
}

QString foglio_in_programma(const QString& pattern) {
    QString s = pattern;
    for (QChar& c : s) {
        if (c == '.')
            c = ',';
        else if (c == ',')
            c = '.';
    }
    return s;
}

QString formatta_foglio(double valore, const QString& pattern) {
    return formatta(valore, foglio_in_programma(pattern));
}

QString allinea_destra(const QString& testo, int n) {
    return testo.rightJustified(n, ' ', false);
}

void accoda_a_destra(QString& riga, const QString& testo, int n) {
    int eccesso = int(testo.size()) - n;
    if (eccesso <= 0) {
        riga += allinea_destra(testo, n);
        return;
    }
    int bianchi = 0;
    while (bianchi < riga.size() && riga[riga.size() - 1 - bianchi] == ' ')
        ++bianchi;
    int usabili = bianchi == riga.size() ? bianchi : std::max(0, bianchi - 1);
    riga.chop(std::min(eccesso, usabili));
    riga += testo;
}
