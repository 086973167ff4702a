#pragma once
// The general data and the buildings of a condominium as the new-condominium
// and the condominium-change windows show them: the same fields, the same
// switch between a simple condominium and a supercondominium, the same
// building list and the same checks.

#include <QObject>
#include <functional>

#include "archivi.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

// Runs `azione` when the watched widget gains the focus, or once it has lost
// it and the focus has settled elsewhere (its window still standing).
class AlFocus : public QObject {
public:
    AlFocus(QWidget* w, bool in_entrata, std::function<void()> azione);
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool entrata_;
    std::function<void()> azione_;
};

class SchedaCondominio : public QObject {
public:
    // Finds the controls by name inside `finestra`.
    explicit SchedaCondominio(QWidget* finestra);

    void scegli_semplice();
    void scegli_super();
    // Leaving the number field: a supercondominium of more than one building gets its rows.
    void numero_lasciato();
    // Empties the fields: a simple condominium with 0 units and no building rows.
    void pulisci();
    // Shows a stored record.
    void mostra(const Condominio& c);
    // Checks 1-7 of a save, each with its message; false at the first that
    // fails. With `lista_prima` the building list takes the focus before them.
    bool controlla(bool lista_prima);
    // The registry fields as typed (name not trimmed here).
    Condominio dati() const;

    QTabWidget* TabPro1;
    QLineEdit *text1, *text2, *text3, *text4, *text5, *text6, *text10;
    QRadioButton *Option1, *Option2;
    QLabel *Label7, *Label8;
    QTableWidget* TDBGrid1;

private:
    void righe_edifici(int n);
    void edifici_disponibili(bool si);
    QString cella(int riga, int colonna) const;
};
