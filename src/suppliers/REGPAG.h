#pragma once
// "Registrazione pagamenti fornitori": pays a supplier's dues in full.

#include <QVector>
#include <QWidget>
#include <memory>

#include "valuta.h"

namespace Ui {
class REGPAG;
}

class REGPAG : public QWidget {
    Q_OBJECT
public:
    explicit REGPAG(QWidget* padre = nullptr);
    ~REGPAG() override;

    void registra(); // command1 "&Registra"

private:
    void scegli_fornitore();
    void selezione();

    std::unique_ptr<Ui::REGPAG> ui;
    QVector<Valuta> importi_; // the amount of each listed due, by row
    Valuta selezionato_;
};
