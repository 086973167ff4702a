#pragma once
// Management years: the list of a condominium's years, the completion of the
// condominium choice, the save of the management data and the opening of the
// next year. None of them needs a window.

#include <QString>
#include <optional>
#include <vector>

#include "archivi.h"
#include "registro_condomini.h"

struct VoceGestione {
    QString codice;         // "01".."99"
    QString descrizione;    // Gestione.descrizione
    std::int16_t stato = 0; // the management file's open: not 0 for a year that cannot be read
    bool di_altri = false;  // the database is another account's, outside the office: never the office's year
};

// The years of a condominium whose management file opens, in code order. With
// `anche_illeggibili`, also the years whose database is there but cannot be
// read (damaged, another program's): the choice lists them, so that choosing
// one says why it cannot be worked on.
std::vector<VoceGestione> elenca_gestioni(const QString& condominio, bool anche_illeggibili = false);

// Makes a condominium and one of its years the working context: codes,
// rec_condo, period, currency, status text, the supercondominium split's menu
// item and the counters file h_pr (the previous one closed). Shows its own
// messages; nothing changes unless it returns Fatta. `letta` receives the
// management record.
enum class EsitoScelta { Fatta, CondominioNonTrovato, GestioneNonAperta };
EsitoScelta applica_scelta(const QString& condominio, const QString& gestione, Gestione& letta);

// The current management's description, read from its file.
QString descrizione_gestione_corrente();

// Where a refused management record points, for a window to show the field.
enum class CampoGestione { Nessuno, Descrizione, Inizio, Fine, NumeroRate, Rata, Percentuali, Saldo };
struct RifiutoGestione {
    CampoGestione campo = CampoGestione::Nessuno;
    int rata = 0;      // the instalment row 1..12 of CampoGestione::Rata
    QString messaggio; // as shown; empty for a date's, which data_valida shows
};

// Whether a stored period ("yyyymmdd") is a span of days: two dates that
// exist, the end after the start.
bool periodo_valido(const QString& inizio, const QString& fine);

// The description and the period ("yyyymmdd") of a management: a description
// that is not blank, two valid dates, the end after the start. On the first
// refusal its message is shown (a date's by data_valida) and returned.
std::optional<RifiutoGestione> verifica_periodo_gestione(const QString& descrizione, const QString& inizio,
                                                         const QString& fine);
// A management record before it is written, in the windows' order: the
// period, the number of instalments (1 to 12), their dates ("dd/mm/yyyy"),
// the percentages (whole numbers 0 to 99, totalling 100 when the amounts are
// manual) and the previous balance (six integer digits and two decimals in
// euro, nine digits in lire). Shows the first refusal and returns it.
std::optional<RifiutoGestione> verifica_gestione(const Gestione& g, bool euro);

// Rewrites the current management's record "1" with the description, period,
// previous balance and plan of `dati` (the other fields keep what is stored)
// and brings the period and the status text up to date. Refused, with nothing
// written, when verifica_gestione refuses `dati`; NonScritto when the write did
// not land (the user has been told).
EsitoSalvataggio salva_gestione(const Gestione& dati);

// The next year's records as they are carried over.
Gestione gestione_successiva(const Gestione& attuale, const QString& descrizione, const QString& data_inizio,
                             const QString& data_fine);
Unita unita_successiva(const Unita& u);
Persona persona_successiva(const Persona& p);
Fornitore fornitore_successivo(const Fornitore& f);
ContoCorrente conto_successivo(const ContoCorrente& c);
Fondo fondo_successivo(const Fondo& f);

// Whether the year after the current one can be opened: refused (with its
// message) when it exists, when its management file cannot be probed, or after
// year 99.
bool gestione_successiva_apribile();
// Opens the next year: its sixteen files, its management record (description
// as typed, dates "yyyymmdd"), cash record and counters, and the persons,
// units, suppliers, bank accounts and funds of the current year, as one
// atomic action. The working context and the current year are left as they
// are. False when nothing was made: a description and period refused by
// verifica_periodo_gestione, or a failure (the user has been told).
bool apri_gestione_successiva(const QString& descrizione, const QString& data_inizio,
                              const QString& data_fine);
