#pragma once
// "Registrazione pagamento fornitore (pagamento parziale)": pays part of one due.

#include <QWidget>
#include <memory>

namespace Ui {
class REGPAG2;
}

class REGPAG2 : public QWidget {
    Q_OBJECT
public:
    explicit REGPAG2(QWidget* padre = nullptr);
    ~REGPAG2() override;

    void registra(); // command1 "&Registra"

private:
    void scegli_fornitore();

    std::unique_ptr<Ui::REGPAG2> ui;
};
