#pragma once
// "Inserisci tabella": a table of the rows and columns chosen, at the caret.

#include <QDialog>
#include <memory>

namespace Ui {
class Write4;
}
class TestoDocumento;

class Write4 : public QDialog {
    Q_OBJECT
public:
    explicit Write4(TestoDocumento* testo, QWidget* padre = nullptr);
    ~Write4() override;
    void conferma(); // command1

private:
    std::unique_ptr<Ui::Write4> ui;
    TestoDocumento* testo_;
};
