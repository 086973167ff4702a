#include "date.h"

#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "contesto.h"
#include "utente.h"

bool anno_bisestile(int anno) {
    return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
}

namespace {

// The number a text begins with, reading blanks as nothing, like the
// classic Val(): "12/05" gives 12, "00/05" and "ab" give 0.
double valore_iniziale(const QString& t) {
    QString cifre;
    int i = 0;
    while (i < t.size() && t[i].isSpace())
        ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) cifre += t[i++];
    bool punto = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c == ' ' || c == '\t') continue;
        if (c.isDigit() && c.unicode() < 128)
            cifre += c;
        else if (c == '.' && !punto) {
            punto = true;
            cifre += c;
        } else
            break;
    }
    bool ok = false;
    double v = cifre.toDouble(&ok);
    return ok ? v : 0;
}

// A place of a date written whole: as many digits as the place has, nothing
// else. A blank or a sign would be stored as it stands (" 2/01/2024" as
// "202401 2"), a date no list sorts or shows right.
std::optional<int> intero(const QString& t) {
    if (t.isEmpty()) return std::nullopt;
    int v = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

bool data_corretta(const QString& data) {
    if (data.size() != 10 || data.contains('_')) return false;
    auto g = intero(data.mid(0, 2));
    auto m = intero(data.mid(3, 2));
    auto a = intero(data.mid(6, 4));
    if (!g || !m || !a) return false;
    if (*g < 1 || *g > 31 || *m < 1 || *m > 12) return false;
    if (*g == 31 && (*m == 4 || *m == 6 || *m == 9 || *m == 11)) return false;
    if (*m == 2 && *g > (anno_bisestile(*a) ? 29 : 28)) return false;
    return *a >= 1901 && *a <= 2050;
}

} // namespace

bool data_valida(QString& data) {
    if (data == "__/__/__" || data == "__/__/____") data.clear();
    if (valore_iniziale(data) == 0) data.clear();
    if (data_corretta(data)) return true;
    beep();
    messaggio("La data inserita non è valida", 48, "Errore");
    return false;
}

bool data_memorizzata_corretta(const QString& aaaammgg) {
    return aaaammgg.size() == 8 && intero(aaaammgg) && data_corretta(aaaammgg_in_data(aaaammgg));
}

bool data_in_gestione(const QString& data) {
    QString d = data_in_aaaammgg(data);
    if (inizio_gestione <= d && d <= fine_gestione) return true;
    beep();
    messaggio("La data inserita non è compresa nel periodo di gestione del condominio", 48, "Errore");
    return false;
}

QString data_in_aaaammgg(const QString& data) {
    return data.right(4) + data.mid(3, 2) + data.left(2);
}

QString aaaammgg_in_ggmmaaaa(const QString& data) {
    return data.right(2) + data.mid(4, 2) + data.left(4);
}

QString ggmmaaaa_in_data(const QString& data) {
    return data.left(2) + "/" + data.mid(2, 2) + "/" + data.right(4);
}

QString aaaammgg_in_data(const QString& data) {
    if (data.size() != 8) return ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(data));
    // The same moves in one text: a year's lists show thousands of dates.
    const QChar* c = data.constData();
    const QChar mostrata[10] = {c[6], c[7], u'/', c[4], c[5], u'/', c[0], c[1], c[2], c[3]};
    return QString(mostrata, 10);
}

namespace {
// A date's place in the order: numbers packed from its characters, then their count.
struct Ordine {
    quint64 alta, bassa;
    std::size_t lunghezza;
    std::size_t posizione;
};
struct HashOrdine {
    std::size_t operator()(const Ordine& o) const {
        return std::hash<quint64>{}(o.alta * 0x9E3779B97F4A7C15ull ^ o.bassa ^ (o.lunghezza << 58));
    }
};
// Equal dates, wherever they stand.
struct UgualeOrdine {
    bool operator()(const Ordine& x, const Ordine& y) const {
        return x.alta == y.alta && x.bassa == y.bassa && x.lunghezza == y.lunghezza;
    }
};
} // namespace

std::vector<std::size_t> in_ordine_di_data(std::size_t n,
                                           const std::function<std::string_view(std::size_t)>& data) {
    // Sorted as numbers packed from the characters, then by their count.
    std::vector<Ordine> ordine;
    ordine.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view b = data(i);
        quint64 parti[2] = {0, 0};
        std::size_t m = 0;
        if (std::all_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            m = std::min<std::size_t>(b.size(), 8);
            for (std::size_t k = 0; k < m; ++k)
                parti[k / 4] |= quint64(static_cast<unsigned char>(b[k])) << (16 * (3 - k % 4));
        } else {
            // The index compares characters, not bytes.
            const QString d = QString::fromUtf8(b.data(), qsizetype(b.size())).left(8);
            m = std::size_t(d.size());
            for (std::size_t k = 0; k < m; ++k)
                parti[k / 4] |= quint64(d[qsizetype(k)].unicode()) << (16 * (3 - k % 4));
        }
        ordine.push_back({parti[0], parti[1], m, i});
    }
    const auto prima = [](const Ordine& x, const Ordine& y) {
        return std::tie(x.alta, x.bassa, x.lunghezza) < std::tie(y.alta, y.bassa, y.lunghezza);
    };
    std::vector<std::size_t> posizioni(ordine.size());
    // A year's list has thousands of rows on a few hundred days: the days are
    // sorted, and the rows counted into them in the order given.
    struct Giorno {
        std::size_t primo = 0, righe = 0;
    };
    std::unordered_map<Ordine, Giorno, HashOrdine, UgualeOrdine> giorni;
    // Each row's day, found once (the map's elements stay where they are).
    std::vector<Giorno*> giorno(ordine.size());
    const std::size_t pochi = ordine.size() / 8;
    for (std::size_t i = 0; i < ordine.size() && giorni.size() <= pochi; ++i) {
        giorno[i] = &giorni.try_emplace(ordine[i]).first->second;
        ++giorno[i]->righe;
    }
    if (giorni.size() <= pochi) {
        std::vector<std::pair<Ordine, Giorno*>> distinti;
        distinti.reserve(giorni.size());
        for (auto& [o, g] : giorni)
            distinti.push_back({o, &g});
        std::sort(distinti.begin(), distinti.end(),
                  [&](const auto& x, const auto& y) { return prima(x.first, y.first); });
        std::size_t inizio = 0;
        for (auto& [o, g] : distinti) {
            g->primo = inizio;
            inizio += g->righe;
        }
        for (std::size_t i = 0; i < ordine.size(); ++i)
            posizioni[giorno[i]->primo++] = ordine[i].posizione;
        return posizioni;
    }
    std::stable_sort(ordine.begin(), ordine.end(), prima);
    for (std::size_t i = 0; i < ordine.size(); ++i)
        posizioni[i] = ordine[i].posizione;
    return posizioni;
}

// ------------------------------------------------------------------ the clock

namespace {
struct Orologio {
    std::optional<QDateTime> impostato; // empty: the system clock
    bool fermo = true;
    QElapsedTimer da_allora;            // real time since it was set (a running clock)
};
Orologio orologio;
} // namespace

QDateTime adesso() {
    if (!orologio.impostato) return QDateTime::currentDateTime();
    if (orologio.fermo) return *orologio.impostato;
    return orologio.impostato->addMSecs(orologio.da_allora.elapsed());
}

QDate data_di_oggi() {
    return adesso().date();
}

QTime ora_del_giorno() {
    return adesso().time();
}

QString oggi_aaaammgg() {
    return data_di_oggi().toString("yyyyMMdd");
}

void imposta_orologio(const QDateTime& momento, bool fermo) {
    orologio.impostato = momento;
    orologio.fermo = fermo;
    orologio.da_allora.start();
}

void avanza_orologio(qint64 secondi) {
    const bool fermo = orologio.impostato ? orologio.fermo : false;
    imposta_orologio(adesso().addSecs(secondi), fermo);
}

void ripristina_orologio() {
    orologio.impostato.reset();
}

QString oggi() {
    return data_oggi.isEmpty() ? data_di_oggi().toString("dd/MM/yyyy") : data_oggi;
}

QString maschera_anno() {
    return maschera_data.isEmpty() ? "__/__/" + QString::number(data_di_oggi().year()) : maschera_data;
}
