#pragma once
// "Variazione dati proprietario/inquilino": changes a person chosen by name.

#include <QWidget>
#include <memory>

namespace Ui {
class VARPROP;
}

class VARPROP : public QWidget {
    Q_OBJECT
public:
    explicit VARPROP(QWidget* padre = nullptr);
    ~VARPROP() override;

    void carica_nomi();   // combo1 from the name index
    void mostra_scelta(); // the fields from the chosen person
    void registra();      // command1 "&Registra"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void uscita_nome();

    std::unique_ptr<Ui::VARPROP> ui;
};
