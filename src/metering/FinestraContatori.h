#pragma once
// What the meter window and the water window do alike, over the controls
// each names the same way: the unit grid with its footer, the item list and
// the choice of an item (the previous readings), the supplier and account
// pickers with their hidden code lists, the payment options, "&Precedente",
// the expense read from the controls for the registration and the focus on
// the field it refuses.

#include <QObject>
#include <QString>

#include "registrazione_contatore.h"

class DelegatoCella;
class ModelloContatori;
class ModelloPiede;
class OpzioniPagamento;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class campo_data;

class FinestraContatori : public QObject {
    Q_OBJECT
public:
    struct Controlli {
        campo_data* data;                 // text1
        QComboBox* voce;                  // combo1
        QLineEdit* descrizione;           // text2
        QComboBox* fornitori;             // Combo3, a list filled again when opened
        QComboBox* codici_fornitori;      // Combo300
        QRadioButton* non_pagato;         // Option1
        QRadioButton* contanti;           // Option2
        QRadioButton* conto_corrente;     // Option3
        QLineEdit* descrizione_pagamento; // text4
        QLabel* etichetta_descrizione_pagamento;
        QComboBox* conti;        // Combo4
        QComboBox* codici_conti; // Combo400
        QLabel* etichetta_conti;
        QTableView* griglia; // TDBGrid1
        QTableView* piede;   // the footer line under it
    };
    // The controls of a window's form, which names them alike in both windows.
    template <class Form> static Controlli di(const Form& ui) {
        return {ui.text1,   ui.combo1,   ui.text2,   ui.Combo3,   ui.Combo300,
                ui.Option1, ui.Option2,  ui.Option3, ui.text4,    ui.Label11,
                ui.Combo4,  ui.Combo400, ui.Label12, ui.TDBGrid1, ui.TDBGrid1Piede};
    }
    // `acqua`: the water window's 18 columns; otherwise the meter window's 11.
    FinestraContatori(const Controlli& c, bool acqua, QWidget* finestra);

    ModelloContatori* modello() const { return modello_; }
    // The rows and the lists, read from their files.
    void carica();
    // The item whose previous readings the rows hold; empty before a choice.
    const QString& voce() const { return voce_; }
    // "&Precedente": column 6 editable, or locked again.
    void commuta_precedente();
    // Commits the reading still being typed into the rows.
    void concludi_modifica();
    // The expense as the controls hold it. A supplier or an account typed but
    // not in its list gives no code, and the item only when it is the one
    // whose readings the rows hold.
    SpesaContatore spesa() const;
    // After a registration: the date as it was taken, the focus on the field
    // a check refused. True when a check refused.
    bool mostra_esito(const EsitoSpesa& esito, const SpesaContatore& s);

signals:
    // An item was chosen: the previous readings are in column 6, the current
    // readings and column 8 at 0.
    void voceScelta();

private:
    void scegli_voce();
    void riempi_fornitori();
    void riempi_conti();

    Controlli c_;
    QWidget* finestra_;
    ModelloContatori* modello_;
    ModelloPiede* modello_piede_;
    DelegatoCella* delegato_;
    OpzioniPagamento* pagamento_;
    QString voce_;
};
