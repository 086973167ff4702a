#pragma once
// "Scheda fornitore": a supplier's data, notes and account.

#include <QWidget>
#include <memory>

namespace Ui {
class VISFORN;
}
class QStandardItemModel;

class VISFORN : public QWidget {
    Q_OBJECT
public:
    explicit VISFORN(QWidget* padre = nullptr);
    ~VISFORN() override;

    // Builds the account of the supplier shown for the option chosen.
    void riempi_conto();

private:
    void carica_nomi();
    void scegli();
    void intestazione_griglia();

    std::unique_ptr<Ui::VISFORN> ui;
    QStandardItemModel* conto_ = nullptr;
    QString codice_; // the supplier shown
};
