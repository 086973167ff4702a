#pragma once
// The program checking itself, for the test over the real binary: started
// with --prova-finestre on a data folder (offscreen, no one at the keyboard),
// it runs its own start-up, choosing the condominium the choice offers, then
// opens the window of every item of its menu bar through the item, as a user
// would, and closes it again through the one way of closing a window; then,
// from the window that shows each pop-up menu, the window of every item of
// that menu that opens one. One line per item goes to standard output:
//   key <TAB> window <TAB> registered 0/1 <TAB> available 0/1 <TAB> outcome <TAB> messages
//   <TAB> focus <TAB> unreached <TAB> esc 0/1 <TAB> refusing <TAB> faults <TAB> letters
//   <TAB> esc table 0/1/-
// (a pop-up item's key is its menu's name, "/" and the item's key, and its
// window the name of the window it opened).
// focus: the control that has the keyboard focus as the window opens ("-"
// none, "schede" a tab strip, "fuori:" one outside the window); unreached:
// the buttons that Tab, pressed from there round the window, never reaches
// (a date field that wants a date is given today's); esc: 1 when Esc then
// closes the window, a digit typed in its first field just before; esc
// table: what the Esc table gives the window (1 it closes, 0 Esc does
// nothing, "-" the table lacks it); refusing: the fields that, given a value
// they refuse (a date that does not exist, an amount with a misplaced dot,
// an empty or duplicate text...) and left with Tab, said so; after the
// message is answered Esc is pressed, which closes the window where the
// table gives it and otherwise must leave it open with the refused text and
// say nothing, the window then closed by its frame's close button; opened
// again and refused again, it is closed with "Annulla" where it has one;
// faults: what went wrong then (the window stayed or went against the
// table, the typed text was lost, a message came after it was told to
// close); letters: controls shown together that share an access letter.
// outcome: "aperta" (opened and closed, nothing left), "solo-messaggi" (no
// window stayed, messages said why), "non-aperta", "cornice" (a frame or
// window stayed after closing), "assente" (no window in this program). An
// item that is registered but unavailable on this condominium (the
// supercondominium split) is opened directly, so every window is tried.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class MDIForm1;
struct VoceBarra;

// The whole run; the exit status is 1 when a window did not open or close,
// met Esc otherwise than its table says, closed wrongly after a refusal, or
// has two controls of one letter.
int prova_finestre(const std::optional<QString>& dati);

// One item tried as the run tries it (the benchmark of the windows' opening
// uses it too): the main window started on a data folder, with nobody at the
// keyboard, then any item opened from its menu and closed again.
class ProvaFinestre {
public:
    // `con_tasti`: each window just opened is also walked with Tab and closed
    // with Esc, as the run reports; the timing of the opening needs it not.
    explicit ProvaFinestre(bool con_tasti = true);
    ~ProvaFinestre();
    ProvaFinestre(const ProvaFinestre&) = delete;
    ProvaFinestre& operator=(const ProvaFinestre&) = delete;

    // The start-up on `dati`; false, with the messages shown in `errore`, when it failed.
    bool avvia(const std::optional<QString>& dati, QString* errore = nullptr);

    struct Esito {
        bool registrata = false;
        bool disponibile = false; // its menu item is enabled
        QString esito;            // as printed by the run
        QString finestra;         // the name of the window that opened
        QStringList messaggi;
        // From the click on the item to the window shown with every pending
        // event handled (for a modal window, while it is up).
        double ms_apertura = 0;
        // The keyboard, as the run reports it (with `con_tasti`).
        QString fuoco = "-";
        QStringList irraggiungibili;
        bool esc = false;
        std::optional<bool> esc_tabella; // what the Esc table gives the window
        // Controls shown together that share one access letter.
        QStringList lettere;
        // The fields that refused a value when left (with `con_tasti`), and
        // what went wrong with Esc, or when the window was then closed.
        QStringList rifiutati;
        QStringList guasti;
    };
    // Opens and closes the window of a command item; nothing else stays open.
    Esito prova(const VoceBarra& voce);
    // Opens the window of the item `chiave` of the pop-up menu `menu` from
    // the window of the menu item `ospite` that shows that menu, and closes
    // both; nothing else stays open. Only windows shown modally are met.
    Esito prova_popup(const QString& menu, const QString& chiave, const QString& ospite);

private:
    // How a window is opened as a user opens it.
    struct Apertura {
        QString chiave; // the menu item whose window stays open; empty for a pop-up's window
        bool modale;
        std::function<void()> apri;
    };
    Esito prova_apertura(const Apertura& a, bool registrata, bool disponibile);
    // After the keyboard's round: each field checked on leaving is given a
    // value it refuses, left, and Esc pressed; the window, when it stays, is
    // closed by its frame; then again with "Annulla", where it has one.
    void prova_chiusure(const Apertura& a, Esito& e);
    // Opens the window of a menu item, through the item where it is enabled.
    void apri_voce(const QString& chiave, bool modale);

    class Utente;
    std::unique_ptr<Utente> utente_;
    std::unique_ptr<MDIForm1> principale_;
};
