#pragma once
// "Scadenze non pagate": the dues of a period still owed, in a grid with the
// total, printed or loaded into the spreadsheet.

#include <QWidget>
#include <memory>

namespace Ui {
class SITSCAD;
}
class ModelloScadenzeNonPagate;

class SITSCAD : public QWidget {
    Q_OBJECT
public:
    explicit SITSCAD(QWidget* padre = nullptr);
    ~SITSCAD() override;

    void carica_griglia_scadenze();
    void uscita_fine();   // leaving text2
    void carica_foglio(); // command1 "Carica nel foglio"
    void stampa();        // Command2 "&Stampa"
    ModelloScadenzeNonPagate* modello() const { return modello_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The units of the rows in view are read as they come into view.
    void mostra_visibili();

    std::unique_ptr<Ui::SITSCAD> ui;
    ModelloScadenzeNonPagate* modello_;
};
