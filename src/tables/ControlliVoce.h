#pragma once
// What REGSPESE and VARSPESE share: the category and table lists, the rules
// that tie the check boxes to the caption and to the takeover options, reading
// an item from the controls and showing one in them.

#include <QObject>

#include "voci.h"

class QCheckBox;
class QComboBox;
class campo_importo;
class QRadioButton;
class QWidget;

struct ControlliVoce : QObject {
    QComboBox* combo1;
    QComboBox* combo2;
    QComboBox* Combo200;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QCheckBox* Check1;
    QCheckBox* check2;
    campo_importo* text2;
    campo_importo* text3;
    QRadioButton* Option3;
    QRadioButton* Option4;

    // Takes the controls of the two item windows' forms (same names in both),
    // fills the lists and connects the shared events.
    template <class Form> void collega(Form* ui) {
        combo1 = ui->combo1;
        combo2 = ui->combo2;
        Combo200 = ui->Combo200;
        Option1 = ui->Option1;
        Option2 = ui->Option2;
        Check1 = ui->Check1;
        check2 = ui->check2;
        text2 = ui->text2;
        text3 = ui->text3;
        Option3 = ui->Option3;
        Option4 = ui->Option4;
        prepara();
    }
    // Fills the lists and connects the shared events.
    void prepara();
    // Caption of Check1 and enabling of the takeover options, from the boxes.
    void applica_regole();
    DatiVoce leggi(const QString& descrizione) const;
    void mostra(const VoceSpesa& v);
    // The controls as they open, showing no item.
    void svuota();
    // Runs the checks; shows the refusal (beep, message, the focus on the
    // control it names, `descrizione` for the item's name) and returns false on one.
    bool verifica(const DatiVoce& d, QWidget* descrizione);
    void imposta_tabella(const QString& chiave);
};
