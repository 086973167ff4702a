#pragma once
// "Registrazione interessi di mora": interest for late payment on one open due
// of a person, charged on the ledger with its journal movement.

#include <QWidget>
#include <memory>

namespace Ui {
class REGMORA;
}

class REGMORA : public QWidget {
    Q_OBJECT
public:
    explicit REGMORA(QWidget* padre = nullptr);
    ~REGMORA() override;

    void elenca();          // choosing a name, leaving the list date
    void scegli_scadenza(); // clicking a line of the list
    void calcola();         // calcola_interessi
    void carica_voci();     // carica_voci_individuali, at opening and on the list's reload
    void registra();        // command1 "&Registra"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::REGMORA> ui;
    // The amounts as computed or read, which the fields show rounded to their decimals.
    double importo_scadenza = 0;
    double interessi = 0;
};
