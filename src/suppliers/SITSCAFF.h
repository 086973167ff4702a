#pragma once
// "Scadenze non pagate fornitori": the dues still open between two dates,
// with what remains of each after its partial payments.

#include <QWidget>
#include <memory>

namespace Ui {
class SITSCAFF;
}
class GrigliaScadenzeFornitori;

class SITSCAFF : public QWidget {
    Q_OBJECT
public:
    explicit SITSCAFF(QWidget* padre = nullptr);
    ~SITSCAFF() override;

    void carica_scadenze_aperte(); // fills Grid1 and Label20
    void stampa();                 // Command2 "&Stampa"
    void carica_nel_foglio();      // command1 "Carica nel foglio"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void intestazione_griglia();
    void uscita_al();
    bool date_valide();

    std::unique_ptr<Ui::SITSCAFF> ui;
    GrigliaScadenzeFornitori* griglia_ = nullptr;
};
