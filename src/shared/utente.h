#pragma once
// The one seam between the program and the person at the keyboard: message
// boxes, modal windows, file and printer dialogs, the hourglass and the beep.
// The program installs the real one; tests install UtenteScriptato, which
// records what was shown and answers as the test says, so that nothing ever
// waits on a modal loop.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QDialog;
class QPrinter;
class QWidget;

class Utente {
public:
    virtual ~Utente() = default;
    // The message box: returns 1 ("OK"), 6 ("SI"/"OK" of style 65), 7 ("NO"/"Annulla") or 0 (closed).
    virtual int messaggio(const QString& testo, int stile, const QString& titolo) = 0;
    virtual void beep() = 0;
    // Shows a window modally and returns its result code.
    virtual int modale(QDialog& finestra) = 0;
    // File dialogs: the chosen path, or empty when cancelled.
    virtual QString file_da_aprire(QWidget* padre, const QString& titolo, const QString& cartella,
                                   const QString& filtro) = 0;
    virtual QString file_da_salvare(QWidget* padre, const QString& titolo, const QString& cartella,
                                    const QString& filtro) = 0;
    // The printer dialog: true when the user confirmed.
    virtual bool scegli_stampante(QPrinter& stampante, QWidget* padre) = 0;
    virtual void clessidra(bool attiva) = 0;
    // A long piece of work's progress: `testo` and the per cent done, shown
    // once the work has lasted more than a moment; a negative per cent
    // closes it. It runs no loop of its own and takes no input: the work
    // goes on, under the hourglass, until it ends.
    virtual void avanzamento(const QString& testo, int per_cento) = 0;
    // Opens a file or address with the desktop's handler; false when it could not.
    virtual bool apri_esterno(const QString& url) = 0;
};

// The current seam (never null: the real one until a test installs its own).
Utente& utente();
// Installs a seam (nullptr restores the real one). The caller keeps ownership.
void imposta_utente(Utente* u);

// The window a message box stands over: the window the user works in, when
// it stands; one gone or hidden as it closes (a choice just made, say) gives
// way to the main window. Every box is application-modal besides, so that no
// window behind it takes a key or a click until it is answered.
QWidget* padre_dei_messaggi();

// Shorthands every window uses.
int messaggio(const QString& testo, int stile, const QString& titolo);
// A question whose Esc withdraws the command that asks it (where answering NO
// would lose work): Esc closes the box with no answer, 0, as its close button
// does; every other key and button answers as in messaggio().
int domanda_annullabile(const QString& testo, int stile, const QString& titolo);
void beep();

// A read of a file that may take long, for as long as the object lives: the
// hourglass, and, through avanzamento(), "Lettura di <name> in corso…" with
// the per cent done once it has lasted more than a moment. A save says
// "Salvataggio di <name> in corso…" (`lavoro` "Salvataggio"), an open
// "Apertura di <name> in corso…"; a work on no file says its own text
// (in_corso).
class LetturaLunga {
public:
    explicit LetturaLunga(const QString& percorso, const QString& lavoro = QStringLiteral("Lettura"));
    static LetturaLunga in_corso(const QString& testo) { return LetturaLunga(testo, 0); }
    ~LetturaLunga();
    LetturaLunga(const LetturaLunga&) = delete;
    LetturaLunga& operator=(const LetturaLunga&) = delete;
    std::function<void(int)> avanzamento();

private:
    LetturaLunga(const QString& testo, int);
    friend void lavoro_in_corso();
    QString testo_;
    int per_cento_ = 0;
    QElapsedTimer detto_;           // since the work last told how far it is
    LetturaLunga* fuori_ = nullptr; // the work this one runs inside
};

// Said from inside one long step of the work under way (a picture decoded or
// encoded, a file written): when the work has told nothing for a tenth of a
// second, its text and the per cent last told are told again, so that its
// message shows once it has lasted more than a moment, even while that one
// step goes on. Nothing outside a LetturaLunga.
void lavoro_in_corso();

// One long step of the work under way that tells nothing while it lasts (a
// library decoding a camera's photo, or a picture of a billion points): run
// in a thread of its own while this one keeps telling the work's text, so
// that its message shows as for any other step. What it throws comes back
// here. Outside a LetturaLunga, or off the program's own thread, it just runs.
void in_disparte(const std::function<void()>& passo);

// Runs `lavoro`: memory that runs out inside it (std::bad_alloc) ends the
// work, not the program, and `rifiuto` is shown in one box (style 16).
// False then.
bool entro_la_memoria(const QString& rifiuto, const std::function<void()>& lavoro);

// The real seam: real windows and dialogs.
class UtenteReale : public Utente {
public:
    // The box messaggio() shows, made but not yet shown: over
    // padre_dei_messaggi(), application-modal.
    static std::unique_ptr<QDialog> box(const QString& testo, int stile, const QString& titolo);

    int messaggio(const QString& testo, int stile, const QString& titolo) override;
    void beep() override;
    int modale(QDialog& finestra) override;
    QString file_da_aprire(QWidget* padre, const QString& titolo, const QString& cartella,
                           const QString& filtro) override;
    QString file_da_salvare(QWidget* padre, const QString& titolo, const QString& cartella,
                            const QString& filtro) override;
    bool scegli_stampante(QPrinter& stampante, QWidget* padre) override;
    void clessidra(bool attiva) override;
    void avanzamento(const QString& testo, int per_cento) override;
    bool apri_esterno(const QString& url) override;
};

// The scripted seam for tests.
class UtenteScriptato : public Utente {
public:
    struct Messaggio {
        QString testo;
        int stile;
        QString titolo;
        bool esc_annulla = false; // asked through domanda_annullabile()
        QPointer<QWidget> padre;  // the window the real box would stand over
    };
    std::vector<Messaggio> messaggi;   // every message shown, in order
    std::deque<int> risposte;          // answers to give; when empty: 1 for one-button styles, else 6
    int beep_suonati = 0;
    QStringList modali;                // objectName of every window shown modally
    // Called with each modal window instead of its loop; returns its result.
    std::function<int(QDialog&)> su_modale;
    std::deque<QString> file_scelti;   // answers of the file dialogs (empty = cancelled)
    QStringList proposte_salvataggio;  // where each save dialog started
    std::deque<bool> stampanti;        // answers of the printer dialog (default: cancelled)
    // The files a confirmed printer dialog prints into, as the user names one
    // there (taken one per confirmed dialog; empty = the printer as it was).
    std::deque<QString> file_di_stampa;
    QStringList aperti_esterni;
    int clessidra_livello = 0;
    // Every step of progress shown: its text and per cent (negative: closed).
    std::vector<std::pair<QString, int>> avanzamenti;

    int messaggio(const QString& testo, int stile, const QString& titolo) override;
    void beep() override { ++beep_suonati; }
    int modale(QDialog& finestra) override;
    QString file_da_aprire(QWidget*, const QString&, const QString&, const QString&) override;
    QString file_da_salvare(QWidget*, const QString&, const QString&, const QString&) override;
    bool scegli_stampante(QPrinter&, QWidget*) override;
    void clessidra(bool attiva) override { clessidra_livello += attiva ? 1 : -1; }
    void avanzamento(const QString& testo, int per_cento) override {
        avanzamenti.push_back({testo, per_cento});
    }
    bool apri_esterno(const QString& url) override { aperti_esterni << url; return true; }

    // The texts of the messages shown so far.
    QStringList testi() const;
};

// Installs a scripted seam for the lifetime of the object.
class UtenteDiProva : public UtenteScriptato {
public:
    UtenteDiProva() { imposta_utente(this); }
    ~UtenteDiProva() override { imposta_utente(nullptr); }
};
