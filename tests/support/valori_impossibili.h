#pragma once
// What a hostile caller hands a procedure where an amount or a date goes, and
// the messages the procedure's checks answer with.

#include <QString>
#include <limits>

inline const double NAN_ = std::numeric_limits<double>::quiet_NaN();
inline const double INFINITO = std::numeric_limits<double>::infinity();
inline const QString IMPORTO_RIFIUTATO = QStringLiteral("L'importo inserito non è valido");
inline const QString DATA_RIFIUTATA = QStringLiteral("La data inserita non è valida");
