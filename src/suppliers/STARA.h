#pragma once
// "Riepilogo ritenute d'acconto": a calendar year's registrations summed per supplier, into the sheet.

#include <QWidget>
#include <memory>

namespace Ui {
class STARA;
}

class STARA : public QWidget {
    Q_OBJECT
public:
    explicit STARA(QWidget* padre = nullptr);
    ~STARA() override;

    void esegui(); // command1 "OK"

private:
    std::unique_ptr<Ui::STARA> ui;
};
