#pragma once
// "Variazione dati fornitore": changes the data of the supplier chosen by name.

#include <QWidget>
#include <memory>

namespace Ui {
class VARFORN;
}

class VARFORN : public QWidget {
    Q_OBJECT
public:
    explicit VARFORN(QWidget* padre = nullptr);
    ~VARFORN() override;

    void registra(); // command1 "&Registra"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carica_nomi();
    void scegli();
    void uscita_nome();

    std::unique_ptr<Ui::VARFORN> ui;
    QString codice_; // the supplier shown
    QString nome_;   // its name as read
};
