#pragma once
// The what-if allocation window "Ripartitore virtuale spesa": an amount over
// the units by an ordinary item's table, into the spreadsheet, registered
// nowhere. The window stays open for another run.

#include <QString>
#include <QWidget>

namespace Ui {
class RIPVIRT;
}

class RIPVIRT : public QWidget {
    Q_OBJECT
public:
    explicit RIPVIRT(QWidget* padre = nullptr);
    ~RIPVIRT() override;

    Ui::RIPVIRT* ui;

private:
    void riempi_voci();
    void scelta_voce();
    void esegui();

    bool super_ = false;
    QString voce_mostrata_;
};
