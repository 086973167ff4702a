#pragma once
// A choice list that tells when the user opens it, so that it can be filled
// again from its file first (entries registered meanwhile in other windows
// appear). Not editable: only its entries can be chosen.

#include <QComboBox>

class ListaRicaricata : public QComboBox {
    Q_OBJECT
public:
    explicit ListaRicaricata(QWidget* padre = nullptr);
    void showPopup() override;

signals:
    void apertura();
};
