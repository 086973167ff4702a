#pragma once
// Duplicating the current condominium and its current year into a new one.

#include <QDialog>
#include <memory>

namespace Ui {
class DUPLICA;
}

class DUPLICA : public QDialog {
    Q_OBJECT
public:
    explicit DUPLICA(QWidget* padre = nullptr);
    ~DUPLICA() override;

    std::unique_ptr<Ui::DUPLICA> ui;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void conferma();
};
