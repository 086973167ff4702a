#pragma once
// "Variazione dati conto corrente": changes the data of the chosen account.

#include <QWidget>
#include <memory>

namespace Ui {
class VARCC;
}

class VARCC : public QWidget {
    Q_OBJECT
public:
    explicit VARCC(QWidget* padre = nullptr);
    ~VARCC() override;

    void carica_conti();
    void scegli();   // an account chosen in combo1
    void registra(); // command1 "&Registra"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void uscita_nome();

    std::unique_ptr<Ui::VARCC> ui;
    // The account shown: its code and its name as read.
    QString codice_;
    QString nome_;
};
