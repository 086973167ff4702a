#pragma once
// The layered test data. Each layer is made by the program's own procedures,
// as a user would make it through the windows, and each can be had alone:
//
//   InstallazioneProva  a fresh installation (installazione_prova.h)
//   CondominioProva     + a condominium with its buildings, its first year,
//                         and, unless asked otherwise, persons and units
//   TabelleProva        + allocation tables, unit values and expense items
//                         (tabelle_prova.h)
//
// The layer functions below work on the current installation and can be
// called alone (a second condominium in the same installation, persons of
// another year); the classes stack them and undo the working context at the
// end of the test.
//
// Adding a layer for a subsystem (a budget, a year of movements …): write
// `XxxProva` in tests/support, derived from the highest layer it needs, whose
// constructor takes a `DatiXxxProva` (defaults: a small, typical case) and
// makes its records through the subsystem's own procedures; give it layer
// functions of the same kind for tests that build on another condominium or
// year. Records that no procedure can make go through record_prova.h. Never
// copy a lower layer's steps into a test folder: give the layer the parameter
// the test needs.

#include <QString>
#include <utility>
#include <vector>

#include "archivi.h"
#include "installazione_prova.h"
#include "record_prova.h"
#include "unita.h"
#include "utente.h"

// ------------------------------------------------------------ the data a user types

// The registry data of a simple condominium of one building of `unita` units,
// as typed in the creation window.
Condominio dati_condominio_prova(const QString& nome = "Condominio Aurora", int unita = 3);
// The same for a supercondominium of the buildings given (name, units).
Condominio dati_supercondominio_prova(const std::vector<std::pair<QString, int>>& edifici,
                                      const QString& nome = "Condominio Aurora");
// A supercondominium of buildings named "Edificio 1", "Edificio 2" … of these many units.
Condominio dati_supercondominio_prova(const std::vector<int>& unita,
                                      const QString& nome = "Condominio Aurora");
// A first management year on a calendar year with four instalments.
Gestione dati_gestione_prova(const QString& descrizione = "Gestione 2025", int anno = 2025);

// A person as typed in the registration window: name and telephone.
Persona dati_persona_prova(const QString& nome, const QString& telefono = {});

// One row of a building's unit grid, owner and tenant by name.
RigaUnita riga_unita_prova(const QString& descrizione, const QString& scala, const QString& piano,
                           const QString& interno, const QString& proprietario, const QString& inquilino = {},
                           const QString& persone = {});

// ------------------------------------------------------------ layer functions

// Creates a condominium with its files and first year (crea_condominio) and
// returns its code; a test failure and an empty code when it is refused. With
// `slot` the condominium takes that slot: the free slots before it are held for
// the creation as another workstation's would be.
QString crea_condominio_prova(const Condominio& dati, const Gestione& gestione = dati_gestione_prova(),
                              const QString& slot = {});
// Makes a condominium and one of its years the working context, as the choice
// window does (applica_scelta: codes, rec_condo, period, currency, h_pr).
bool scegli_condominio_prova(const QString& codice, const QString& gestione = "01");

// Opens the year after the current one (apri_gestione_successiva: its files,
// records and counters, the persons and units carried over) on the next
// calendar year and returns its code; the working context stays where it was.
QString apri_gestione_successiva_prova();

// Registers a person of the current year (registra_persona) and returns its
// code. The address, when not given, is "Via " and the name; the telephone
// "02 " and the code. With `codice` the person gets that code: the counter
// "conto" is moved to the number before it first, as a year carried over
// would leave it. A test failure when the registration is refused.
QString registra_persona_prova(const QString& nome, const QString& codice = {});
QString registra_persona_prova(const Persona& dati, const QString& codice = {});

// Registers units 1..n of a building (registra_unita_edificio, one action), a
// test failure when refused. A row may name its owner's or tenant's code
// (codice_proprietario, codice_inquilino) as a choice from the list does.
void registra_unita_prova(const QString& edificio, const std::vector<RigaUnita>& righe);

// ------------------------------------------------------------ the layer

struct DatiCondominioProva {
    Condominio condominio = dati_condominio_prova();
    Gestione gestione = dati_gestione_prova("Gestione 2024", 2024);
    // The persons and units the layer registers: "ROSSI MARIO" (00051), owner of
    // every unit, and "BIANCHI ANNA" (00052), tenant of every second one; each
    // unit "Appartamento n", staircase "A", floor and internal number n. Off:
    // buildings without units and no persons.
    bool unita = true;
    // The registry slot; empty: the first free one.
    QString slot;
};

// A simple condominium of one building of `unita` units, or a
// supercondominium of the buildings given (name and units, or units alone for
// "Edificio 1" …), with the layer's persons and units or without them.
DatiCondominioProva condominio_semplice(int unita = 3, bool con_unita = true,
                                        const QString& nome = "Condominio Aurora");
DatiCondominioProva supercondominio(const std::vector<std::pair<QString, int>>& edifici,
                                    bool con_unita = true, const QString& nome = "Condominio Aurora");
DatiCondominioProva supercondominio(const std::vector<int>& unita, bool con_unita = true,
                                    const QString& nome = "Condominio Aurora");

class CondominioProva {
public:
    explicit CondominioProva(const DatiCondominioProva& dati = {});
    // Also undoes what tests commonly change: write faults and the counters' wait.
    // Virtual: a test that picks its fixture per case holds it by this class.
    virtual ~CondominioProva();
    CondominioProva(const CondominioProva&) = delete;
    CondominioProva& operator=(const CondominioProva&) = delete;

    // The condominium's code (its registry slot).
    const QString& codice() const { return codice_; }

    // A person of the current year, through the registration (see registra_persona_prova).
    QString persona(const QString& nome, const QString& codice = {}) {
        return registra_persona_prova(nome, codice);
    }
    QString persona(const Persona& dati, const QString& codice = {}) {
        return registra_persona_prova(dati, codice);
    }
    // Units 1..n of a building, through the registration of the building's units.
    void unita(const QString& edificio, const std::vector<RigaUnita>& righe) {
        registra_unita_prova(edificio, righe);
    }
    // Another active condominium with its own files; the working context stays on this one.
    QString altro_condominio(const QString& nome, const QString& slot = {}, int unita = 1);

    // Reading back the current year's and condominium's records.
    Unita leggi_unita(const QString& chiave) const {
        return record_di<Unita>(nome_file_gestione("edi"), chiave);
    }
    bool esiste_unita(const QString& chiave) const {
        return esiste_record(nome_file_gestione("edi"), chiave);
    }
    bool leggi_persona(const QString& codice, Persona& p) const {
        return leggi_record(nome_file_gestione("pp"), codice, p);
    }
    QStringList codici_persone() const { return chiavi_record(nome_file_gestione("pp")); }
    Scadenza leggi_scadenza(const QString& chiave) const {
        return record_di<Scadenza>(nome_file_gestione("sd"), chiave);
    }
    Condominio condominio_su_file(const QString& codice = {}) const;

    // A unit record written as it stands, for what the registration refuses
    // (an owner no longer registered, a building beyond the count) or fields
    // other windows fill; the building and sort key follow the key and location.
    void scrivi_unita(const QString& chiave, const Unita& u) const;
    // A ledger entry written as it stands (no procedure registers one yet),
    // under `chiave` or the next of the test's own keys "00000001" …, which it
    // returns; its combined index keys follow the person, unit and date.
    QString scrivi_scadenza(const Scadenza& s, const QString& chiave = {});
    QString scrivi_scadenza(const QString& chiave_unita, const QString& persona, const QString& data,
                            std::int16_t tipo, std::int16_t ruolo, double dare, double avere = 0,
                            std::int16_t saldata = 0);

    InstallazioneProva installazione{false};
    UtenteDiProva utente;

private:
    QString codice_;
    int scadenze_ = 0;
};

// The layer as a GoogleTest fixture, for TEST_F: `cond` is made before each
// test (a derived class passes its data to the constructor), `u` is its
// scripted user.
class CondominioTest : public ::testing::Test {
protected:
    explicit CondominioTest(const DatiCondominioProva& dati = {}) : cond(dati) {}
    CondominioProva cond;
    UtenteDiProva& u = cond.utente;
};

// A unit record with its location and persons (codes) filled, for scrivi_unita.
Unita unita_di_prova(const QString& descrizione, const QString& scala, const QString& piano,
                     const QString& interno, const QString& proprietario, const QString& inquilino = {});
