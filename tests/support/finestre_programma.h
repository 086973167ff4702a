#pragma once
// Every window of the program, for the tests that walk them all: the window
// of each menu key (the shell's own included), the dialogs that the pop-up
// menus of the spreadsheet and the word processor open, and those that other
// windows open with a button, the message box and the preview. Each is made
// in one known state, whatever ran before in the same test program: a
// supercondominium of two buildings of two units, with its persons, tables,
// items, a supplier, a bank account with a movement and a fund. A window that cannot be made
// fails the test.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "tabelle_prova.h"

class QWidget;

struct FinestraProgramma {
    QString nome;    // the window's name (its form): what the program's tables use
    QString origine; // its menu key, or the window that opens it
    std::function<QWidget*()> crea;
};

class FinestreProgramma : public TabelleProva {
public:
    FinestreProgramma();
    ~FinestreProgramma() override;

    const std::vector<FinestraProgramma>& finestre() const { return finestre_; }

    // Makes each window in turn, shows it as the program does (with the focus
    // in its first field, active), hands it to `prova` and ends it. The
    // window's name goes into the failures' trace.
    void per_ogni_finestra(const std::function<void(const FinestraProgramma&, QWidget*)>& prova);

private:
    struct Appoggi;
    std::unique_ptr<Appoggi> appoggi_;
    std::vector<FinestraProgramma> finestre_;
};

// Shows a window made by a FinestraProgramma as the program shows it: a
// dialog as a modal one opens (without waiting on it), a function window on
// its own; the focus in its first field, the window active.
void mostra_come_il_programma(QWidget* w);
