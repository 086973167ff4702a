#pragma once
// The program's message box. messaggio() hands it the text, style code and
// title through the shared values below; the box reads them when it is built
// and leaves the pressed button in messaggio_risposta (1 "OK", 6 "SI" or the
// "OK" of style 65, 7 "NO" or "Annulla", 0 closed without a button).

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class MESSAGG;
}

extern QString messaggio_testo;
extern int messaggio_stile;
extern QString messaggio_titolo;
extern int messaggio_risposta;
// Set around a question whose Esc withdraws the command that asked it: Esc
// then closes the box without an answer (0), as its close button does.
extern bool messaggio_esc_annulla;

class MESSAGG : public QDialog {
    Q_OBJECT
public:
    // How a style code shows: two buttons or one, which button opens with the
    // focus (1 command1, 2 Command2, 3 Command3), which icon (1 warning,
    // 2 information, 3 question, 4 error).
    struct Aspetto {
        bool due_pulsanti;
        int pulsante_iniziale;
        int icona;
    };
    static Aspetto aspetto(int stile);

    // Geometry by the measured one-line width of the text, in twips.
    struct Misure {
        int larghezza_box;
        int label_sinistra;
        int label_alto;
        int label_larghezza;
        int ok_sinistra;
        int si_sinistra;
        int no_sinistra;
        bool centrato;
    };
    static Misure misure(int larghezza_testo);

    // Whether the box would show the whole of `testo` (no line cut at its
    // foot); nothing is shown.
    static bool mostra_intero(const QString& testo, int stile, const QString& titolo);

    explicit MESSAGG(QWidget* parent = nullptr);
    ~MESSAGG() override;

    // The measured width of the text in twips.
    int larghezza_testo() const { return larghezza_testo_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void rispondi(int risposta);

    std::unique_ptr<Ui::MESSAGG> ui;
    int larghezza_testo_ = 0;
    bool esc_annulla_ = false;
};
