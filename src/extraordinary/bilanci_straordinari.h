#pragma once
// The extraordinary budgets of a management year: one record of "bs" each, a
// name and up to 20 lines (an item, an amount and, in a supercondominium, a
// building). Their register, their recall and their deletion with the
// instalments a definitive generation wrote.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "records/records.h"
#include "righe_preventivo.h"
#include "ripartizione.h"

// The units' fields of the extraordinary shares (the budget allocated last).
inline constexpr Accumulatori ACCUMULATORI_STRAORDINARIO{&Unita::straordinario_proprietario,
                                                         &Unita::straordinario_inquilino};

// Lines a budget may hold in the register; the record has room for one more.
constexpr int MASSIMO_RIGHE_STRAORDINARIO = 20;
constexpr int POSTI_BILANCIO_STRAORDINARIO = 21;
// The longest name the register keeps.
constexpr int LUNGHEZZA_NOME_STRAORDINARIO = 29;

// A typed name as every path keeps it: trimmed, then its first 29 characters.
QString nome_bilancio_straordinario(const QString& testo);

// The names of every budget of the year, in name order (opens and closes "bs").
QStringList nomi_bilanci_straordinari();

// The budget of exactly this name (trimmed as above); nullopt when none is
// registered. Opens and closes "bs".
std::optional<BilancioStraordinario> leggi_bilancio_straordinario(const QString& nome);

// The lines of a budget with an amount, in slot order, as stored lines.
std::vector<RigaPreventivo> righe_bilancio_straordinario(const BilancioStraordinario& b);

// "&Inserisci": the refusals in order (20 lines, item, amount, building), with
// the message, the field for the focus and whether a beep goes first.
std::optional<RifiutoLinea> verifica_linea_straordinaria(const NuovaLinea& n, int righe);

// The recall on leaving the name: the stored lines of the budget of that
// name, with the messages of a missing item or table (such a line is kept);
// nullopt when no budget has that name.
std::optional<std::vector<LineaPreventivo>> richiama_bilancio_straordinario(const QString& nome);

// "&Registra": nothing with no lines (no message); refused without a name, for
// lines that verifica_linee refuses (more than 20 of them, which the record
// cannot hold, among them) and for a budget generated definitively (their messages
// shown); otherwise the record written whole, its plan reset, as one action.
enum class EsitoRegistroStraordinario { Vuoto, SenzaNome, Rifiutato, Definitivo, Registrato, Errore };
EsitoRegistroStraordinario registra_bilancio_straordinario(const QString& nome,
                                                           const std::vector<LineaPreventivo>& linee);

// "&Elimina" of the deletion: the question, then the record and, for a
// definitive budget, every instalment of kind 2 of exactly that name (settled
// ones too) in one action.
enum class EsitoAnnullamentoStraordinario { Annullato, Mancante, Eliminato, Errore };
EsitoAnnullamentoStraordinario annulla_bilancio_straordinario(const QString& nome);
