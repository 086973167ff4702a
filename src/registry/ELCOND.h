#pragma once
// The list of every condominium, loaded into the spreadsheet.

#include <QStringList>
#include <QWidget>
#include <memory>

namespace Ui {
class ELCOND;
}

class ELCOND : public QWidget {
    Q_OBJECT
public:
    explicit ELCOND(QWidget* padre = nullptr);
    ~ELCOND() override;

    std::unique_ptr<Ui::ELCOND> ui;

private:
    void carica();
    void chiudi();

    QStringList codici_; // the registry at the moment of opening
};
