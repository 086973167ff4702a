#pragma once
// "Situazione economica": receipts, credits and expenses of the management
// with the surplus or deficit, computed on opening and on "Aggi&orna".

#include <QWidget>
#include <memory>

namespace Ui {
class SITECON;
}

class SITECON : public QWidget {
    Q_OBJECT
public:
    explicit SITECON(QWidget* padre = nullptr);
    ~SITECON() override;

    void calcola_situazione(); // fills List1 (also Command2 "Aggi&orna")
    void stampa();             // command1 "&Stampa"

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::SITECON> ui;
    bool calcolata_ = false;
};
