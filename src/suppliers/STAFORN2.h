#pragma once
// "Elenco fornitori con fatturato maggiore di ..": suppliers whose yearly turnover passes a threshold, into
// the sheet.

#include <QWidget>
#include <memory>

namespace Ui {
class STAFORN2;
}

class STAFORN2 : public QWidget {
    Q_OBJECT
public:
    explicit STAFORN2(QWidget* padre = nullptr);
    ~STAFORN2() override;

    void esegui(); // command1 "OK"

private:
    std::unique_ptr<Ui::STAFORN2> ui;
};
