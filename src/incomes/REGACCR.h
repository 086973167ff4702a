#pragma once
// "Registrazione accrediti con ripartizione tabellare": one credit after
// another, each to be allocated at the final accounts by its item's table.

#include <QWidget>
#include <memory>

namespace Ui {
class REGACCR;
}

class REGACCR : public QWidget {
    Q_OBJECT
public:
    explicit REGACCR(QWidget* padre = nullptr);
    ~REGACCR() override;

    void registra(); // command1 "&Registra"

private:
    void voce_scelta();
    void azzera();

    std::unique_ptr<Ui::REGACCR> ui;
};
