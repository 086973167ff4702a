/*
 * Builds instalment dates by stepping months on from a first date, and checks that instalment
 * percentages make 100. Both date plans share date_a_passo and differ in the step and in what they
 * accept: piano_date_rate relies on a date already validated, while piano_date_mensile checks its
 * own. Both percentage functions judge the same pair of totals from somme_percentuali, so the
 * verdict and the refusal text cannot disagree.
 */
#include "piano_date_rate.h"

#include <QDate>

#include "contesto.h"
#include "valuta.h"

namespace piano_date_rate_cpp {
// N dates at `passo` months from the first, each day taken from the first.
QStringList date_a_passo(const QString& prima_data, int numero_rate, int passo) {
    const int giorno = prima_data.left(2).toInt();
    int mese = prima_data.mid(3, 2).toInt();
    int anno = prima_data.right(4).toInt();
    QStringList date{prima_data};
    for (int k = 2; k <= numero_rate; ++k) {
        mese += passo;
        // One subtraction is enough, as the steps used here are at most 4. Three instalments from
        // 31/10/2023 at step 4 reach month 14, which becomes 28/02/2024, and then 30/06/2024.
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
} // namespace piano_date_rate_cpp

using namespace piano_date_rate_cpp;

QStringList piano_date_rate(const QString& prima_data, int numero_rate) {
    switch (numero_rate) {
    case 12:
        return date_a_passo(prima_data, numero_rate, 1);
    case 6:
        return date_a_passo(prima_data, numero_rate, 2);
    case 4:
        return date_a_passo(prima_data, numero_rate, 3);
    case 3:
        return date_a_passo(prima_data, numero_rate, 4);
    default:
        return {};
    }
}

QStringList piano_date_mensile(const QString& prima_data, int numero_rate) {
    if (numero_rate < 1 || numero_rate > 12) return {};
    // date_a_passo cuts day, month and year at fixed positions, so the text must be exactly ten
    // characters as well as a real date.
    if (prima_data.size() != 10 || !QDate::fromString(prima_data, QStringLiteral("dd/MM/yyyy")).isValid())
        return {};
    return date_a_passo(prima_data, numero_rate, 1);
}

bool prima_data_da_pianificare(const QString& testo) {
    // Partly typed text counts as something to plan from; judging whether it is a date is left to
    // the planning.
    return !testo.isEmpty() && testo != "__/__/____" && testo != maschera_data;
}

namespace piano_date_rate_cpp {
struct SommePercentuali {
    std::int64_t arrotondata = 0; // the running total, a whole number after each addition
    Valuta esatta;
};

SommePercentuali somme_percentuali(const std::vector<double>& percentuali) {
    constexpr std::int64_t UNO = Valuta::intero(1).decimillesimi();
    SommePercentuali s;
    for (double p : percentuali) {
        const Valuta v = Valuta::da_double(p);
        s.esatta += v;
        // The total is rounded again at each step, so the order and the fractions matter: eight
        // times 12.5 runs 12.5 to 12, 24.5 to 24 and so on up to 96, though the exact sum is 100.
        const std::int64_t t = s.arrotondata * UNO + v.decimillesimi();
        // Nearest whole number, halves to the even one (on exact ten-thousandths).
        std::int64_t q = t / UNO, r = t % UNO;
        // Division truncates towards zero, so a negative remainder is brought into 0..UNO-1 before
        // rounding: -0.3 becomes -1 with 0.7 left, and rounds to 0.
        if (r < 0) {
            r += UNO;
            --q;
        }
        if (r * 2 > UNO || (r * 2 == UNO && q % 2 != 0)) ++q;
        s.arrotondata = q;
    }
    return s;
}
} // namespace piano_date_rate_cpp

bool verifica_percentuali_rate(const std::vector<double>& percentuali) {
    const SommePercentuali s = somme_percentuali(percentuali);
    return s.arrotondata == 100 && s.esatta == Valuta::intero(100);
}

QString rifiuto_percentuali_rate(const std::vector<double>& percentuali, const QString& somma_diversa) {
    const SommePercentuali s = somme_percentuali(percentuali);
    // The exact sum is tested first; the message with the rounded total is reached only when that
    // sum really is 100.
    if (s.esatta != Valuta::intero(100)) return somma_diversa;
    if (s.arrotondata == 100) return {};
    return QStringLiteral(
               "Le percentuali delle rate inserite manualmente, arrotondate all'unità rata per rata, "
               "danno %1%: vanno corrette in modo che anche così diano 100%")
        .arg(s.arrotondata);
}
