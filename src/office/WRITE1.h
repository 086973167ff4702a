#pragma once
// "Anteprima": the document as printed, two pages side by side, the spin
// moving two pages at a time. The word processor's zoom fits a page into an
// area while the preview is open.

#include <QDialog>
#include <memory>

namespace Ui {
class WRITE1;
}
class VXWRITE;
class AreaPagina;
class QSpinBox;
class QLabel;

class WRITE1 : public QDialog {
    Q_OBJECT
public:
    explicit WRITE1(VXWRITE* vxwrite, QWidget* padre = nullptr);
    ~WRITE1() override;
    void ridisegna();

protected:
    void done(int esito) override;

private:
    std::unique_ptr<Ui::WRITE1> ui;
    VXWRITE* vxwrite_;
    int zoom_ricordato_;
};
