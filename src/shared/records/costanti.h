#pragma once
// Codes stored in the record fields.

#include <cstdint>

// Scadenza::tipo
constexpr std::int16_t TIPO_RATA_PREVENTIVO = 1;
constexpr std::int16_t TIPO_RATA_STRAORDINARIO = 2;
constexpr std::int16_t TIPO_ADDEBITO_INDIVIDUALE = 3;
constexpr std::int16_t TIPO_PAGAMENTO = 4;
constexpr std::int16_t TIPO_SCADENZA_MANUALE = 5;
constexpr std::int16_t TIPO_ACCREDITO = 6;
constexpr std::int16_t TIPO_SALDO_PREC_PROPRIETARIO = 7;
constexpr std::int16_t TIPO_SALDO_PREC_INQUILINO = 8;
// Added to 7 and 8 once a previous-year credit is absorbed into the first
// instalments; reports skip every kind above 8.
constexpr std::int16_t TIPO_ASSORBITO = 10;

// Scadenza::ruolo, Movimento::lato
constexpr std::int16_t RUOLO_PROPRIETARIO = 1;
constexpr std::int16_t RUOLO_INQUILINO = 2;
constexpr std::int16_t RUOLO_NUOVO_PROPRIETARIO = 3;
constexpr std::int16_t RUOLO_NUOVO_INQUILINO = 4;

// Movimento::tipo (2 is not used)
constexpr std::int16_t MOV_SPESA_DA_RIPARTIRE = 1;
constexpr std::int16_t MOV_SPESA_INDIVIDUALE = 3;
constexpr std::int16_t MOV_SPESA_INDIVIDUALE_COLLETTIVA = 4;
constexpr std::int16_t MOV_INCASSO = 5;
constexpr std::int16_t MOV_INCASSO_ACCONTO = 6;
constexpr std::int16_t MOV_ACCREDITO_DA_RIPARTIRE = 7;
constexpr std::int16_t MOV_ACCREDITO_INDIVIDUALE = 8;
constexpr std::int16_t MOV_UTILIZZO_FONDO = 9;

// ScadenzaFornitore::tipo
constexpr std::int16_t SF_RATA_DA_SPESA = 1;
constexpr std::int16_t SF_PAGAMENTO = 2;
constexpr std::int16_t SF_RATA_MANUALE = 3;
constexpr std::int16_t SF_SALDO_PRECEDENTE = 4;

// Tabella::tipo
constexpr std::int16_t TABELLA_MILLESIMALE = 1;
constexpr std::int16_t TABELLA_PERCENTUALE = 2;
constexpr std::int16_t TABELLA_METRI_QUADRATI = 3;
constexpr std::int16_t TABELLA_PERSONE = 4;
constexpr std::int16_t TABELLA_CONTATORE = 5;
constexpr std::int16_t TABELLA_MISTA = 6;

// VoceSpesa::tipo
constexpr std::int16_t VOCE_ORDINARIA = 0;
constexpr std::int16_t VOCE_INDIVIDUALE = 1;
constexpr std::int16_t VOCE_ACCREDITO = 2;
constexpr std::int16_t VOCE_ACCREDITO_INDIVIDUALE = 3;

// VoceSpesa::ambito
constexpr std::int16_t AMBITO_EDIFICIO = 0;
constexpr std::int16_t AMBITO_SUPERCONDOMINIO = 1;

// VoceSpesa::criterio_subentro (a double field)
constexpr std::int16_t SUBENTRO_PRO_RATA = 0;
constexpr std::int16_t SUBENTRO_DATA_REGISTRAZIONE = 1;

// Gestione::euro (a double field) and flag_euro
constexpr std::int16_t VALUTA_LIRE = 0;
constexpr std::int16_t VALUTA_EURO = 1;
