#pragma once
// The co-owners of a unit: persons added by name, lines removed, the list
// saved into the unit.

#include <QWidget>
#include <memory>

namespace Ui {
class REGCOMP;
}

class REGCOMP : public QWidget {
    Q_OBJECT
public:
    explicit REGCOMP(QWidget* parent = nullptr);
    ~REGCOMP() override;

private:
    void elenca_unita();
    void mostra_comproprietari();
    void inserisci();
    void registra();
    QString chiave_scelta() const;

    std::unique_ptr<Ui::REGCOMP> ui;
};
