#pragma once
#include <QMainWindow>
#include <QString>
#include <functional>
#include <optional>

namespace Ui {
class MDIForm1;
}

// The main window: the frame of every function window, with the menu bar,
// the tool bar and the status panel. Loading it runs the whole start-up.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The start-up, in order; false when the program must end at once.
    // `riga_rr` stands for the first line of "rr" when given (--dati).
    bool avvia(QWidget* splash = nullptr, std::optional<QString> riga_rr = std::nullopt);

    // The tool bar's buttons, by index.
    void Button_Click(int indice);
    // The exit path: confirmation, backup reminder, closing the data, end.
    void esci();
    void promemoria_backup();
    // Status panel and background from rec_param (start-up and after the parameters are saved).
    void applica_aspetto();

    // Ends the program at once; tests replace it.
    std::function<void()> termina;

    Ui::MDIForm1& ui;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void disegna_sfondo();
    void segui_voci_menu();
    bool backup_disponibile();
    bool uscita_consentita_ = false;
    QColor colore_sfondo_;
    bool immagine_sfondo_ = false;
};

// The one main window, while it exists.
MDIForm1* finestra_principale();
