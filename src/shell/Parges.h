#pragma once
#include <QColor>
#include <QWidget>
#include <functional>

namespace Ui {
class Parges;
}

// The program parameters: the look, printing, dialling, single-user or
// network use, the two lists and the external spreadsheet program.
class Parges : public QWidget {
    Q_OBJECT
public:
    explicit Parges(QWidget* parent = nullptr);

    // "OK": saves the record and "rr" and applies them; the window stays
    // open when something could not be saved.
    void command1_Click();

    ~Parges() override;
    Ui::Parges& ui;

private:
    void carica();
    void mostra_colore();
    void aggiorna_rete();
    QColor colore_;
};

// This program's executable name, which the network path must end with.
extern const char* const nome_file_programma;
// Called after the parameters are saved, so the main window shows the new look.
extern std::function<void()> al_cambio_aspetto;
