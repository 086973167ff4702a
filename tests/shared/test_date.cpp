/*
 * Checks the date routines from the user's typed text to the sorted row. Typed dates pass through
 * validation and the check against the management period, where UtenteDiProva collects the
 * messages and beeps that a refusal gives. The conversions take a date between its typed and its
 * stored form. The clock tests put an OrologioDiProva in place of the system clock for the length
 * of a scope and read it back through the date and time functions. Several tests set globals such
 * as data_oggi and inizio_gestione, so a test that depends on one sets or clears it first. The
 * last test compares the row ordering with a plain stable sort.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "contesto.h"
#include "date.h"
#include "utente.h"

namespace {

struct CasoData {
    const char* testo;
    bool valida;
    const char* dopo; // the caller's text afterwards
};

TEST(DataValida, TabellaDelleDate) {
    // Refused texts end in two ways. An unfilled mask, a day of 00 or a day without digits ("ab")
    // empties the caller's text, while other wrong dates, such as "1a/05/2011" or "31/04/2011",
    // stay as typed. The separators are not compared, so "12x05x2011" passes. Accepted years run
    // from 1901 to 2050, with a refused row just outside each end.
    const CasoData casi[] = {
        {"__/__/____", false, ""},
        {"__/__/__", false, ""},
        {"00/05/2011", false, ""},
        {"ab/05/2011", false, ""},
        {"", false, ""},
        {"12/05/2011", true, "12/05/2011"},
        {"31/04/2011", false, "31/04/2011"},
        {"31/11/2011", false, "31/11/2011"},
        {"31/06/2011", false, "31/06/2011"},
        {"31/09/2011", false, "31/09/2011"},
        {"31/12/2011", true, "31/12/2011"},
        {"29/02/2011", false, "29/02/2011"},
        {"29/02/2012", true, "29/02/2012"},
        {"29/02/2024", true, "29/02/2024"},
        {"29/02/1996", true, "29/02/1996"},
        {"29/02/2000", true, "29/02/2000"},
        {"30/02/2000", false, "30/02/2000"},
        {"29/02/1900", false, "29/02/1900"},
        {"01/01/1900", false, "01/01/1900"},
        {"01/01/1901", true, "01/01/1901"},
        {"31/12/2050", true, "31/12/2050"},
        {"01/01/2051", false, "01/01/2051"},
        {"12x05x2011", true, "12x05x2011"},
        {"1a/05/2011", false, "1a/05/2011"},
        {"12/0a/2011", false, "12/0a/2011"},
        {"12/05/20_1", false, "12/05/20_1"},
        {"32/05/2011", false, "32/05/2011"},
        {"12/13/2011", false, "12/13/2011"},
        {"12/00/2011", false, "12/00/2011"},
        {"12/05/201", false, "12/05/201"},
        {"12/05/20111", false, "12/05/20111"},
        // Each place whole digits: a blank or a sign would be stored as it stands ("202401 2").
        {" 2/01/2024", false, " 2/01/2024"},
        {"+1/12/2024", false, "+1/12/2024"},
        {"1 /12/2024", false, "1 /12/2024"},
        {"01/ 1/2024", false, "01/ 1/2024"},
        {"01/+1/2024", false, "01/+1/2024"},
        {"01/01/ 024", false, "01/01/ 024"},
        {"01/01/+024", false, "01/01/+024"},
    };
    for (const auto& c : casi) {
        // Built anew for each row, so the counts of messages and beeps start from zero.
        UtenteDiProva u;
        QString t = c.testo;
        EXPECT_EQ(data_valida(t), c.valida) << c.testo;
        EXPECT_EQ(t, QString(c.dopo)) << c.testo;
        if (c.valida) {
            EXPECT_TRUE(u.messaggi.empty()) << c.testo;
            EXPECT_EQ(u.beep_suonati, 0) << c.testo;
        } else {
            // Stops the test here when the count is wrong, because messaggi[0] below needs an
            // element to read.
            ASSERT_EQ(u.messaggi.size(), 1u) << c.testo;
            EXPECT_EQ(u.messaggi[0].testo, "La data inserita non è valida");
            EXPECT_EQ(u.messaggi[0].stile, 48);
            EXPECT_EQ(u.messaggi[0].titolo, "Errore");
            EXPECT_GE(u.beep_suonati, 1);
        }
    }
}

TEST(DataValida, GregorianoInOgniAnno) {
    // Within the accepted years the only century is 2000, a leap year since 400 divides it, so
    // anno % 4 is enough as the expected answer. The centuries that break that rule, 1900 and
    // 2100, fall outside the range and are put to anno_bisestile directly.
    for (int anno = 1901; anno <= 2050; ++anno) {
        UtenteDiProva u;
        QString t = QString("29/02/%1").arg(anno);
        EXPECT_EQ(data_valida(t), anno % 4 == 0) << anno;
    }
    EXPECT_TRUE(anno_bisestile(2000));
    EXPECT_FALSE(anno_bisestile(1900));
    EXPECT_FALSE(anno_bisestile(2100));
    EXPECT_TRUE(anno_bisestile(2400));
}

TEST(DataInGestione, EstremiInclusi) {
    // The period's bounds are held as year, month, day, while the dates tested are in the typed
    // form. Both bounds belong to the period; the days just before and after them do not.
    inizio_gestione = "20110101";
    fine_gestione = "20111231";
    const std::pair<const char*, bool> casi[] = {
        {"01/01/2011", true},  {"31/12/2011", true},  {"15/06/2011", true},
        {"31/12/2010", false}, {"01/01/2012", false},
    };
    for (auto [testo, dentro] : casi) {
        UtenteDiProva u;
        EXPECT_EQ(data_in_gestione(testo), dentro) << testo;
        if (!dentro) {
            ASSERT_EQ(u.messaggi.size(), 1u);
            EXPECT_EQ(u.messaggi[0].testo,
                      "La data inserita non è compresa nel periodo di gestione del condominio");
            EXPECT_EQ(u.messaggi[0].stile, 48);
            EXPECT_EQ(u.messaggi[0].titolo, "Errore");
            EXPECT_EQ(u.beep_suonati, 1);
        } else {
            EXPECT_TRUE(u.messaggi.empty());
        }
    }
}

TEST(Conversioni, AvantiEIndietro) {
    EXPECT_EQ(data_in_aaaammgg("12/05/2011"), "20110512");
    EXPECT_EQ(aaaammgg_in_ggmmaaaa("20110512"), "12052011");
    EXPECT_EQ(ggmmaaaa_in_data("12052011"), "12/05/2011");
    EXPECT_EQ(aaaammgg_in_data("20110512"), "12/05/2011");
    // Empty input differs by direction: this conversion still puts in its two slashes, the one to
    // the stored form gives back an empty text.
    EXPECT_EQ(ggmmaaaa_in_data(""), "//");
    EXPECT_EQ(data_in_aaaammgg(""), "");
}

// The clock a test sets is the one every reader of the date and time sees.
TEST(Orologio, MomentiImpostatiEAvanzati) {
    // A date left in data_oggi would be returned by oggi() in place of the clock's, and the rows
    // below would fail.
    data_oggi.clear();
    maschera_data.clear();
    struct Caso {
        const char* momento;  // "yyyy-MM-dd hh:mm:ss" set, standing still
        qint64 avanti;        // seconds moved on after setting it
        const char* oggi;     // oggi()
        const char* stored;   // oggi_aaaammgg()
        const char* ora;      // ora_del_giorno()
        const char* maschera; // maschera_anno()
    };
    // The moves cross a day, month or year end in both directions. An hour after 23:00 on 28
    // February is the 29th in 2024, but an hour after 23:30 in 2023 is already 1 March; 20 seconds
    // back from 00:00:10 on 1 January returns to 23:59:50 of the old year.
    const Caso casi[] = {
        {"2025-12-31 23:59:59", 0, "31/12/2025", "20251231", "23:59:59", "__/__/2025"},
        {"2025-12-31 23:59:59", 1, "01/01/2026", "20260101", "00:00:00", "__/__/2026"},
        {"2024-02-28 23:00:00", 3600, "29/02/2024", "20240229", "00:00:00", "__/__/2024"},
        {"2023-02-28 23:30:00", 3600, "01/03/2023", "20230301", "00:30:00", "__/__/2023"},
        {"2026-01-01 00:00:10", -20, "31/12/2025", "20251231", "23:59:50", "__/__/2025"},
        {"2011-12-15 12:00:00", 86400 * 17, "01/01/2012", "20120101", "12:00:00", "__/__/2012"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.momento);
        OrologioDiProva orologio(QDateTime::fromString(c.momento, "yyyy-MM-dd hh:mm:ss"));
        if (c.avanti) avanza_orologio(c.avanti);
        EXPECT_EQ(oggi(), c.oggi);
        EXPECT_EQ(oggi_aaaammgg(), c.stored);
        EXPECT_EQ(data_di_oggi().toString("dd/MM/yyyy"), c.oggi);
        EXPECT_EQ(ora_del_giorno().toString("hh:mm:ss"), c.ora);
        EXPECT_EQ(adesso().toString("dd/MM/yyyy hh:mm:ss"), QString(c.oggi) + " " + c.ora);
        EXPECT_EQ(maschera_anno(), c.maschera);
    }
}

TEST(Orologio, FermoOInCammino) {
    // Only 10 ms before midnight, so the running clock below crosses it almost at once.
    const QDateTime mezzanotte = QDateTime::fromString("2025-12-31 23:59:59.990", "yyyy-MM-dd hh:mm:ss.zzz");
    QElapsedTimer t;
    {
        OrologioDiProva fermo(mezzanotte);
        t.start();
        // 20 ms is longer than the 10 ms left, so a clock that moved would already show the next
        // day.
        while (t.elapsed() < 20) {
        }
        EXPECT_EQ(adesso(), mezzanotte) << "a clock standing still does not move by itself";
    }
    {
        OrologioDiProva in_cammino(mezzanotte, false);
        t.start();
        // The two-second limit turns a clock that never moves into a failed check instead of an
        // endless loop.
        while (oggi_aaaammgg() == "20251231" && t.elapsed() < 2000) {
        }
        EXPECT_EQ(oggi_aaaammgg(), "20260101") << "a running clock crosses midnight at the real pace";
        EXPECT_LT(adesso(), mezzanotte.addSecs(2));
        avanza_orologio(60);
        EXPECT_EQ(ora_del_giorno().toString("hh:mm"), "00:01");
    }
    // Back on the system clock.
    const QDateTime prima = QDateTime::currentDateTime();
    // Taken between two readings of the system clock, so it must lie between them whatever the
    // machine's speed.
    const QDateTime ora = adesso();
    EXPECT_LE(prima, ora);
    EXPECT_LE(ora, QDateTime::currentDateTime());
}

// oggi() is the date taken at start-up: a run past midnight keeps it, while
// the readers of "this moment" follow the clock.
TEST(Orologio, OggiEDataDiAvvio) {
    OrologioDiProva orologio(QDateTime::fromString("2025-12-31 23:59:00", "yyyy-MM-dd hh:mm:ss"));
    data_oggi = "31/12/2025";
    avanza_orologio(120);
    EXPECT_EQ(oggi(), "31/12/2025");
    EXPECT_EQ(oggi_aaaammgg(), "20260101");
    // With the start-up date gone, oggi() falls back on the clock, which stands at 00:01 on 1
    // January. It also leaves the global empty for later tests.
    data_oggi.clear();
    EXPECT_EQ(oggi(), "01/01/2026");
}

} // namespace

// Rows in the order of their dates, rows of one date in the order given:
// many rows on few days (counted into their days) and rows on days all
// different (sorted) alike, dates compared by their characters, then by how
// many there are.
TEST(InOrdineDiData, StabilePerGiorniRipetutiEDiversi) {
    // The callback returns a view into the caller's strings, which outlive the call. The result
    // lists row indices in date order, not the dates themselves.
    const auto ordina = [](const std::vector<std::string>& date) {
        return in_ordine_di_data(date.size(), [&](std::size_t i) { return std::string_view(date[i]); });
    };
    // The order by the characters' codes, as the index compares them, stable.
    const auto atteso = [](const std::vector<std::string>& date) {
        std::vector<std::size_t> p(date.size());
        for (std::size_t i = 0; i < p.size(); ++i)
            p[i] = i;
        std::stable_sort(p.begin(), p.end(), [&](std::size_t x, std::size_t y) {
            // Only the first eight characters count, compared as QString characters rather than
            // bytes. A text that is the beginning of another comes first: "2024010" before
            // "20240101".
            const QString a = QString::fromStdString(date[x]).left(8), b = QString::fromStdString(date[y]).left(8);
            return a < b;
        });
        return p;
    };
    std::vector<std::string> ripetute, diverse;
    for (int i = 0; i < 2000; ++i) {
        // Month and day both depend on i % 12, so 2000 rows share 12 dates: i = 0 gives 20241201,
        // i = 1 gives 20241108, and i = 12 gives 20241201 again.
        ripetute.push_back("2024" + QString("%1%2").arg(12 - i % 12, 2, 10, QChar('0')).arg(1 + i * 7 % 28, 2, 10, QChar('0')).toStdString());
        // Eight digits, all different and falling by 3, so the rows arrive in exactly the reverse
        // of the expected order. They need not be real dates.
        diverse.push_back(QString::number(30000000 - i * 3).toStdString());
    }
    // Shorter, empty and accented dates among the repeated ones.
    for (const char* d : {"2024010", "", "20240101", "2024\xc3\xa901", "2024010", ""})
        for (int volte = 0; volte < 3; ++volte)
            ripetute.push_back(d);
    // No rows at all and a single swapped pair are tried too. The four sizes differ, so the size
    // printed on a failure tells which list it was.
    for (const auto& date : {ripetute, diverse, std::vector<std::string>{}, std::vector<std::string>{"20240102", "20240101"}})
        EXPECT_EQ(ordina(date), atteso(date)) << date.size();
}
