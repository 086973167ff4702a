#pragma once
// The index rebuild window: one line per data file in List1.

#include <QDialog>
#include <memory>

namespace Ui {
class VALL2;
}

class VALL2 : public QDialog {
    Q_OBJECT
public:
    explicit VALL2(QWidget* padre = nullptr);
    ~VALL2() override;

    std::unique_ptr<Ui::VALL2> ui;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void esegui();

    bool in_corso_ = false;
};
