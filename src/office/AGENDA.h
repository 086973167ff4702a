#pragma once
// "Agenda": one rich-text note per day and user, kept in "gg"; a calendar
// chooses the day, every change of the note is written at once, and the notes
// are searched forward or backward in time.

#include <QWidget>
#include <functional>
#include <memory>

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

    explicit AGENDA(QWidget* padre = nullptr);
    ~AGENDA() override;

    // Writes the note of giorno_corrente when the user changed it since it was loaded.
    void registragg();
    int giorno_corrente() const { return giorno_corrente_; }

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
    std::unique_ptr<Ui::AGENDA> ui;
    int giorno_corrente_ = 0;
    bool caricamento_ = false; // the program, not the user, is filling or formatting the editor
    bool modificata_ = false;  // changed by the user since it was loaded or written
    bool chiusa_ = false;
    bool scrivendo_ = false; // a write, with its error boxes, is under way
    // This account may not write the agenda's file: said at the first write
    // refused, and from then on the notes are only read.
    bool sola_lettura_ = false;
};
