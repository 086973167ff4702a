#pragma once
// The restore window: a backup archive back into the data folder, with or
// without its registry, or into another folder.

#include <QDialog>
#include <memory>

namespace Ui {
class BACK2;
}

class BACK2 : public QDialog {
    Q_OBJECT
public:
    explicit BACK2(QWidget* padre = nullptr);
    ~BACK2() override;

    std::unique_ptr<Ui::BACK2> ui;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void ripristino();

    bool in_corso_ = false;
};
