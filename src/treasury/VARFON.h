#pragma once
// "Variazione fondo": changes a fund's carried balance, or deletes a fund without movements.

#include <QWidget>
#include <memory>

namespace Ui {
class VARFON;
}

class VARFON : public QWidget {
    Q_OBJECT
public:
    explicit VARFON(QWidget* padre = nullptr);
    ~VARFON() override;

    void scegli();   // a fund chosen in combo1
    void registra(); // command1 "&Registra"
    void elimina();  // Command3 "&Elimina"

private:
    std::unique_ptr<Ui::VARFON> ui;
};
