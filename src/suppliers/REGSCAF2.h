#pragma once
// "Registrazione manuale saldo prec. gestione fornitore": the balance a
// supplier carries from the previous management, one after another.

#include <QWidget>
#include <memory>

struct CampiScadenzaManuale;

namespace Ui {
class REGSCAF2;
}

class REGSCAF2 : public QWidget {
    Q_OBJECT
public:
    explicit REGSCAF2(QWidget* padre = nullptr);
    ~REGSCAF2() override;

    void registra(); // command1 "&Registra"

private:
    CampiScadenzaManuale campi() const;

    std::unique_ptr<Ui::REGSCAF2> ui;
};
