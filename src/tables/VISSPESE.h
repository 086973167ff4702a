#pragma once
// The list of the expense items, by category or by table.

#include <QWidget>

#include "voci.h"

class ModelloTesti;
namespace Ui {
class VISSPESE;
}

class VISSPESE : public QWidget {
    Q_OBJECT
public:
    explicit VISSPESE(QWidget* padre = nullptr);
    ~VISSPESE() override;

    Ui::VISSPESE* ui;
    ModelloTesti* modello;

private:
    void mostra(int colonna_raggruppata);
    void ordina();
    void copia_nel_foglio();

    std::vector<RigaVoce> righe_;
};
