#pragma once
// "Anteprima": the document as printed, two pages side by side, the spin
// moving two pages at a time. The word processor's zoom fits a page into an
// area while the preview is open.

#include <QDialog>
#include <memory>

#include "TestoDocumento.h"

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
    // The word processor's zoom and scroll, given back on closing.
    TestoDocumento::Vista vista_ricordata_;
};
