#pragma once
// Reading the movements of the cash book, of one bank account and of one fund,
// and the line selection with its running balance that every view, print and
// sheet of them shares.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "valuta.h"

// A movement as read, whichever file it comes from.
struct MovimentoLetto {
    QString chiave;
    QString data; // "yyyymmdd"
    QString descrizione;
    double dare = 0;
    double avere = 0;
};
// Called for each movement in order (which it may take over); returning false stops the reading.
using VisitaMovimento = std::function<bool(MovimentoLetto&)>;

// The cash book in date order (index 1 of "mca").
void scorri_movimenti_cassa(const VisitaMovimento& visita);
// One account's movements in date order (index 3 of "mcc", from its code).
void scorri_movimenti_conto(const QString& codice, const VisitaMovimento& visita);
// One fund's movements in date order (index 3 of "mfo"): only the movements of
// exactly this fund, also where another fund's name begins with its name.
void scorri_movimenti_fondo(const QString& nome, const VisitaMovimento& visita);

// A line of a movement list with the balance after it.
struct RigaMovimento {
    QString chiave; // empty for the carried-balance line
    QString data;   // "yyyymmdd"
    QString descrizione;
    Valuta dare;
    Valuta avere;
    Valuta saldo;
    bool apertura = false; // the balance carried from the previous management
};

// Which movements make lines: dates from `dal` to `al` ("yyyymmdd"; empty
// means no bound). The balance starts from the carried balance and takes in
// every movement read, also those before `dal`, so the first line already
// carries everything before it. The carried-balance line comes first when it
// is not zero and the list starts at the first day of the management (or
// has no start).
struct Periodo {
    QString dal;
    QString al;
};
// `previsti`, when known, is how many movements the reading may give.
std::vector<RigaMovimento> seleziona_movimenti(double saldo_precedente, const Periodo& periodo,
                                               const std::function<void(const VisitaMovimento&)>& scorri,
                                               std::size_t previsti = 0);

// The carried cash balance of record "1"; when the record cannot be read the
// data-file error is reported at `posizione` and the balance is 0.
double saldo_precedente_cassa(std::int16_t posizione);

// The lines of each source with their running balance. An account or fund
// that cannot be read gives nullopt.
std::vector<RigaMovimento> righe_cassa(const Periodo& periodo, std::int16_t posizione_cassa);
std::optional<std::vector<RigaMovimento>> righe_conto(const QString& codice, const Periodo& periodo);
std::optional<std::vector<RigaMovimento>> righe_fondo(const QString& nome);

// The choice lines of the cancellation windows, one per movement in date order.
QStringList righe_scelta_cassa();
QStringList righe_scelta_conto(const QString& codice);
QStringList righe_scelta_fondo(const QString& nome);
