#pragma once
// "Stampa certificazione ritenuta d'acconto": the yearly certificate of one supplier or of every one.

#include <QWidget>
#include <memory>

namespace Ui {
class STARA2;
}

class STARA2 : public QWidget {
    Q_OBJECT
public:
    explicit STARA2(QWidget* padre = nullptr);
    ~STARA2() override;

    void stampa(); // command1 "OK"

private:
    void tipo_scelta();

    std::unique_ptr<Ui::STARA2> ui;
};
