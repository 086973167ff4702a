#pragma once
// Dates are typed as "dd/mm/yyyy" in masked fields and stored as "yyyymmdd"
// texts, which compare correctly as plain strings.

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

// Gregorian leap year.
bool anno_bisestile(int anno);

// Checks a typed date; a bare mask or a text not starting with a number
// other than 0 is cleared in the caller's text. On a bad date: beep, message,
// false.
bool data_valida(QString& data);
// Whether a stored date ("yyyymmdd") is one a user could type: no message.
bool data_memorizzata_corretta(const QString& aaaammgg);
// True when the typed date lies in the current management (bounds included);
// otherwise beep, message, false.
bool data_in_gestione(const QString& data);

// Plain character moves, no checks.
QString data_in_aaaammgg(const QString& data);     // "dd/mm/yyyy" -> "yyyymmdd"
QString aaaammgg_in_ggmmaaaa(const QString& data); // "yyyymmdd"   -> "ddmmyyyy"
QString ggmmaaaa_in_data(const QString& data);     // "ddmmyyyy"   -> "dd/mm/yyyy"
// A stored date as it is shown.
QString aaaammgg_in_data(const QString& data);

// The order in which an index on a stored date (eight characters wide) keeps
// records read in another order: the first eight characters of each date,
// compared as the index compares them, ties kept in the order given (a pass
// in key order, the index's second key). `data(i)` is the i-th date as stored
// (UTF-8); the positions 0..n-1 come back in that order. Sorting the few
// records a list keeps costs less than reading a file through the index,
// which seeks each record.
std::vector<std::size_t> in_ordine_di_data(std::size_t n,
                                           const std::function<std::string_view(std::size_t)>& data);

// ------------------------------------------------------------------ the clock
// Every reader of the date or of the time of day asks here, never the system
// directly: a test can then put the program at any moment (a run over
// midnight, over a year's end) and move it on.

// This moment, local time: the system clock, unless a test has set it.
QDateTime adesso();
// The date and the time of day of this moment (not the date taken at start-up).
QDate data_di_oggi();
QTime ora_del_giorno();
// The date of this moment as stored, "yyyymmdd": the cut-off of lists "up to
// today" that follow the clock while the program runs.
QString oggi_aaaammgg();

// Today as "dd/mm/yyyy" for date fields and registrations: the date taken at
// start-up (data_oggi), which stays when the program runs past midnight;
// before start-up, the date of this moment.
QString oggi();
// The prefill of date fields ("__/__/" and the current year).
QString maschera_anno();

// For tests: from now on the clock shows `momento`, standing still there
// (`fermo`) or running on from it at the real pace.
void imposta_orologio(const QDateTime& momento, bool fermo = true);
// Moves the clock on (or back, with a negative count) by whole seconds; it
// keeps standing still or running as it was. On the system clock it first
// becomes a clock running from this moment.
void avanza_orologio(qint64 secondi);
// Back to the system clock.
void ripristina_orologio();

// The clock set for the lifetime of the object, then back on the system clock.
class OrologioDiProva {
public:
    explicit OrologioDiProva(const QDateTime& momento, bool fermo = true) { imposta_orologio(momento, fermo); }
    ~OrologioDiProva() { ripristina_orologio(); }
    OrologioDiProva(const OrologioDiProva&) = delete;
    OrologioDiProva& operator=(const OrologioDiProva&) = delete;
};
