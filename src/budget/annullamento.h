#pragma once
// The cancellation of a definitive generation of the ordinary budget: every
// ordinary-budget instalment leaves the dues ledger and the management year
// can be generated again.

// The whole run of "&Elimina": checks, the two questions, the deletion of
// every entry of kind TIPO_RATA_PREVENTIVO (paid or not, whoever pays it) and
// the clearing of the definitive flag, as one action. Shows every message.
enum class EsitoAnnullamentoGenerazione { Rifiutato, Annullato, Errore, Effettuato };
EsitoAnnullamentoGenerazione annulla_generazione();
