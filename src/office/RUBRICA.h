#pragma once
// "Rubrica": the telephone list of the owners and tenants or of the
// suppliers; a double click on a telephone or fax number dials it.

#include <QWidget>
#include <memory>

namespace Ui {
class RUBRICA;
}
class QStandardItemModel;

class RUBRICA : public QWidget {
    Q_OBJECT
public:
    explicit RUBRICA(QWidget* padre = nullptr);
    ~RUBRICA() override;

    void elenca(); // Option1, Option2
    void componi(const QModelIndex& cella);
    void copia_nel_foglio(); // command1
    QStandardItemModel* modello() const { return modello_; }

private:
    void intesta_griglia();
    std::unique_ptr<Ui::RUBRICA> ui;
    QStandardItemModel* modello_;
};
