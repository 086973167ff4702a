#pragma once
// The condominium's password prompt; it returns only after a right password.

#include <QDialog>
#include <memory>

namespace Ui {
class PASS;
}

class PASS : public QDialog {
    Q_OBJECT
public:
    PASS(QWidget* padre, const QString& password_memorizzata);
    ~PASS() override;
    // The password as typed, once accepted.
    const QString& digitata() const { return digitata_; }

    std::unique_ptr<Ui::PASS> ui;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override {}

private:
    void conferma();
    QString memorizzata_;
    QString digitata_;
    int errori_ = 0;
};
