#pragma once
// "Agenda": one rich-text note per day and user, kept in "gg"; a calendar
// chooses the day, the notes are searched forward or backward in time. What
// is typed is written within a second, never holding the keyboard, and
// whenever the note's day or the window is left.

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Ui {
class AGENDA;
}
class QCalendarWidget;
class QScrollBar;
class QTextEdit;

class AGENDA : public QWidget {
    Q_OBJECT
public:
    static constexpr int PRIMO_GIORNO = 34700;  // 1 January 1995
    static constexpr int ULTIMO_GIORNO = 55153; // 31 December 2050
    // The longest a write made while typing waits for a file another holds.
    static constexpr int ATTESA_BREVE_MS = 200;

    explicit AGENDA(QWidget* padre = nullptr);
    ~AGENDA() override;

    // Writes the note of giorno_corrente when the user changed it since it
    // was loaded or written, at once and waiting for nobody; true when
    // nothing of it is left to write.
    bool registragg();
    int giorno_corrente() const { return giorno_corrente_; }
    // Whether the note shown has changes not yet written.
    bool da_registrare() const { return versione_ != versione_registrata_; }

    void cambio_giorno();                     // the calendar's date changed
    void data_odierna();                      // XPButton207
    void allinea(Qt::Alignment allineamento); // XPButton201, 202, 204
    void font_e_colore();                     // XPButton203
    void cerca(bool avanti);                  // XPButton2012, XPButton2013
    void stampa();                            // XPButton206

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carica(const QString& rtf);
    void formatta(const std::function<void()>& cambio);
    // A change made by the user: written by the next write, at most one a second.
    void modificata();
    void programma(int minimo_ms);
    // The write; `attendi` waits, as every write of the program does, for a
    // file another workstation holds (a leave), else it gives up at once.
    bool registra(bool attendi);
    // Leaving the note (another day, the window closing): written, or let go
    // by the user when it cannot be. False to stay.
    bool lascia_nota();
    // Why the last write was refused, in a few words.
    QString motivo_rifiuto() const;
    QString chiave_immagine(const QByteArray& dati);

    std::unique_ptr<Ui::AGENDA> ui;
    int giorno_corrente_ = 0;
    bool caricamento_ = false; // the program, not the user, is filling or formatting the editor
    bool chiusa_ = false;
    bool scrivendo_ = false; // a write, with its error boxes, is under way
    // This account may not write the agenda's file: said at the first write
    // refused, and from then on the notes are only read.
    bool sola_lettura_ = false;
    // Changes by the user, counted, and the count the file holds.
    std::uint64_t versione_ = 0;
    std::uint64_t versione_registrata_ = 0;
    QTimer registrazione_;
    QElapsedTimer ultima_registrazione_;
    bool tasti_dall_ultima_ = false; // changes typed since the last write was tried
    // Why the last write was refused (0: it landed), and whether the user has
    // been told: once, when the typing pauses.
    std::int16_t rifiuto_ = 0;
    bool rifiuto_detto_ = false;
    // The photos of the note shown: the keys of their bytes (each as long as
    // its bytes are kept here), those "gg" holds, those the write goes on to store.
    QHash<const char*, std::pair<QByteArray, QString>> chiavi_;
    QSet<QString> immagini_registrate_;
    std::vector<std::pair<QString, QByteArray>> immagini_nuove_;
};
