#include "foglio_formato.h"

#include <QFontMetricsF>
#include <cmath>

#include "formato.h"
#include "valuta.h"

namespace {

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

QString formato_per_file(const QString& formato_italiano) {
    if (pattern_generale(formato_italiano)) return "General";
    // A date's dots and commas are its own text in both notations.
    if (pattern_data(formato_italiano)) return formato_italiano;
    return scambia_separatori(formato_italiano);
}

QString formato_da_file(const QString& codice_file) {
    if (pattern_generale(codice_file)) return FORMATO_GENERALE;
    if (pattern_data(codice_file)) return codice_file;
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
    if (!migliaia_al_loro_posto(intero)) return false;
    intero.remove('.');
    senza = intero;
    if (virgola >= 0) senza += '.' + t.mid(virgola + 1);
    bool ok = false;
    double v = senza.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    valore = percento ? v / 100 : v;
    return true;
}

QString numero_nella_colonna(const QString& testo, double larghezza, const QFontMetricsF& fm) {
    if (fm.horizontalAdvance(testo) <= larghezza) return testo;
    const double cancelletto = fm.horizontalAdvance(QLatin1Char('#'));
    const int quanti = cancelletto > 0 ? int(std::floor(larghezza / cancelletto)) : 0;
    return QString(std::max(0, quanti), QLatin1Char('#'));
}
