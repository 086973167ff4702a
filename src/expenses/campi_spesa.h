#pragma once
// What the expense registration windows share: their choice lists, each entry
// keeping its record key as item data, and the three payment options with the
// payment description and the bank account.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

#include "spese.h"

class QComboBox;
class QWidget;
class campo_data;
class QLabel;
class QLineEdit;
class QRadioButton;

// Bank accounts ("cc") and suppliers ("ff") by name, items ("spe") of one kind
// by description, the buildings of the condominium by number ("01".."99"). No
// entry is chosen afterwards.
void riempi_conti(QComboBox* lista);
void riempi_fornitori(QComboBox* lista);
void riempi_voci(QComboBox* lista, std::int16_t tipo);
void riempi_edifici_spesa(QComboBox* lista);
// Fills the list again, keeping the chosen entry when it is still there.
void riempi_di_nuovo(QComboBox* lista, const std::function<void(QComboBox*)>& riempi);

// The key kept with the chosen entry; empty when none is chosen.
QString chiave_scelta(const QComboBox* lista);
// Chooses the entry of that key (none when it is not there).
void scegli_chiave(QComboBox* lista, const QString& chiave);

// The item chosen in an expense or credit window: its table's description
// in `tabella` ("La tabella corrispondente non risulta più registrata" when
// the item or its table is missing) and, in a supercondominium, its
// allocation in `ripartizione` and the building's list enabled only for an
// item of one building (otherwise emptied). No item (Delete cleared the
// choice) shows nothing, the building's list usable as at opening.
void mostra_voce_scelta(const QString& voce, QLabel* tabella, QLabel* ripartizione, QComboBox* edifici,
                        QWidget* etichetta_edifici);

// The registrations' date field: leaving it checks the date against the management.
void prepara_data_registrazione(campo_data* data);
// The item's owner and tenant percentages, "##0.00" (empty when it cannot be
// read, and for no item: a choice Delete cleared).
void mostra_percentuali(const QString& voce, QLabel* proprietario, QLabel* inquilino);
// Puts the focus on the control of a refused registration's field; false
// when the refusal names no field.
bool fuoco_al_campo(CampoSpesa campo, std::initializer_list<std::pair<CampoSpesa, QWidget*>> controlli);

// The three payment options and what they enable: the payment description
// (prefilled when an option of payment is chosen) and the account list.
class OpzioniPagamento : public QObject {
    Q_OBJECT
public:
    struct Controlli {
        QRadioButton* non_pagato;
        QRadioButton* contanti;
        QRadioButton* conto_corrente;
        QLineEdit* descrizione;
        QLabel* etichetta_descrizione;
        QComboBox* conti;
        QLabel* etichetta_conti;
    };
    // `testo_pagamento` gives what follows "Pagamento " in the prefilled description.
    OpzioniPagamento(const Controlli& c, std::function<QString()> testo_pagamento, QObject* padre);

    Pagamento scelta() const;
    // "Non pagato" chosen, the payment fields empty and disabled.
    void azzera();

private:
    void scelto(Pagamento p);

    Controlli c_;
    std::function<QString()> testo_pagamento_;
};
