#pragma once
// "Ricerca unità": the units in which a chosen person appears.

#include <QWidget>
#include <memory>

namespace Ui {
class TROVA;
}
class QStringListModel;

class TROVA : public QWidget {
    Q_OBJECT
public:
    explicit TROVA(QWidget* padre = nullptr);
    ~TROVA() override;

    void cerca(int posizione); // a person chosen in combo1

private:
    std::unique_ptr<Ui::TROVA> ui;
    QStringListModel* righe_;
};
