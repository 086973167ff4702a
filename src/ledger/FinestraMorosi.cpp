/*
 * Shows a list and its total for a date, and prints them. prepara must run first, once the
 * controls exist: it stores the pointers that elenca and stampa use. elenca computes and fills the
 * list, and stampa prints what is on show without computing it again.
 */
#include "FinestraMorosi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "RegolaData.h"
#include "date.h"
#include "finestra_struttura.h"
#include "formato.h"
#include "tasti_accesso.h"

FinestraMorosi::FinestraMorosi(QWidget* padre) : QWidget(padre) {}

void FinestraMorosi::prepara(const QString& intestazione, const QStringList& voci) {
    // Controls are found by object name, and a name that matches none gives null, so the form must
    // keep these names.
    text1 = findChild<QLineEdit*>("text1");
    Label11 = findChild<QLabel*>("Label11");
    List1 = findChild<QListWidget*>("List1");
    Label20 = findChild<QLabel*>("Label20");
    combo1 = findChild<QComboBox*>("combo1");
    prepara_finestra(this);
    Label11->setText(intestazione);
    text1->setText(oggi());
    new RegolaData(text1, RegolaData::Ingresso::Nulla, false, RegolaData::Controllo::Valida);
    combo1->addItems(voci);
    connect(findChild<QPushButton*>("command1"), &QPushButton::clicked, this, &FinestraMorosi::elenca);
    connect(findChild<QPushButton*>("Command2"), &QPushButton::clicked, this, &FinestraMorosi::stampa);
    connect(findChild<QPushButton*>("Command3"), &QPushButton::clicked, this,
            [this] { chiudi_finestra(this); });
}

void FinestraMorosi::elenca() {
    QStringList voci;
    // Passes every entry of the combo box to the calculation, not just the chosen one.
    for (int i = 0; i < combo1->count(); ++i)
        voci << combo1->itemText(i);
    List1->clear();
    const QString data = text1->displayText();
    const ElencoMorosi e = calcola(voci, data_in_aaaammgg(data));
    List1->addItems(e.righe);
    Label20->setText(formatta(e.totale, QString::fromLatin1(formato_morosi())));
    // Keeps the date the rows were computed for: if the field is edited afterwards, the printout
    // still carries the date that matches its rows.
    data_elenco = data;
    dopo_elenco(e);
}

void FinestraMorosi::stampa() {
    QStringList righe;
    for (int i = 0; i < List1->count(); ++i)
        righe << List1->item(i)->text();
    stampa_morosi(data_elenco, Label11->text(), righe, Label20->text());
}
