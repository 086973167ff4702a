#pragma once
// The condominium choice: the condominium and management year to work on.

#include <QDialog>
#include <memory>

namespace Ui {
class SCELTA;
}

class SCELTA : public QDialog {
    Q_OBJECT
public:
    explicit SCELTA(QWidget* padre = nullptr);
    ~SCELTA() override;

    // The name read from "www" when the window last opened.
    static QString ultimo_condominio;

    std::unique_ptr<Ui::SCELTA> ui;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override {}

private:
    void riempi_gestioni();
    void completa();
};
