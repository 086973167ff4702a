#pragma once
// "Stampa ricevuta incasso": the receipt of the ledger entry of a reference.

#include <QWidget>
#include <memory>

#include "motore_modulo.h"

namespace Ui {
class BOLL3;
}

class BOLL3 : public QWidget {
    Q_OBJECT
public:
    explicit BOLL3(QWidget* padre = nullptr);
    ~BOLL3() override;

    void cerca();  // leaving the reference
    void stampa(); // command1 "&Stampa"
    StatoModulo& stato() { return stato_; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void svuota();
    qint64 riferimento() const;

    std::unique_ptr<Ui::BOLL3> ui;
    StatoModulo stato_;
};
