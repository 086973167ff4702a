#pragma once
// "Registrazione incassi": the payment in full of the ledger entry of a slip's reference.

#include <QWidget>
#include <memory>

namespace Ui {
class REGINC;
}

class REGINC : public QWidget {
    Q_OBJECT
public:
    explicit REGINC(QWidget* padre = nullptr);
    ~REGINC() override;

    void cerca();    // leaving the reference
    void registra(); // command1 "&Registra"

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void svuota();
    qint64 riferimento() const;

    std::unique_ptr<Ui::REGINC> ui;
};
