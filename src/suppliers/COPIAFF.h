#pragma once
// "Copia/aggiorna dati fornitori dal condominio corrente a tutti gli altri".

#include <QDialog>
#include <memory>

#include "copia_fornitori.h"

namespace Ui {
class COPIAFF;
}

class COPIAFF : public QDialog {
    Q_OBJECT
public:
    explicit COPIAFF(QWidget* padre = nullptr);
    ~COPIAFF() override;

    void esegui(OperazioneCopia operazione); // command1 "&Copia dati", Command2 "Aggi&orna"

private:
    void elenca_gestioni_scelte();

    std::unique_ptr<Ui::COPIAFF> ui;
};
