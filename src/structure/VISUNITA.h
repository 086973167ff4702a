#pragma once
// The unit card: where a unit is, its persons with their telephones, the
// takeovers, the co-owners and the two statements of account up to today.

#include <QWidget>
#include <memory>

namespace Ui {
class VISUNITA;
}
class QLabel;

class VISUNITA : public QWidget {
    Q_OBJECT
public:
    explicit VISUNITA(QWidget* parent = nullptr);
    ~VISUNITA() override;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void mostra_unita();
    void riempi_estratti(bool con_inquilino);
    void svuota();

    std::unique_ptr<Ui::VISUNITA> ui;
    QString chiave_;
};
