#pragma once
// The structure of the current condominium as a tree; clicking a node puts
// its text on the clipboard.

#include <QWidget>
#include <memory>

namespace Ui {
class LISTAPC;
}

class LISTAPC : public QWidget {
    Q_OBJECT
public:
    explicit LISTAPC(QWidget* parent = nullptr);
    ~LISTAPC() override;

private:
    std::unique_ptr<Ui::LISTAPC> ui;
};
