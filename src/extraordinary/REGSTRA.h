#pragma once
// Registration of an extraordinary budget: its name and up to 20 lines.

#include <QWidget>
#include <vector>

#include "righe_preventivo.h"

namespace Ui {
class REGSTRA;
}
class ModelloTesti;

class REGSTRA : public QWidget {
    Q_OBJECT
public:
    explicit REGSTRA(QWidget* padre = nullptr);
    ~REGSTRA() override;

    Ui::REGSTRA* ui;
    const std::vector<LineaPreventivo>& linee() const { return linee_; }

private:
    void scelta_voce();
    void inserisci();
    void elimina_riga();
    void registra();
    void richiama();
    void mostra_linee(int riga_corrente = -1);

    std::vector<LineaPreventivo> linee_;
    ModelloTesti* modello_ = nullptr;
    QString voce_mostrata_;
    QString nome_richiamato_;
    bool super_ = false;
};
