#include "foglio_formato.h"

#include <QStringList>
#include <cmath>

namespace {

bool generale(const QString& f) {
    const QString t = f.trimmed();
    return t.isEmpty() || t.compare("general", Qt::CaseInsensitive) == 0 ||
           t.compare("generale", Qt::CaseInsensitive) == 0;
}

QString forma_generale(double v) {
    if (!std::isfinite(v)) return "#NUM!";
    QString s = QString::number(v, 'g', 10);
    if (s.contains('e')) return s.replace('.', ',');
    return s.replace('.', ',');
}

// Splits on ";" outside quotes.
QStringList sezioni(const QString& f) {
    QStringList out;
    QString cur;
    bool virgolette = false;
    for (int i = 0; i < f.size(); ++i) {
        QChar ch = f[i];
        if (ch == '"') virgolette = !virgolette;
        if (ch == '\\' && i + 1 < f.size()) {
            cur += ch;
            cur += f[++i];
            continue;
        }
        if (ch == ';' && !virgolette) {
            out << cur;
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out << cur;
    return out;
}

QString applica_sezione(double v, const QString& sez) {
    // Pieces: literal text before the digits, the digit pattern, text after.
    QString prima, dopo, schema;
    bool percento = false;
    int stato = 0; // 0 before the pattern, 1 inside, 2 after
    for (int i = 0; i < sez.size(); ++i) {
        QChar ch = sez[i];
        if (ch == '"') {
            int j = sez.indexOf('"', i + 1);
            if (j < 0) j = sez.size();
            QString lett = sez.mid(i + 1, j - i - 1);
            (stato == 0 ? prima : dopo) += lett;
            if (stato == 1) stato = 2;
            i = j;
            continue;
        }
        if (ch == '\\' && i + 1 < sez.size()) {
            (stato == 0 ? prima : dopo) += sez[++i];
            if (stato == 1) stato = 2;
            continue;
        }
        if (ch == '[') { // colours and conditions are not shown
            int j = sez.indexOf(']', i);
            i = j < 0 ? sez.size() : j;
            continue;
        }
        if (ch == '_' || ch == '*') { // padding codes take one character
            ++i;
            continue;
        }
        bool cifra = ch == '0' || ch == '#' || ch == '?';
        bool separatore = (ch == '.' || ch == ',') && stato == 1;
        if (cifra || (separatore && stato == 1)) {
            if (stato == 2) { // a second pattern: treat as literal
                dopo += ch;
                continue;
            }
            stato = 1;
            schema += ch;
            continue;
        }
        if (ch == '%') percento = true;
        if (stato == 1) stato = 2;
        (stato == 0 ? prima : dopo) += ch;
    }
    if (percento) v *= 100;
    if (schema.isEmpty()) return prima + dopo;

    int virgola = schema.indexOf(',');
    QString intero = virgola < 0 ? schema : schema.left(virgola);
    QString decimale = virgola < 0 ? QString() : schema.mid(virgola + 1);
    decimale.remove('.');
    const bool migliaia = intero.contains('.');
    // Points after the last digit of the integer part scale by thousands.
    int scala = 0;
    while (intero.endsWith('.')) {
        intero.chop(1);
        ++scala;
    }
    for (int k = 0; k < scala; ++k)
        v /= 1000;
    const int min_int = intero.count('0');
    const int min_dec = decimale.count('0');
    const int max_dec = decimale.size();

    QString cifre = QString::number(std::fabs(v), 'f', max_dec);
    QString pi = cifre, pd;
    int punto = cifre.indexOf('.');
    if (punto >= 0) {
        pi = cifre.left(punto);
        pd = cifre.mid(punto + 1);
    }
    while (pd.size() > min_dec && pd.endsWith('0'))
        pd.chop(1);
    if (pi == "0" && min_int == 0) pi.clear();
    while (pi.size() < min_int)
        pi.prepend('0');
    if (migliaia) {
        for (int k = pi.size() - 3; k > 0; k -= 3)
            pi.insert(k, '.');
    }
    QString num = pi;
    if (!pd.isEmpty()) num += ',' + pd;
    if (num.isEmpty()) num = ""; // "#" with zero shows nothing
    return prima + num + dopo;
}

// Swaps the two separators outside quoted literals and escapes.
QString scambia_separatori(const QString& f) {
    QString out;
    bool virgolette = false;
    for (int i = 0; i < f.size(); ++i) {
        QChar ch = f[i];
        if (ch == '"') virgolette = !virgolette;
        if (!virgolette && ch == '\\' && i + 1 < f.size()) {
            out += ch;
            out += f[++i];
            continue;
        }
        if (!virgolette && ch == '[') {
            int j = f.indexOf(']', i);
            if (j < 0) j = f.size() - 1;
            out += f.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (!virgolette && ch == '.')
            out += ',';
        else if (!virgolette && ch == ',')
            out += '.';
        else
            out += ch;
    }
    return out;
}

} // namespace

QString formatta_numero_foglio(double valore, const QString& formato) {
    if (generale(formato)) return forma_generale(valore);
    if (!std::isfinite(valore)) return "#NUM!";
    const QStringList sez = sezioni(formato);
    if (valore < 0 && sez.size() >= 2) return applica_sezione(-valore, sez[1]);
    if (valore == 0 && sez.size() >= 3) return applica_sezione(0, sez[2]);
    QString s = applica_sezione(valore, sez[0]);
    // One section for every sign: a negative shows its minus unless it rounds to zero.
    if (valore < 0) {
        bool solo_zeri = true;
        for (QChar ch : s)
            if (ch.isDigit() && ch != '0') solo_zeri = false;
        if (!solo_zeri) s.prepend('-');
    }
    return s;
}

QString formato_per_file(const QString& formato_italiano) {
    if (generale(formato_italiano)) return "General";
    return scambia_separatori(formato_italiano);
}

QString formato_da_file(const QString& codice_file) {
    if (generale(codice_file)) return FORMATO_GENERALE;
    return scambia_separatori(codice_file);
}

bool leggi_numero_italiano(const QString& testo, double& valore) {
    QString t = testo.trimmed();
    if (t.isEmpty()) return false;
    bool percento = t.endsWith('%');
    if (percento) t.chop(1);
    // Thousands points only where they group three digits.
    QString senza;
    int virgola = t.indexOf(',');
    QString intero = virgola < 0 ? t : t.left(virgola);
    if (intero.contains('.')) {
        const QStringList gruppi = intero.split('.');
        for (int i = 1; i < gruppi.size(); ++i)
            if (gruppi[i].size() != 3) return false;
        intero.remove('.');
    }
    senza = intero;
    if (virgola >= 0) senza += '.' + t.mid(virgola + 1);
    bool ok = false;
    double v = senza.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    valore = percento ? v / 100 : v;
    return true;
}
