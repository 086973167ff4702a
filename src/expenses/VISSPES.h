#pragma once
// "Visualizzazione spese": every expense of the management with its item,
// table and supplier and their total; the list can go to the spreadsheet.

#include <QWidget>
#include <memory>

namespace Ui {
class VISSPES;
}
class ModelloSpese;

class VISSPES : public QWidget {
    Q_OBJECT
public:
    explicit VISSPES(QWidget* padre = nullptr);
    ~VISSPES() override;

    // Fills the grid and the total (done once the window first shows).
    void carica();
    void carica_nel_foglio(); // command1 "&Carica nel foglio elettronico"
    ModelloSpese* modello() const { return modello_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::VISSPES> ui;
    ModelloSpese* modello_ = nullptr;
    bool caricata_ = false;
};
