#pragma once
// Registration of the ordinary budget's lines.

#include <QWidget>
#include <vector>

#include "righe_preventivo.h"

namespace Ui {
class REGPREV;
}
class ModelloTesti;

class REGPREV : public QWidget {
    Q_OBJECT
public:
    explicit REGPREV(QWidget* padre = nullptr);
    ~REGPREV() override;

    Ui::REGPREV* ui;
    const std::vector<LineaPreventivo>& linee() const { return linee_; }

private:
    void scelta_voce();
    void inserisci();
    void elimina_riga();
    void registra();
    void richiama();
    void mostra_linee(int riga_corrente = -1);
    QString codice_edificio_scelto() const;

    std::vector<LineaPreventivo> linee_;
    std::vector<QString> codici_edifici_; // the code of each entry of combo2
    ModelloTesti* modello_ = nullptr;
    QString voce_mostrata_;
    bool super_ = false;
};
