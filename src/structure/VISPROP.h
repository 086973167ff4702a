#pragma once
// "Scheda proprietario/inquilino": a person's data, notes and account up to today.

#include <QWidget>
#include <memory>

namespace Ui {
class VISPROP;
}
class QStandardItemModel;

class VISPROP : public QWidget {
    Q_OBJECT
public:
    explicit VISPROP(QWidget* padre = nullptr);
    ~VISPROP() override;

    void carica_nomi();
    void scegli(int posizione); // a person chosen in combo1
    // The account up to `oggi` ("yyyymmdd"; empty: the system clock's today).
    void riempi_conto(const QString& oggi = QString());

private:
    void intestazione_griglia();

    std::unique_ptr<Ui::VISPROP> ui;
    QStandardItemModel* conto_;
};
