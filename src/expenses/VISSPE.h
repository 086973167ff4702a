#pragma once
// "Visualizzazione registrazioni": the journal from a date onward, one row per
// movement, the dates of a day shown once.

#include <QWidget>
#include <memory>

namespace Ui {
class VISSPE;
}
class ModelloGiornale;

class VISSPE : public QWidget {
    Q_OBJECT
public:
    explicit VISSPE(QWidget* padre = nullptr);
    ~VISSPE() override;

    // Loads the grid from the date in the field.
    void carica();
    ModelloGiornale* modello() const { return modello_; }

private:
    std::unique_ptr<Ui::VISSPE> ui;
    ModelloGiornale* modello_ = nullptr;
};
