#pragma once
// The agenda's notes in "gg": one per day and user, keyed by the day's serial
// number in eight digits followed by the user name. The window keeps "gg"
// open in h_gg while it lives; these procedures work on that handle.

#include <QByteArray>
#include <QDate>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "records/NotaAgenda.h"

class QTextDocument;

// Days since 30 December 1899: 1 January 2000 is 36526.
int giorno_seriale(const QDate& data);
QDate data_seriale(int giorno);
// "00036526amministratore".
QString chiave_agenda(int giorno, const QString& utente);

// Opens "gg" into h_gg (the error box on a failure: opening, archive 21, 1291)
// and closes it (closing, archive 21, 1293).
void apri_gg();
void chiudi_gg();

// A note's photos are kept apart from its text, each once, in a record of
// "gg" of its own (no plain text; the picture's bytes in hexadecimal as its
// RTF) under a key made from its bytes: "~" and 29 hexadecimal digits, after
// every day's notes. A note's RTF names each picture where its bytes would
// stand, so that a note is written again at each change without its photos.
QString chiave_immagine_nota(const QByteArray& dati);
bool chiave_di_immagine(std::string_view chiave);
// The RTF a note is stored with: each picture's bytes named by the key
// `chiave` gives them.
QByteArray rtf_nota(const QTextDocument& nota, const std::function<QString(const QByteArray&)>& chiave);
// A stored note's RTF as the editor reads it: each picture it names with its
// bytes back in place, read from its record; one whose record cannot be read
// keeps its place without them (a missing picture). The keys of those read
// go to `lette`.
QByteArray rtf_con_immagini(const QString& rtf, QSet<QString>* lette = nullptr);

// The note of a day and user; false when there is none or it cannot be read.
bool leggi_nota(int giorno, const QString& utente, NotaAgenda& nota);
// Writes (creates or replaces) a note; an empty plain text writes nothing, so
// no note is ever deleted. A failure shows the error box (recording, archive
// 21, 1289). Returns the status.
std::int16_t scrivi_nota(int giorno, const QString& utente, const NotaAgenda& nota);
// The same, with the records of the pictures given (key and bytes) that "gg"
// does not hold yet written first, all in one action; nothing is shown but
// the refusal of a text no record may hold. Returns the status.
std::int16_t registra_nota(int giorno, const QString& utente, const NotaAgenda& nota,
                           const std::vector<std::pair<QString, QByteArray>>& immagini);

struct EsitoRicercaAgenda {
    bool trovato = false;
    int giorno = 0; // the hit's day number
    NotaAgenda nota;
    int inizio = 0; // the first occurrence in the plain text, from 0
};

// The nearest note of the user after (or before) the day shown whose plain
// text holds `testo`, case ignored; the day shown itself is never a hit and
// other users' notes (and the photos' records) are passed over. A read that
// fails ends the scan.
EsitoRicercaAgenda cerca_agenda(int giorno_mostrato, const QString& utente, const QString& testo,
                                bool avanti);
