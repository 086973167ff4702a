/*
 * Checks the number formats a user types, turns them into and out of a workbook's notation, and
 * reads and fits numbers written the Italian way. A typed format goes through
 * motivo_formato_non_applicabile, which answers with the first reason to refuse it, or an empty
 * string. The two conversions share one separator swap, but first let general formats and date
 * patterns leave by their own way, since a date's punctuation must stay as it is. The functions
 * keep no state between calls apart from constant tables and regular expressions.
 */
#include "foglio_formato.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "formato.h"
#include "valuta.h"

namespace {

// Swaps the two separators outside quoted literals and escapes.
QString scambia_separatori(const QString& f) {
    // Turns "#.##0,00" into "#,##0.00"; a second pass gives the first text back, so both
    // directions can use it.
    QString out;
    bool virgolette = false;
    for (int i = 0; i < f.size(); ++i) {
        QChar ch = f[i];
        if (ch == '"') virgolette = !virgolette;
        // An escaped character goes out with its backslash, so an escaped quote does not flip
        // virgolette.
        if (!virgolette && ch == '\\' && i + 1 < f.size()) {
            out += ch;
            out += f[++i];
            continue;
        }
        if (!virgolette && ch == '[') {
            int j = f.indexOf(']', i);
            // An unclosed bracket takes the rest of the text with it, unswapped.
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

// A code in square brackets that the formatter knows: a colour (by name or
// number, English or Italian), a currency or language ("$€-410"), an
// elapsed time ("h", "mm", "ss"). A condition is known, but not applied.
enum class Parentesi { Nota, Condizione, Sconosciuta };

Parentesi codice_tra_parentesi(const QString& codice) {
    static const QStringList colori = {"black",   "blue",  "cyan",   "green",  "magenta",
                                       "red",     "white", "yellow", "nero",   "blu",
                                       "azzurro", "verde", "rosso",  "bianco", "giallo"};
    const QString c = codice.trimmed().toLower();
    if (c.isEmpty()) return Parentesi::Sconosciuta;
    if (c[0] == '<' || c[0] == '>' || c[0] == '=') return Parentesi::Condizione;
    if (c[0] == '$' || colori.contains(c)) return Parentesi::Nota;
    // The longer word must come first: "colore5" also starts with "color", which would leave "e5",
    // not a number, and refuse it.
    for (const char* colore : {"colore", "color"})
        if (c.startsWith(QLatin1String(colore))) {
            bool ok = false;
            const int n = c.mid(int(qstrlen(colore))).toInt(&ok);
            return ok && n >= 1 && n <= 56 ? Parentesi::Nota : Parentesi::Sconosciuta;
        }
    // One letter repeated, as "hh" or "ss"; "hm" mixes two and is unknown.
    if (QStringLiteral("hms").contains(c[0]) && c.count(c[0]) == c.size()) return Parentesi::Nota;
    return Parentesi::Sconosciuta;
}

} // namespace

QString motivo_formato_non_applicabile(const QString& formato) {
    if (pattern_generale(formato)) return {};
    // The sections, each with the characters that are codes (not quoted,
    // escaped, padding or in brackets), read as the formatter reads them.
    QStringList sezioni{QString()}, codici{QString()};
    // Two lists grow side by side: sezioni keeps the full text of a section, codici just its
    // active characters, so a "0" in quotes or after a backslash is not taken for a digit.
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar ch = formato[i];
        if (ch == '"') {
            const qsizetype j = formato.indexOf('"', i + 1);
            if (j < 0) return QStringLiteral("un testo tra virgolette non è chiuso");
            sezioni.back() += formato.mid(i, j - i + 1);
            i = j;
        } else if (ch == '[') {
            const qsizetype j = formato.indexOf(']', i + 1);
            if (j < 0) return QStringLiteral("una parentesi quadra non è chiusa");
            const QString codice = formato.mid(i + 1, j - i - 1);
            switch (codice_tra_parentesi(codice)) {
            case Parentesi::Condizione:
                return "il foglio non applica le condizioni come [" + codice + "]";
            case Parentesi::Sconosciuta:
                return "il codice [" + codice + "] non è conosciuto dal foglio";
            case Parentesi::Nota:
                break;
            }
            sezioni.back() += formato.mid(i, j - i + 1);
            i = j;
        } else if ((ch == '\\' || ch == '_' || ch == '*') && i + 1 < formato.size()) {
            sezioni.back() += formato.mid(i, 2);
            ++i;
        } else if (ch == ';') {
            // Both lists get a new entry together, so index k below means the same section in
            // each.
            sezioni << QString();
            codici << QString();
        } else {
            sezioni.back() += ch;
            codici.back() += ch;
        }
    }
    if (sezioni.size() > 4) return QStringLiteral("ha più di quattro sezioni");
    // The fourth section is for texts, which show as they are.
    for (qsizetype k = 0; k < std::min<qsizetype>(sezioni.size(), 3); ++k) {
        const QString& c = codici[k];
        // A date has no digit codes to show, so it must pass before the test for missing digits.
        if (pattern_data(sezioni[k])) continue;
        const bool cifre = c.contains('0') || c.contains('#') || c.contains('?');
        // An empty section shows nothing on purpose (";;;" hides the values).
        if (k == 0 && !cifre && !sezioni[k].isEmpty())
            return QStringLiteral("non mostra il numero: mancano le cifre (0, # o ?) o una data");
        if (c.contains('@')) return QStringLiteral("il testo (@) può stare solo nella quarta sezione");
        // Needs a digit code or separator before the E and a sign after it: "0,00E+00" is caught,
        // a plain letter E is not.
        static const QRegularExpression scientifica(QStringLiteral("[0#?.,]E[+-]"),
                                                    QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression frazione(QStringLiteral("[0#?] */ *[0-9#?]"));
        if (c.contains(scientifica))
            return QStringLiteral("il foglio non mostra i numeri in notazione scientifica");
        // A slash after a text ("0 €/mq") is text.
        if (c.contains(frazione)) return QStringLiteral("il foglio non mostra i numeri come frazioni");
    }
    return {};
}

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
    // valore is written just on success: "1.234,5%" becomes 1234.5 and gives 12.345.
    valore = percento ? v / 100 : v;
    return true;
}

QString numero_nella_colonna(const QString& testo, double larghezza, const QFontMetricsF& fm) {
    if (fm.horizontalAdvance(testo) <= larghezza) return testo;
    const double cancelletto = fm.horizontalAdvance(QLatin1Char('#'));
    // A width of 30 with a "#" of 7 gives four; a zero advance must not be divided by, and a
    // negative width ends as an empty text.
    const int quanti = cancelletto > 0 ? int(std::floor(larghezza / cancelletto)) : 0;
    return QString(std::max(0, quanti), QLatin1Char('#'));
}
