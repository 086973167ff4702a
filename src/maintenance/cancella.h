#pragma once
// Deleting a management year of another condominium (and with its last year
// the condominium's files and its registry slot).

#include <QDialog>
#include <memory>

namespace Ui {
class cancella;
}

class cancella : public QDialog {
    Q_OBJECT
public:
    explicit cancella(QWidget* padre = nullptr);
    ~cancella() override;

    std::unique_ptr<Ui::cancella> ui;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void elenca_gestioni_scelte(bool con_codici);
    void conferma();
};
