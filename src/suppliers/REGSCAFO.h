#pragma once
// "Registrazione manuale scadenza fornitore": one due after another, entered by hand.

#include <QWidget>
#include <memory>

struct CampiScadenzaManuale;

namespace Ui {
class REGSCAFO;
}

class REGSCAFO : public QWidget {
    Q_OBJECT
public:
    explicit REGSCAFO(QWidget* padre = nullptr);
    ~REGSCAFO() override;

    void registra(); // command1 "&Registra"

private:
    CampiScadenzaManuale campi() const;

    std::unique_ptr<Ui::REGSCAFO> ui;
};
