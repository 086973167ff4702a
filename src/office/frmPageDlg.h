#pragma once
// "Formato pagina": the page set-up (pagina_documento) in centimetres, with
// the paper sizes; "OK" writes the record, "&Annulla" leaves it as it was.

#include <QDialog>
#include <memory>

namespace Ui {
class frmPageDlg;
}
class QLineEdit;

class frmPageDlg : public QDialog {
    Q_OBJECT
public:
    explicit frmPageDlg(QWidget* padre = nullptr);
    ~frmPageDlg() override;

    // Enables "OK" only for a page that holds together.
    void valida_formato_pagina();
    // Chooses the paper size the width and height typed make.
    void riconosci_formato_carta();
    void conferma(); // btnOK

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void passo_formato(int indice);
    std::unique_ptr<Ui::frmPageDlg> ui;
};
