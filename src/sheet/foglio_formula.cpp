/*
 * Evaluates and checks formulas with a recursive descent parser, and rewrites their references by
 * pattern matching without parsing them. In the parser, espressione calls termine, which calls
 * fattore, which comes back to espressione for brackets and function arguments; they share the
 * position p and one error text. Errors do not stop the parse: it goes on with a stand-by number
 * and the caller looks at errore at the end. The same parser serves formula_valida, without a cell
 * reader, and calcola_formula, with one. Moving a formula goes through riscrivi, where a callback
 * decides the new place of each corner.
 */
#include "foglio_formula.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <vector>

// Counts in base 26 with digits 1 to 26 and no zero, hence the "- 1" before both operations: 28
// gives remainder 1, "B", then 1, "A", so "AB". Zero or less gives an empty name.
QString nome_colonna(int colonna) {
    QString s;
    while (colonna > 0) {
        int r = (colonna - 1) % 26;
        s.prepend(QChar('A' + r));
        colonna = (colonna - 1) / 26;
    }
    return s;
}

QString riferimento_cella(int riga, int colonna) {
    return nome_colonna(colonna) + QString::number(riga);
}

namespace {

// The inverse of nome_colonna: "AB" is 1 * 26 + 2 = 28. The callers pass one to three letters from
// A to Z, so the result stays within 18278.
int colonna_da_nome(QStringView lettere) {
    int c = 0;
    for (QChar ch : lettere)
        c = c * 26 + (ch.toUpper().unicode() - 'A' + 1);
    return c;
}

// ------------------------------------------------------------ evaluation
struct Parser {
    QString s;
    int p = 0;
    const LettoreCelle* leggi = nullptr; // null: syntax check only
    QString errore;

    void spazi() {
        while (p < s.size() && s[p].isSpace())
            ++p;
    }
    bool fine() {
        spazi();
        return p >= s.size();
    }
    // Spaces are skipped even when ch is not found; apart from them p moves on a match alone.
    bool prendi(QChar ch) {
        spazi();
        if (p < s.size() && s[p] == ch) {
            ++p;
            return true;
        }
        return false;
    }
    void sbaglia(const QString& e) {
        // The first error wins, since later ones may just follow from it.
        if (errore.isEmpty()) errore = e;
    }

    // A reference at p (without moving when there is none).
    bool riferimento(int& r, int& c) {
        spazi();
        // The lookahead keeps function names and longer words out: "LOG10(" is not the cell LOG10,
        // nor is "A1B" the cell A1. The match must start exactly at p.
        static const QRegularExpression re("\\G\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})(?![A-Za-z0-9_(])");
        auto m =
            re.match(s, p, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) return false;
        c = colonna_da_nome(m.captured(1));
        r = m.captured(2).toInt();
        // "A0" fits the pattern but names no cell; fattore then reads it as a name and reports
        // "#NOME?".
        if (r < 1 || c < 1) return false;
        p = m.capturedEnd(0);
        return true;
    }

    ValoreCella cella(int r, int c) {
        // In a syntax check a cell counts as the number 0, which is why "1/A1" ends in "#DIV/0!"
        // there.
        if (!leggi) return {true, 0, false};
        return (*leggi)(r, c);
    }

    // Function arguments: each a range or an expression; the numbers they give.
    void argomenti(std::vector<double>& valori) {
        if (prendi(')')) return;
        do {
            // The start of the argument, to go back to when what looked like a range or a lone
            // reference turns out to open an expression, as in "A1*2".
            int salva = p;
            int r1, c1, r2, c2;
            bool fatto = false;
            if (riferimento(r1, c1)) {
                if (prendi(':') && riferimento(r2, c2)) {
                    // The corners may come in either order: "C4:A1" reads the same cells as
                    // "A1:C4".
                    if (r2 < r1) std::swap(r1, r2);
                    if (c2 < c1) std::swap(c1, c2);
                    for (int r = r1; r <= r2; ++r)
                        for (int c = c1; c <= c2; ++c) {
                            ValoreCella v = cella(r, c);
                            if (v.errore) sbaglia("#VALORE!");
                            if (v.numero) valori.push_back(v.valore);
                        }
                    fatto = true;
                } else {
                    p = salva;
                    // A lone reference in a function skips texts, as a range does.
                    if (riferimento(r1, c1)) {
                        spazi();
                        // The reference is the whole argument when a separator or the closing
                        // bracket follows; otherwise espressione reads it again from its start.
                        if (p >= s.size() || s[p] == ',' || s[p] == ')' || s[p] == ';') {
                            ValoreCella v = cella(r1, c1);
                            if (v.errore) sbaglia("#VALORE!");
                            if (v.numero) valori.push_back(v.valore);
                            fatto = true;
                        } else {
                            p = salva;
                        }
                    }
                }
            }
            // Inside an expression a text cell counts as 0 and is not skipped: with a text in A1,
            // COUNT(A1) gives 0 but COUNT(A1+0) gives 1.
            if (!fatto) valori.push_back(espressione());
        } while (prendi(',') || prendi(';'));
        if (!prendi(')')) sbaglia("#SINTASSI");
    }

    double fattore() {
        spazi();
        if (p >= s.size()) {
            sbaglia("#SINTASSI");
            return 0;
        }
        // Signs recurse, so "--2" is 2, and they bind tighter than * and /.
        if (prendi('-')) return -fattore();
        if (prendi('+')) return fattore();
        if (prendi('(')) {
            double v = espressione();
            if (!prendi(')')) sbaglia("#SINTASSI");
            return v;
        }
        QChar ch = s[p];
        if (ch.isDigit() || ch == '.') {
            int i = p;
            while (p < s.size() && (s[p].isDigit() || s[p] == '.'))
                ++p;
            if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
                int j = p + 1;
                if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
                // The exponent is taken when a digit follows: "2E3" is 2000, while in "2E" the
                // letter stays unread and ends as a syntax error.
                if (j < s.size() && s[j].isDigit()) {
                    p = j;
                    while (p < s.size() && s[p].isDigit())
                        ++p;
                }
            }
            bool ok = false;
            double v = s.mid(i, p - i).toDouble(&ok);
            if (!ok) sbaglia("#SINTASSI");
            return v;
        }
        int r, c;
        if (riferimento(r, c)) {
            if (prendi(':')) { // a range outside a function
                sbaglia("#VALORE!");
                int r2, c2;
                // Read just to move p past the second corner; the result is already an error.
                riferimento(r2, c2);
                return 0;
            }
            ValoreCella v = cella(r, c);
            if (v.errore) sbaglia("#VALORE!");
            // Outside a lone function argument, texts and empty cells are worth 0.
            return v.numero ? v.valore : 0;
        }
        if (ch.isLetter()) {
            int i = p;
            while (p < s.size() && (s[p].isLetterOrNumber() || s[p] == '.' || s[p] == '_'))
                ++p;
            const QString nome = s.mid(i, p - i).toUpper();
            if (!prendi('(')) {
                sbaglia("#NOME?");
                return 0;
            }
            std::vector<double> v;
            // The arguments are read before the name is recognised, so p passes the closing
            // bracket in any case, and an error inside them is reported ahead of "#NOME?".
            argomenti(v);
            if (nome == "SUM" || nome == "SOMMA") {
                double t = 0;
                for (double x : v)
                    t += x;
                return t;
            }
            if (nome == "COUNT" || nome == "CONTA.NUMERI") return double(v.size());
            if (nome == "AVERAGE" || nome == "MEDIA") {
                // No numbers means no mean; MIN and MAX give 0 in the same case.
                if (v.empty()) {
                    sbaglia("#DIV/0!");
                    return 0;
                }
                double t = 0;
                for (double x : v)
                    t += x;
                return t / double(v.size());
            }
            if (nome == "MIN" || nome == "MAX") {
                if (v.empty()) return 0;
                double m = v[0];
                for (double x : v)
                    m = nome == "MIN" ? std::min(m, x) : std::max(m, x);
                return m;
            }
            sbaglia("#NOME?");
            return 0;
        }
        sbaglia("#SINTASSI");
        ++p;
        return 0;
    }

    // Works from left to right: "8/4/2" is 1.
    double termine() {
        double v = fattore();
        for (;;) {
            if (prendi('*')) {
                v *= fattore();
            } else if (prendi('/')) {
                double d = fattore();
                if (d == 0) {
                    sbaglia("#DIV/0!");
                    // A finite value lets the parse go on to the end of the formula.
                    v = 0;
                } else {
                    v /= d;
                }
            } else {
                return v;
            }
        }
    }

    // Whole terms are added, so products come first: "2+3*4" is 14.
    double espressione() {
        double v = termine();
        for (;;) {
            if (prendi('+'))
                v += termine();
            else if (prendi('-'))
                v -= termine();
            else
                return v;
        }
    }
};

// Rewrites the references outside quoted texts. `f` gets each corner with its
// "$" flags and whether it opens a range; false turns the reference into "#RIF!".
using Riscrittura = std::function<bool(int& r, int& c, bool ass_r, bool ass_c, Angolo angolo)>;

QString riscrivi(const QString& formula, const Riscrittura& f) {
    static const QRegularExpression re("(?<![A-Za-z0-9_.$])(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]{1,7})"
                                       "(?::(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]{1,7}))?(?![A-Za-z0-9_(])");
    QString out;
    int i = 0;
    while (i < formula.size()) {
        if (formula[i] == '"') {
            int j = formula.indexOf('"', i + 1);
            // An unclosed quote makes the rest of the formula text, copied as it is.
            if (j < 0) j = formula.size() - 1;
            out += formula.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        int q = formula.indexOf('"', i);
        if (q < 0) q = formula.size();
        const QString pezzo = formula.mid(i, q - i);
        int ultimo = 0;
        auto it = re.globalMatch(pezzo);
        while (it.hasNext()) {
            auto m = it.next();
            out += pezzo.mid(ultimo, m.capturedStart(0) - ultimo);
            ultimo = m.capturedEnd(0);
            int ra = 0, ca = 0, rb = 0, cb = 0;
            // Reads the four groups from base on ("$", letters, "$", digits), 1 for the first
            // corner and 5 for the second, and lets f move the corner. The "$" signs are put back
            // and letters come out in capitals: "$b3" unmoved is "$B3".
            auto angolo = [&](int base, Angolo tipo, QString& testo, int& r, int& c) {
                bool ar = !m.captured(base + 2).isEmpty(), ac = !m.captured(base).isEmpty();
                c = colonna_da_nome(m.captured(base + 1));
                r = m.captured(base + 3).toInt();
                if (!f(r, c, ar, ac, tipo) || r < 1 || c < 1) return false;
                testo = (ac ? "$" : "") + nome_colonna(c) + (ar ? "$" : "") + QString::number(r);
                return true;
            };
            QString a, b;
            bool intervallo = m.capturedLength(6) > 0;
            bool ok = angolo(1, intervallo ? Angolo::Inizio : Angolo::Singolo, a, ra, ca);
            // angolo stands before ok so that f sees the last corner even when the first is gone.
            if (intervallo) ok = angolo(5, Angolo::Fine, b, rb, cb) && ok && rb >= ra && cb >= ca;
            out += ok ? (intervallo ? a + ":" + b : a) : QStringLiteral("#RIF!");
        }
        out += pezzo.mid(ultimo);
        i = q;
    }
    return out;
}

} // namespace

bool leggi_riferimento(const QString& testo, int& riga, int& colonna) {
    // "$A$1": one to three letters, one to seven digits, each maybe after a
    // "$". Read by hand: a workbook of a million cells reads one per cell.
    const QStringView t = QStringView(testo).trimmed();
    qsizetype i = 0;
    const auto lettera = [&](qsizetype k) {
        return k < t.size() && ((t[k] >= u'A' && t[k] <= u'Z') || (t[k] >= u'a' && t[k] <= u'z'));
    };
    const auto cifra = [&](qsizetype k) { return k < t.size() && t[k] >= u'0' && t[k] <= u'9'; };
    if (i < t.size() && t[i] == u'$') ++i;
    const qsizetype lettere = i;
    while (lettera(i))
        ++i;
    // The letter count is checked here and the digit count below; anything left after the digits,
    // as in "B3x", is refused too.
    if (i == lettere || i - lettere > 3) return false;
    const QStringView nome = t.sliced(lettere, i - lettere);
    if (i < t.size() && t[i] == u'$') ++i;
    const qsizetype cifre = i;
    int r = 0;
    while (cifra(i))
        r = r * 10 + (t[i++].unicode() - u'0');
    if (i == cifre || i - cifre > 7 || i != t.size()) return false;
    colonna = colonna_da_nome(nome);
    riga = r;
    // "B0" fills both outputs and still returns false, so they mean something after true alone.
    return riga >= 1 && colonna >= 1;
}

bool formula_valida(const QString& formula) {
    Parser ps;
    ps.s = formula;
    if (formula.trimmed().isEmpty()) return false;
    ps.espressione();
    if (!ps.fine()) ps.sbaglia("#SINTASSI");
    // A division by zero passes because the cells were all read as 0; with real values the formula
    // may work.
    return ps.errore.isEmpty() || ps.errore == "#DIV/0!";
}

RisultatoFormula calcola_formula(const QString& formula, const LettoreCelle& leggi) {
    Parser ps;
    ps.s = formula;
    ps.leggi = &leggi;
    // Set before parsing, or the "#" would be reported as a syntax error.
    if (formula.contains("#RIF!")) ps.sbaglia("#RIF!");
    double v = ps.espressione();
    if (!ps.fine()) ps.sbaglia("#SINTASSI");
    // Catches results too large for a double, as "1E308*10".
    if (ps.errore.isEmpty() && !std::isfinite(v)) ps.sbaglia("#NUM!");
    RisultatoFormula r;
    r.ok = ps.errore.isEmpty();
    r.valore = r.ok ? v : 0;
    r.errore = ps.errore;
    return r;
}

QString trasforma_riferimenti(const QString& formula, const SpostaRiferimento& sposta) {
    // The "$" flags are ignored: when cells themselves move, "$A$1" must follow its cell as "A1"
    // does.
    return riscrivi(formula, [&](int& r, int& c, bool, bool, Angolo angolo) {
        auto n = sposta(r, c, angolo);
        if (!n) return false;
        r = n->first;
        c = n->second;
        return true;
    });
}

QString sposta_formula(const QString& formula, int dr, int dc) {
    // Moved by (2, 1), "A1" becomes "B3" and "$A1" becomes "$A3"; moved by (-1, 0), "A1" would
    // reach row 0 and turns into "#RIF!".
    return riscrivi(formula, [&](int& r, int& c, bool ar, bool ac, Angolo) {
        if (!ar) r += dr;
        if (!ac) c += dc;
        return r >= 1 && c >= 1;
    });
}
