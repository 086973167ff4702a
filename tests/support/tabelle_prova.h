#pragma once
// The layer above the condominium (see condominio_prova.h): allocation tables,
// the units' values in them and the expense items, each registered through
// the tables subsystem's own procedures. Their code stands in an object of its
// own (tabelle_prova.cpp), linked only by the test programs that use it; a
// structure test writes its tables with the inline writers below.

#include <QStringList>
#include <vector>

#include "condominio_prova.h"
#include "tabelle.h"
#include "voci.h"

// ------------------------------------------------------------ layer functions

// A table's key "001".."900".
inline QString chiave_tabella_prova(int numero) {
    return QStringLiteral("%1").arg(numero, 3, 10, QChar('0'));
}

// Registers a table of the current condominium (registra_tabella) and returns
// its key. With `numero` the table takes that number: the condominium's table
// counter is moved to the number before it first. A test failure when refused.
QString registra_tabella_prova(const QString& descrizione, std::int16_t tipo, int numero = 0,
                               double percentuale_fissa = 0, const QString& tabella_resto = {});
// Enters the values of a table of types 1 to 3 for units 1.. of a building, as
// typed into the values grid (registra_valori, one action).
void registra_valori_prova(const QString& edificio, int tabella, const std::vector<double>& valori);
// An item as the item window makes it (costruisci_voce, registra_voce): owner
// `proprietario` per cent, tenant the rest; `tabella` 0 for none; of
// supercondominium scope with `supercondominio` (in a supercondominium).
void registra_voce_prova(const QString& descrizione, int tabella, std::int16_t tipo = VOCE_ORDINARIA,
                         const QString& categoria = "Ordinarie", double proprietario = 100,
                         bool supercondominio = false);

// Written as they stand, for what the registration refuses: a table whose
// number the counter never gave, a mixed table, an item naming a table that
// does not exist, or an individual item split between owner (`proprietario`
// per cent) and tenant (the rest), as older years keep them.
inline void scrivi_tabella_prova(int numero, const QString& descrizione, std::int16_t tipo, double fissa = 0,
                                 const QString& resto = {}) {
    Tabella t;
    t.descrizione = descrizione;
    t.tipo = tipo;
    t.percentuale_fissa = fissa;
    t.tabella_resto = resto;
    scrivi_record(nome_file_condominio("tab"), chiave_tabella_prova(numero), t);
}
inline void scrivi_voce_prova(const QString& descrizione, int tabella, std::int16_t tipo = VOCE_ORDINARIA,
                              double proprietario = 100) {
    VoceSpesa v;
    v.descrizione = descrizione;
    v.categoria = "Ordinarie";
    v.categoria_descrizione = v.categoria.leftJustified(30) + descrizione;
    v.tabella = std::int16_t(tabella);
    v.tipo = tipo;
    v.percentuale_proprietario = proprietario;
    v.percentuale_inquilino = 100 - proprietario;
    scrivi_record(nome_file_condominio("spe"), descrizione, v);
}

// ------------------------------------------------------------ the layer

struct TabellaProva {
    QString descrizione;
    std::int16_t tipo = TABELLA_MILLESIMALE;
};
struct VoceProva {
    QString descrizione;
    int tabella = 0;
    std::int16_t tipo = VOCE_ORDINARIA;
};

struct DatiTabelleProva {
    DatiCondominioProva condominio;
    // Expense categories of the parameters (the installation's working copy rec_param).
    QStringList categorie = {"Ordinarie", "", "", "", "Riscaldamento"};
    // Registered in order: numbers 001, 002 …
    std::vector<TabellaProva> tabelle = {{"Generale", TABELLA_MILLESIMALE}, {"Acqua", TABELLA_CONTATORE}};
    // Every unit's thousandths in table 001 (1000 shared out, the rest on unit 1 of each building).
    bool valori = true;
    std::vector<VoceProva> voci = {{"Pulizia", 1}, {"Acqua fredda", 2, VOCE_INDIVIDUALE}};
};

// The condominium given, without tables, values or items: for tests that register their own.
DatiTabelleProva senza_tabelle(const DatiCondominioProva& condominio = {});

class TabelleProva : public CondominioProva {
public:
    explicit TabelleProva(const DatiTabelleProva& dati = {});

    // A table through the registration, under `numero` (see registra_tabella_prova).
    QString tabella(int numero, const QString& descrizione, std::int16_t tipo, double fissa = 0,
                    const QString& resto = {}) {
        return registra_tabella_prova(descrizione, tipo, numero, fissa, resto);
    }
    void valori(const QString& edificio, int tabella, const std::vector<double>& v) {
        registra_valori_prova(edificio, tabella, v);
    }
    void voce(const QString& descrizione, int tabella, std::int16_t tipo = VOCE_ORDINARIA) {
        registra_voce_prova(descrizione, tabella, tipo);
    }

    // Written as they stand (see scrivi_tabella_prova).
    void scrivi_tabella(int numero, const QString& descrizione, std::int16_t tipo, double fissa = 0,
                        const QString& resto = {}) const {
        scrivi_tabella_prova(numero, descrizione, tipo, fissa, resto);
    }
    void scrivi_voce(const QString& descrizione, int tabella, std::int16_t tipo = VOCE_ORDINARIA) const {
        scrivi_voce_prova(descrizione, tabella, tipo);
    }
};
