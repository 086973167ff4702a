#pragma once
// Opening the next management year of the current condominium.

#include <QDialog>
#include <memory>

namespace Ui {
class APRIGEST;
}

class APRIGEST : public QDialog {
    Q_OBJECT
public:
    explicit APRIGEST(QWidget* padre = nullptr);
    ~APRIGEST() override;

    std::unique_ptr<Ui::APRIGEST> ui;

private:
    void conferma();
};
