#pragma once
// What the two debtors windows share (SITMOR over the current year, SITMOR2
// over every condominium): the cut-off date, the list with its total and its
// print under the cut-off the list was computed to. Each window holds its own
// form and hands it over after setting it up.

#include <QWidget>

#include "morosi.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class FinestraMorosi : public QWidget {
    Q_OBJECT
public:
    void elenca(); // command1 "OK"
    void stampa(); // Command2 "&Stampa", stampa_morosi

protected:
    explicit FinestraMorosi(QWidget* padre);
    // Finds the form's controls by name, fills the hidden list and wires them.
    void prepara(const QString& intestazione, const QStringList& voci);
    // The list of the window's own kind.
    virtual ElencoMorosi calcola(const QStringList& voci, const QString& limite) = 0;
    // What the window says once a list is made.
    virtual void dopo_elenco(const ElencoMorosi&) {}

private:
    QLineEdit* text1 = nullptr;
    QLabel* Label11 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label20 = nullptr;
    QComboBox* combo1 = nullptr;
    // The cut-off of the last "OK": the list printed is the list computed to it.
    QString data_elenco;
};
