#pragma once
// "Gestione spese consumo acqua": every unit with the person who pays its
// water and the last reading of the chosen meter; the tariff of the tab
// "Parametri" prices each consumption ("&Calcola", "&Inserisci "), the tab
// "Stampa" shapes the bills, and "&Registra" stores the tariff and charges
// each unit's total. The window stays open after a registration.

#include <QWidget>
#include <memory>

#include "records/ParametriAcqua.h"

namespace Ui {
class REGCONT5;
}
class FinestraContatori;
struct OpzioniBollette;

class REGCONT5 : public QWidget {
    Q_OBJECT
public:
    explicit REGCONT5(QWidget* padre = nullptr);
    ~REGCONT5() override;

    FinestraContatori* contatori() const { return contatori_; }
    // The tariff as the tab "Parametri" (and the notes of the tab "Stampa") hold it.
    ParametriAcqua parametri() const;
    void mostra_parametri(const ParametriAcqua& p);

    void calcola();   // Command10 "&Calcola"
    void inserisci(); // command5 "&Inserisci "
    void registra();  // command1 "&Registra"
    void stampa();    // command7 "&Stampa": the bills
    void copia();     // command6 "C&opia": the rows into the spreadsheet
    // The parts of the bill ticked on the tab "Stampa", its heading and notes.
    OpzioniBollette opzioni_bollette() const;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // The names on the grid's columns 13 and 14 and on the bill's ticks: at
    // the opening (0) or when the first or second name is left (1, 2).
    void nomi_accessorie(int gruppo);
    void abilita_gruppo(int gruppo);
    void azzera_precedenti();
    // Whether the amounts are those of the readings, item and tariff shown.
    bool importi_aggiornati() const;
    void importi_calcolati();

    std::unique_ptr<Ui::REGCONT5> ui;
    FinestraContatori* contatori_ = nullptr;
    // The tariff of the last "&Calcola" or "&Inserisci ", while the readings
    // and the item are still those it priced.
    bool calcolati_ = false;
    ParametriAcqua tariffa_calcolata_;
    // Registered: nothing more until the item is chosen again.
    bool registrata_ = false;
};
