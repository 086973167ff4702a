#pragma once
// "Elenco generale nominativi": every person named by a unit over all condominiums.

#include <QWidget>
#include <memory>

namespace Ui {
class ELNOM;
}
class ModelloTesti;

class ELNOM : public QWidget {
    Q_OBJECT
public:
    explicit ELNOM(QWidget* padre = nullptr);
    ~ELNOM() override;

    void riempi();
    void copia(); // command1 "&Copia nel foglio el."

private:
    std::unique_ptr<Ui::ELNOM> ui;
    ModelloTesti* righe_;
};
