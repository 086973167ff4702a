#pragma once
// "Dettaglio incassi": every receipt of the management (instalments paid and
// advances) with its payer and unit, and their total; the list can go to the
// spreadsheet.

#include <QWidget>
#include <memory>

namespace Ui {
class VISINC;
}
class ModelloIncassi;

class VISINC : public QWidget {
    Q_OBJECT
public:
    explicit VISINC(QWidget* padre = nullptr);
    ~VISINC() override;

    // Fills the grid and the total (done once the window first shows).
    void carica_griglia_incassi();
    void carica_foglio_incassi(); // command1 "&Carica nel foglio elettronico"
    ModelloIncassi* modello() const { return modello_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::VISINC> ui;
    ModelloIncassi* modello_ = nullptr;
    bool caricata_ = false;
};
