#include "formato.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "valuta.h"

namespace formato_cpp {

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

// Multiplies by 10^n (n < 0 divides) by moving the decimal point.
void sposta_virgola(Decimale& d, int n) {
    for (; n > 0; --n) {
        d.intera += d.frazione.isEmpty() ? QChar('0') : d.frazione[0];
        if (!d.frazione.isEmpty()) d.frazione.remove(0, 1);
    }
    for (; n < 0; ++n) {
        d.frazione.prepend(d.intera.isEmpty() ? QChar('0') : d.intera.back());
        if (!d.intera.isEmpty()) d.intera.chop(1);
    }
}

bool zero(const Decimale& d) {
    for (QChar c : d.intera + d.frazione)
        if (c != '0') return false;
    return true;
}

bool segnaposto(QChar c) {
    return c == '#' || c == '0' || c == '?';
}

// The general form: up to ten significant digits, Italian comma.
QString forma_generale(double v) {
    return QString::number(v, 'g', 10).replace('.', ',');
}

// Splits a pattern into its sections (positive;negative;zero) at the ";"
// outside quotes and escapes.
QStringList sezioni(const QString& pattern) {
    QStringList out;
    QString cur;
    bool virgolette = false;
    for (int i = 0; i < pattern.size(); ++i) {
        QChar ch = pattern[i];
        if (ch == '"') virgolette = !virgolette;
        if (ch == '\\' && i + 1 < pattern.size()) {
            cur += ch;
            cur += pattern[++i];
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

// Which of "." and "," marks the decimals in a digit pattern. A pattern with
// both: the last one. A separator written twice groups thousands. One written
// once groups when it stands between a "#" and exactly three placeholders at
// the end ("###,##0", "#.##0", "#.###"); otherwise it marks the decimals
// ("##0.000", "0,000", "0,00").
QChar separatore_decimale(const QString& schema) {
    const int ultimo_punto = schema.lastIndexOf('.'), ultima_virgola = schema.lastIndexOf(',');
    if (ultimo_punto >= 0 && ultima_virgola >= 0) return ultimo_punto > ultima_virgola ? '.' : ',';
    const int pos = std::max(ultimo_punto, ultima_virgola);
    if (pos < 0) return '.';
    const QChar sep = schema[pos];
    const QChar altro = sep == '.' ? ',' : '.';
    if (schema.count(sep) > 1) return altro;
    const QString dopo = schema.mid(pos + 1);
    bool tre = dopo.size() == 3;
    for (QChar c : dopo)
        if (!segnaposto(c)) tre = false;
    return tre && pos > 0 && (schema[pos - 1] == '#' || schema[pos - 1] == '?') ? altro : sep;
}

QString applica_sezione(Decimale d, const QString& sezione) {
    // Literal text before the digits, the digit pattern, literal text after.
    QString prima, dopo, schema;
    bool percento = false;
    int stato = 0; // 0 before the pattern, 1 inside, 2 after
    auto letterale = [&](const QString& t) {
        (stato == 0 ? prima : dopo) += t;
        if (stato == 1) stato = 2;
    };
    for (int i = 0; i < sezione.size(); ++i) {
        QChar ch = sezione[i];
        if (ch == '"') {
            int j = sezione.indexOf('"', i + 1);
            if (j < 0) j = sezione.size();
            letterale(sezione.mid(i + 1, j - i - 1));
            i = j;
            continue;
        }
        if (ch == '\\' && i + 1 < sezione.size()) {
            letterale(sezione[++i]);
            continue;
        }
        if (ch == '[') { // colours and conditions are not shown
            int j = sezione.indexOf(']', i);
            i = j < 0 ? sezione.size() : j;
            continue;
        }
        if (ch == '_' || ch == '*') { // padding codes take one character
            ++i;
            continue;
        }
        bool separatore = (ch == '.' || ch == ',') && stato == 1;
        if ((segnaposto(ch) && stato != 2) || separatore) {
            stato = 1;
            schema += ch;
            continue;
        }
        if (ch == '%') percento = true;
        letterale(ch);
    }
    if (schema.isEmpty()) return prima + dopo;
    if (percento) sposta_virgola(d, 2);

    const QChar dec = separatore_decimale(schema), gruppo = dec == '.' ? ',' : '.';
    const int pos_dec = schema.indexOf(dec);
    QString p_intera = pos_dec < 0 ? schema : schema.left(pos_dec);
    QString p_frazione = pos_dec < 0 ? QString() : schema.mid(pos_dec + 1);
    p_frazione.remove(gruppo);
    // Group separators after the last integer digit scale by thousands.
    while (p_intera.endsWith(gruppo)) {
        p_intera.chop(1);
        sposta_virgola(d, -3);
    }
    const bool raggruppa = p_intera.contains(gruppo);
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
    if (d.negativo && !zero(d)) s.prepend('-');
    return prima + s + dopo;
}

// ---- dates and times: the value is a day count (1 = 1 January 1900, the
// spreadsheets' serial date), its fraction the time of day.

struct PezzoData {
    QString codice; // "yyyy", "mm", "h", "AM/PM" ...; empty for a literal
    QString testo;  // the literal
};

// The pieces of a date section: codes of one letter repeated, AM/PM and A/P,
// elapsed "[h]"; quoted and escaped text, and anything else, literal.
std::vector<PezzoData> pezzi_data(const QString& sezione) {
    std::vector<PezzoData> pezzi;
    auto letterale = [&](const QString& t) {
        if (!pezzi.empty() && pezzi.back().codice.isEmpty())
            pezzi.back().testo += t;
        else
            pezzi.push_back({{}, t});
    };
    for (int i = 0; i < sezione.size(); ++i) {
        const QChar ch = sezione[i];
        if (ch == '"') {
            int j = sezione.indexOf('"', i + 1);
            if (j < 0) j = sezione.size();
            letterale(sezione.mid(i + 1, j - i - 1));
            i = j;
        } else if (ch == '\\' && i + 1 < sezione.size()) {
            letterale(sezione[++i]);
        } else if (ch == '[') {
            int j = sezione.indexOf(']', i);
            if (j < 0) j = sezione.size();
            const QString dentro = sezione.mid(i + 1, j - i - 1).toLower();
            if (!dentro.isEmpty() && QStringLiteral("hms").contains(dentro[0]) &&
                dentro.count(dentro[0]) == dentro.size())
                pezzi.push_back({"[" + dentro + "]", {}});
            i = j;
        } else if (sezione.mid(i, 5).compare("AM/PM", Qt::CaseInsensitive) == 0) {
            pezzi.push_back({"AM/PM", {}});
            i += 4;
        } else if (sezione.mid(i, 3).compare("A/P", Qt::CaseInsensitive) == 0) {
            pezzi.push_back({"A/P", {}});
            i += 2;
        } else if (QStringLiteral("dmyhs").contains(ch.toLower()) ||
                   (ch == '0' && i > 0 && sezione[i - 1] == '.')) {
            if (ch == '0') { // tenths of a second after "ss.": shown as 0
                letterale("0");
                continue;
            }
            int j = i;
            while (j < sezione.size() && sezione[j].toLower() == ch.toLower())
                ++j;
            pezzi.push_back({sezione.mid(i, j - i).toLower(), {}});
            i = j - 1;
        } else if (ch == '_' || ch == '*') {
            ++i;
        } else {
            letterale(ch);
        }
    }
    // "m" and "mm" are minutes right after an hour or right before seconds.
    for (std::size_t k = 0; k < pezzi.size(); ++k) {
        QString& c = pezzi[k].codice;
        if (c != "m" && c != "mm") continue;
        auto vicino = [&](int passo) -> QString {
            for (int j = int(k) + passo; j >= 0 && j < int(pezzi.size()); j += passo)
                if (!pezzi[j].codice.isEmpty()) return pezzi[j].codice;
            return {};
        };
        const QString prima = vicino(-1), dopo = vicino(1);
        if (prima.startsWith('h') || prima.startsWith("[h") || dopo.startsWith('s'))
            c = c == "m" ? QStringLiteral("min") : QStringLiteral("mmin");
    }
    return pezzi;
}

// A section that writes a date or a time rather than digits.
bool sezione_data(const QString& sezione) {
    for (const PezzoData& p : pezzi_data(sezione))
        if (!p.codice.isEmpty()) return true;
    return false;
}

QString applica_data(double seriale, const QString& sezione) {
    if (seriale < 0 || seriale >= 2958466) return "#NUM!"; // before 1900 or after 9999
    // Day 60 is 29 February 1900, a day that never was but the serial counts.
    double giorni = std::floor(seriale);
    qint64 secondi = std::llround((seriale - giorni) * 86400);
    if (secondi >= 86400) {
        secondi -= 86400;
        giorni += 1;
    }
    const qint64 g = qint64(giorni);
    const QDate data = g >= 61 ? QDate(1899, 12, 30).addDays(g) : QDate(1899, 12, 31).addDays(g);
    const std::vector<PezzoData> pezzi = pezzi_data(sezione);
    bool dodici = false;
    for (const PezzoData& p : pezzi)
        if (p.codice == "AM/PM" || p.codice == "A/P") dodici = true;
    const int ore = int(secondi / 3600), minuti = int(secondi / 60 % 60), sec = int(secondi % 60);
    const QLocale it(QLocale::Italian, QLocale::Italy);
    auto due = [](qint64 n) { return QString::number(n).rightJustified(2, '0'); };
    QString out;
    for (const PezzoData& p : pezzi) {
        const QString& c = p.codice;
        if (c.isEmpty())
            out += p.testo;
        else if (c == "d")
            out += QString::number(data.day());
        else if (c == "dd")
            out += due(data.day());
        else if (c == "ddd")
            out += it.dayName(data.dayOfWeek(), QLocale::ShortFormat);
        else if (c.startsWith("dddd"))
            out += it.dayName(data.dayOfWeek(), QLocale::LongFormat);
        else if (c == "m")
            out += QString::number(data.month());
        else if (c == "mm")
            out += due(data.month());
        else if (c == "mmm")
            out += it.monthName(data.month(), QLocale::ShortFormat);
        else if (c == "mmmm" || c.size() > 5)
            out += it.monthName(data.month(), QLocale::LongFormat);
        else if (c == "mmmmm")
            out += it.monthName(data.month(), QLocale::LongFormat).left(1).toUpper();
        else if (c == "y" || c == "yy")
            out += due(data.year() % 100);
        else if (c.startsWith('y'))
            out += QString::number(data.year());
        else if (c == "min")
            out += QString::number(minuti);
        else if (c == "mmin")
            out += due(minuti);
        else if (c == "h" || c == "hh") {
            int h = dodici ? (ore % 12 == 0 ? 12 : ore % 12) : ore;
            out += c == "h" ? QString::number(h) : due(h);
        } else if (c == "s")
            out += QString::number(sec);
        else if (c.startsWith('s'))
            out += due(sec);
        else if (c == "AM/PM")
            out += ore < 12 ? "AM" : "PM";
        else if (c == "A/P")
            out += ore < 12 ? "A" : "P";
        else if (c.startsWith("[h"))
            out += QString::number(g * 24 + ore);
        else if (c.startsWith("[m"))
            out += QString::number((g * 24 + ore) * 60 + minuti);
        else if (c.startsWith("[s"))
            out += QString::number(qint64(seriale * 86400 + 0.5));
    }
    return out;
}

// A pattern's sections, each with whether it writes a date, read once per
// pattern: a sheet or a report formats thousands of values with a handful of patterns.
struct SezioniPattern {
    QStringList sezioni;
    std::vector<bool> data;
};

const SezioniPattern& sezioni_note(const QString& pattern) {
    thread_local QHash<QString, SezioniPattern> noti;
    auto it = noti.constFind(pattern);
    if (it != noti.constEnd()) return *it;
    if (noti.size() > 4096) noti.clear(); // typed patterns must not grow it without end
    SezioniPattern p;
    p.sezioni = sezioni(pattern);
    for (const QString& s : p.sezioni)
        p.data.push_back(sezione_data(s));
    return *noti.insert(pattern, p);
}

QString applica(Decimale d, double valore, const QString& pattern) {
    const SezioniPattern& sez = sezioni_note(pattern);
    // A section of its own for negatives shows them without their minus, for
    // zero in place of the first.
    qsizetype i = 0;
    if (d.negativo && !zero(d) && sez.sezioni.size() >= 2) {
        d.negativo = false;
        valore = -valore;
        i = 1;
    } else if (zero(d) && sez.sezioni.size() >= 3) {
        i = 2;
    }
    if (sez.data[std::size_t(i)]) return applica_data(valore, sez.sezioni[i]);
    return applica_sezione(d, sez.sezioni[i]);
}

// A currency amount under a plain digit pattern (only "#", "0" and the two
// separators, one section): the same text as applica(), worked out on the
// amount's integer count instead of decimal strings. Reports format thousands
// of amounts. Nothing for any other pattern.
struct SchemaSemplice {
    bool semplice = false;
    bool raggruppa = false;
    int minime_intere = 0;
    int massime_dec = 0;
    int minime_dec = 0;
};

const SchemaSemplice& schema_semplice(const QString& pattern) {
    thread_local QHash<QString, SchemaSemplice> noti;
    auto it = noti.constFind(pattern);
    if (it != noti.constEnd()) return *it;
    SchemaSemplice s;
    bool ammesso = !pattern.isEmpty();
    for (QChar c : pattern)
        if (c != '#' && c != '0' && c != ',' && c != '.') ammesso = false;
    if (ammesso) {
        const QChar dec = separatore_decimale(pattern), gruppo = dec == '.' ? ',' : '.';
        const int pos_dec = pattern.indexOf(dec);
        const QString p_intera = pos_dec < 0 ? pattern : pattern.left(pos_dec);
        const QString p_frazione = pos_dec < 0 ? QString() : QString(pattern.mid(pos_dec + 1)).remove(gruppo);
        bool zero_visto = false;
        for (QChar c : p_intera) {
            if (c == '0') zero_visto = true;
            if (zero_visto && segnaposto(c)) ++s.minime_intere;
        }
        for (QChar c : p_frazione) {
            ++s.massime_dec;
            if (c == '0') s.minime_dec = s.massime_dec;
        }
        s.raggruppa = p_intera.contains(gruppo);
        // Scaling by thousands and more decimals than an amount holds take the general way.
        s.semplice = !p_intera.endsWith(gruppo) && s.massime_dec <= 4;
    }
    return *noti.insert(pattern, s);
}

std::optional<QString> formatta_semplice(const Valuta& v, const QString& pattern) {
    const SchemaSemplice& s = schema_semplice(pattern);
    if (!s.semplice) return std::nullopt;
    const std::int64_t n = v.decimillesimi();
    std::uint64_t q = n < 0 ? std::uint64_t(0) - std::uint64_t(n) : std::uint64_t(n);
    std::uint64_t potenza = 1;
    for (int i = 0; i < s.massime_dec; ++i)
        potenza *= 10;
    // Rounded half away from zero to the pattern's decimals.
    const std::uint64_t unita = Valuta::SCALA / potenza;
    q = (q + unita / 2) / unita;
    // Written from the right into a buffer: one text per amount.
    char16_t buffer[64];
    int pos = 64;
    std::uint64_t frazione = q % potenza;
    int decimali = s.massime_dec;
    while (decimali > s.minime_dec && frazione % 10 == 0) {
        frazione /= 10;
        --decimali;
    }
    for (int i = 0; i < decimali; ++i, frazione /= 10)
        buffer[--pos] = char16_t(u'0' + frazione % 10);
    if (decimali > 0) buffer[--pos] = u',';
    std::uint64_t intera = q / potenza;
    for (int cifre = 0; intera > 0 || cifre < s.minime_intere; ++cifre, intera /= 10) {
        if (s.raggruppa && cifre > 0 && cifre % 3 == 0) buffer[--pos] = u'.';
        buffer[--pos] = char16_t(u'0' + intera % 10);
    }
    if (n < 0 && q != 0) buffer[--pos] = u'-';
    return QString(reinterpret_cast<const QChar*>(buffer + pos), 64 - pos);
}

} // namespace formato_cpp

bool pattern_generale(const QString& pattern) {
    const QString t = pattern.trimmed();
    return t.isEmpty() || t.compare("general", Qt::CaseInsensitive) == 0 ||
           t.compare("generale", Qt::CaseInsensitive) == 0;
}

bool pattern_data(const QString& pattern) {
    return !pattern_generale(pattern) && formato_cpp::sezioni_note(pattern).data[0];
}

QString formatta(double valore, const QString& pattern) {
    if (!std::isfinite(valore)) return "#NUM!";
    if (pattern_generale(pattern)) return formato_cpp::forma_generale(valore);
    return formato_cpp::applica(formato_cpp::da_double(valore), valore, pattern);
}

QString formatta(const Valuta& valore, const QString& pattern) {
    if (!valore.valida()) return "#NUM!";
    if (auto testo = formato_cpp::formatta_semplice(valore, pattern)) return *testo;
    if (pattern_generale(pattern)) return formato_cpp::forma_generale(valore.in_double());
    return formato_cpp::applica(formato_cpp::da_valuta(valore), valore.in_double(), pattern);
}

QString allinea_destra(const QString& testo, int n) {
    return testo.rightJustified(n, ' ', false);
}

void accoda_a_destra(QString& riga, const QString& testo, int n) {
    int eccesso = int(testo.size()) - n;
    if (eccesso <= 0) {
        riga.resize(riga.size() - eccesso, ' ');
        riga += testo;
        return;
    }
    int bianchi = 0;
    while (bianchi < riga.size() && riga[riga.size() - 1 - bianchi] == ' ')
        ++bianchi;
    int usabili = bianchi == riga.size() ? bianchi : std::max(0, bianchi - 1);
    riga.chop(std::min(eccesso, usabili));
    riga += testo;
}
