#pragma once
// "Registrazione accrediti individuali": one credit of one unit after another,
// split between the owner and the tenant who hold the unit at its date.

#include <QWidget>
#include <memory>

namespace Ui {
class REGACCR2;
}

class REGACCR2 : public QWidget {
    Q_OBJECT
public:
    explicit REGACCR2(QWidget* padre = nullptr);
    ~REGACCR2() override;

    void registra(); // command1 "&Registra"

private:
    void elenca_unita(const QString& edificio);
    void edificio_scelto();
    void unita_scelta();
    void voce_scelta();
    void mostra_persone(const QString& proprietario, const QString& nome_proprietario,
                        const QString& inquilino, const QString& nome_inquilino);
    void azzera();

    std::unique_ptr<Ui::REGACCR2> ui;
};
