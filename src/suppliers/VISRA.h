#pragma once
// "Visualizzazione registrazioni ritenute d'acconto": the registrations from a date, their tax total, the
// copy to the sheet.

#include <QWidget>
#include <memory>

namespace Ui {
class VISRA;
}
class QStandardItemModel;

class VISRA : public QWidget {
    Q_OBJECT
public:
    explicit VISRA(QWidget* padre = nullptr);
    ~VISRA() override;

    void riempi_griglia();
    void copia_nel_foglio(); // command1

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void intestazione();

    std::unique_ptr<Ui::VISRA> ui;
    QStandardItemModel* griglia_ = nullptr;
};
