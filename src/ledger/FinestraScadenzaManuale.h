#pragma once
// What the two windows registering one ledger entry by hand share (REGSCAD2,
// a manual due; REGSCAD, a previous-year balance): the unit list, the persons
// of the chosen unit, the date's rules, registering and resetting. Each
// window holds its own form and hands its controls over after setting it up.

#include <QWidget>
#include <array>

#include "scadenze_manuali.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class campo_importo;
class RegolaData;

class FinestraScadenzaManuale : public QWidget {
    Q_OBJECT
public:
    void scegli_unita(); // choosing an item of combo1
    void registra();     // command1 "&Registra"

protected:
    FinestraScadenzaManuale(GenereScadenza genere, QWidget* padre);
    // Finds the form's controls by name and wires them; called once the form is set up.
    void prepara();

private:
    void azzera_persone();

    GenereScadenza genere_;
    QLineEdit* text1 = nullptr;
    QLineEdit* text2 = nullptr;
    campo_importo* text3 = nullptr;
    QComboBox* combo1 = nullptr;
    QComboBox* Combo100 = nullptr;
    QLabel* Label13 = nullptr;
    // By row: owner, tenant, outgoing owner, outgoing tenant (the last two in REGSCAD2 only).
    std::array<QRadioButton*, 4> opzioni{};
    std::array<QLabel*, 4> nomi{};
    std::array<QLabel*, 4> codici{};
    QPushButton* command1 = nullptr;
    QPushButton* Command2 = nullptr;
    RegolaData* regola_data = nullptr;
};
