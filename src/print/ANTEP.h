#pragma once
// The report preview: pages through the document of its print component, zooms,
// prints it or lets the user choose a printer. One instance at a time; reports
// reach its component through istanza(), which creates the window hidden.

#include <QDialog>
#include <QPointer>

#include <memory>

#include "VSPrinter.h"

namespace Ui {
class ANTEP;
}

class ANTEP : public QDialog {
    Q_OBJECT
public:
    // The one window, created (hidden, opening steps done) on first use.
    static ANTEP* istanza();
    static bool esiste() { return !unica_.isNull(); }
    // Closes and forgets the window with its document.
    static void scarica();

    ~ANTEP() override;
    VSPrinter& componente() { return stampa_; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    explicit ANTEP(QWidget* padre = nullptr);
    void apri();
    void chiudi(int esito);
    void mostra_pagine();

    std::unique_ptr<Ui::ANTEP> ui;
    VSPrinter stampa_;
    static QPointer<ANTEP> unica_;
};
