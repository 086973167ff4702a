#pragma once
// A large installation for benchmarks: many simple condominiums and one
// supercondominium, each with its persons, units and allocation tables, in the
// current data folder (an InstallazioneProva's). The one generator of large
// data: benchmarks that need more records extend it rather than write their own.
//
// Each condominium is created by the program's own creation (registry record,
// files, first year, counters); its records are then written by steps, all in
// one action per condominium, straight through the record library (the
// registrations' one action per record would take minutes), with the keys and
// counters the program's procedures would leave.
//
// Extending it for a subsystem: add the subsystem's counts to
// OpzioniGrandeInstallazione (defaults sized like a large real installation)
// and one step to the list `passi` in grande_installazione.cpp: a function that
// writes the subsystem's records of one condominium through the shared handles
// (every file of the condominium and of its year is open, the action running),
// sets the counters it used, and returns false when a write fails.

#include <QString>

struct OpzioniGrandeInstallazione {
    int condomini = 50;     // simple condominiums "001".."050"
    int unita = 300;        // units of each
    int edifici_super = 20; // buildings of the supercondominium, the code after the simple ones
    int unita_per_edificio = 150;
    int unita_primo_edificio = 0; // of the supercondominium's first building; 0: unita_per_edificio
    int tabelle = 20;             // allocation tables of types 1 to 3 per condominium
    int persone_ogni_unita = 2;   // an owner for each unit, and with 2 a tenant …
    int inquilino_ogni = 2;       // … every so many units
    int comproprietari = 0;       // co-owners of each unit, each a person of its own
    // The treasury of each year: cash movements, bank accounts with their
    // movements each, funds with their movements each.
    int movimenti_cassa = 0;
    int conti = 0;
    int movimenti_per_conto = 0;
    int fondi = 0;
    int movimenti_per_fondo = 0;
    // The year's plan: `rate` equal monthly instalments from January (1 to 12;
    // 0: the test year's own plan of four).
    int rate = 0;
    // The ordinary budget: one expense item per table (every fourth of
    // supercondominium scope, split among the buildings by weights in every
    // table), this many budget lines over them, and an owner's takeover on
    // 1 July on every so many units (0: none).
    int righe_preventivo = 0;
    int subentri_ogni = 0;
    // A year of the supercondominium's journal: this many movements spread over
    // its days (expenses by table with their supplier, individual expenses,
    // incomes), with the expense items and suppliers they name.
    int movimenti_giornale = 0;
    int fornitori = 40;
    // The items that journal names (0: one per table and two individual ones),
    // and whether it also holds advances, credits and fund uses.
    int voci_giornale = 0;
    bool tutti_i_tipi = false;
    int persone_extra_super = 0; // persons of the supercondominium without a unit (former owners)
    // The dues ledger of each year, 20 entries a unit: a previous-year balance
    // (a credit on every tenth unit, a debt on the others), eight monthly
    // instalments (the last four the tenant's where there is one), nine
    // payments (the first six instalments in full, the seventh by two advances,
    // the eighth by one), a manual due and a late-interest charge. Off: no ledger.
    bool scadenzario = false;
    // A larger ledger: with `acconti_per_rata` above 0, `rate_scadenzario`
    // monthly instalments (1 to 12) each paid by that many equal advances, the
    // last instalment by one fewer (left open), the rest as above: 12 and 3
    // give 50 entries a unit. 0: the 20 entries above.
    int rate_scadenzario = 8;
    int acconti_per_rata = 0;
    // Management years of each condominium: "01" with the steps' records, each
    // later one opened from the one before by the program's own procedure (its
    // persons, units, suppliers, accounts and funds carried over).
    int gestioni = 1;
    // The suppliers' side (grande_installazione_fornitori.h): this many
    // suppliers, withholding-tax registrations over the five years to 2024,
    // and records of "sf" in the year and in a second management "02".
    int fornitori_registro = 0;
    int ritenute = 0;
    int scadenze_fornitori = 0;
    // The extraordinary budgets (grande_installazione_straordinari.h): a budget
    // "STRAORDINARIO" of this many lines (at most 20) over items of its own,
    // and an incoming tenant on every so many units that have a tenant (0: none).
    int righe_straordinario = 0;
    int subentri_inquilino_ogni = 0;
    // The supplier balances' side (grande_installazione_bilanci_fornitori.h):
    // this many open dues of the year with this many partial payments spread
    // over them, and this many of the suppliers above kept by condominium
    // "001" alone (the last in code order leave every other one).
    int scadenze_aperte_fornitori = 0;
    int pagamenti_parziali_fornitori = 0;
    int fornitori_solo_nel_primo = 0;
    // Metered consumption (grande_installazione_contatori.h): a meter table,
    // its individual item and every unit's last reading.
    bool contatori = false;
    // The final accounts (grande_installazione_consuntivo.h): a journal of this
    // many movements on the supercondominium's units and persons, of which
    // `spese_consuntivo` expenses by table (every fourth item of
    // supercondominium scope), the rest incomes, individual expenses and
    // credits, credits by table and fund uses. 0: none.
    int movimenti_consuntivo = 0;
    int spese_consuntivo = 0;
    // The incomes' side (grande_installazione_incassi.h), on the
    // supercondominium: this many instalments of its owners and tenants, and a
    // journal of `movimenti_incassi` movements of which `incassi_giornale`
    // receipts paying the first instalments and `accrediti_giornale` credits,
    // the rest expenses. 0: none.
    int rate_incassi = 0;
    int movimenti_incassi = 0;
    int incassi_giornale = 0;
    int accrediti_giornale = 0;
};

// Writes the registry records and every condominium's files (management "01"
// and the later years the options ask for).
// False when a file could not be written.
bool genera_grande_installazione(const OpzioniGrandeInstallazione& o = {});
// The code of the supercondominium of those options.
QString codice_supercondominio(const OpzioniGrandeInstallazione& o = {});
// Makes a condominium of the installation the current one (codes and rec_condo).
bool scegli_condominio(const QString& codice);
