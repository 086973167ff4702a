#pragma once
// "Visualizzazione accrediti": every credit of the management with its item and its
// table (or the person credited), and their total; the list can go to the
// spreadsheet.

#include <QWidget>
#include <memory>

namespace Ui {
class VISACCR;
}
class ModelloAccrediti;

class VISACCR : public QWidget {
    Q_OBJECT
public:
    explicit VISACCR(QWidget* padre = nullptr);
    ~VISACCR() override;

    // Fills the grid and the total (done once the window first shows).
    void carica_griglia_accrediti();
    void carica_accrediti_foglio(); // command1 "Carica nel foglio elettronico"
    ModelloAccrediti* modello() const { return modello_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::VISACCR> ui;
    ModelloAccrediti* modello_ = nullptr;
    bool caricata_ = false;
};
