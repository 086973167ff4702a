#pragma once
// The agenda's notes in "gg": one per day and user, keyed by the day's serial
// number in eight digits followed by the user name. The window keeps "gg"
// open in h_gg while it lives; these procedures work on that handle.

#include <QDate>
#include <QString>
#include <cstdint>

#include "records/NotaAgenda.h"

// Days since 30 December 1899: 1 January 2000 is 36526.
int giorno_seriale(const QDate& data);
QDate data_seriale(int giorno);
// "00036526amministratore".
QString chiave_agenda(int giorno, const QString& utente);

// Opens "gg" into h_gg (the error box on a failure: opening, archive 21, 1291)
// and closes it (closing, archive 21, 1293).
void apri_gg();
void chiudi_gg();

// The note of a day and user; false when there is none or it cannot be read.
bool leggi_nota(int giorno, const QString& utente, NotaAgenda& nota);
// Writes (creates or replaces) a note; an empty plain text writes nothing, so
// no note is ever deleted. A failure shows the error box (recording, archive
// 21, 1289). Returns the status.
std::int16_t scrivi_nota(int giorno, const QString& utente, const NotaAgenda& nota);

struct EsitoRicercaAgenda {
    bool trovato = false;
    int giorno = 0; // the hit's day number
    NotaAgenda nota;
    int inizio = 0; // the first occurrence in the plain text, from 0
};

// The nearest note of the user after (or before) the day shown whose plain
// text holds `testo`, case ignored; the day shown itself is never a hit and
// other users' notes are passed over. A read that fails ends the scan.
EsitoRicercaAgenda cerca_agenda(int giorno_mostrato, const QString& utente, const QString& testo, bool avanti);
