#pragma once
// "Registrazione spese da contatore": every unit with the last reading of the
// chosen meter; the price per consumption unit and the current readings give
// each unit's charge, which "&Registra" posts before the window closes.

#include <QWidget>
#include <memory>

namespace Ui {
class REGCONT;
}
class FinestraContatori;

class REGCONT : public QWidget {
    Q_OBJECT
public:
    explicit REGCONT(QWidget* padre = nullptr);
    ~REGCONT() override;

    FinestraContatori* contatori() const { return contatori_; }
    void registra(); // command1 "&Registra"

private:
    void prezzo_cambiato();
    void azzera_precedenti();

    std::unique_ptr<Ui::REGCONT> ui;
    FinestraContatori* contatori_ = nullptr;
};
