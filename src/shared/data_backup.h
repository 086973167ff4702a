#pragma once
// The date of a management year's last backup: the text file of the
// condominium code, the management code and "BK.DAT" in the data folder,
// whose first line is the date as "dd/mm/yyyy". The backup writes it, the
// exit's reminder reads it.

#include <QDate>
#include <QString>
#include <optional>

// The file of a management year; without codes, of the current one.
QString percorso_bk_dat();
QString percorso_bk_dat(const QString& condominio, const QString& gestione);

// The date a line of the file holds ("dd/mm/yyyy", or without leading zeros,
// blanks around it ignored); invalid when it holds none.
QDate data_bk_dat(const QString& riga);

// Days from the backup date in the current management's file to data_oggi
// (negative for a date to come); nothing when the file is missing, unreadable
// or its first line is not a date. `riga` gets the line as read.
std::optional<qint64> eta_backup(QString* riga = nullptr);

// Writes the date of a backup just made into a management year's file (one
// line ending with CR LF); false when it could not be written, with the
// reason in `motivo`.
bool scrivi_data_backup(const QString& condominio, const QString& gestione, const QDate& data,
                        QString* motivo = nullptr);
