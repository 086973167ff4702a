#pragma once
// What the treasury's tests share on top of the treasury layer
// (tesoreria_prova.h): records read back, the balances checked against their
// movements, the print and sheet read back by independent readers, and the
// windows driven through their named controls.

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "movimenti_tesoreria.h"
#include "record_prova.h"
#include "tesoreria_prova.h"

class F1Book;
class QComboBox;
class VSPrinter;

// Texts shown as texts in the failures of these tests.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Records of the current year as they stand in the files.
Cassa cassa_su_file();
ContoCorrente conto_su_file(const QString& codice);
Fondo fondo_su_file(const QString& nome);
std::int64_t conta_in(const QString& base);

// An account written as it stands, under the next "conto" code: index 1 admits
// equal names, which no registration of this program makes.
QString scrivi_conto(const QString& nome);
// Movements of the year's running balances, as the windows register them.
void versa(const QString& codice, double importo, const QString& data = "02/01/2024");
void muovi_fondo(const QString& nome, double dare, double avere, const QString& data = "02/01/2024");

// Every shown balance (cash, each account, each fund) equals its carried
// balance plus the net of its movements, and the last running balance of its list.
void verifica_saldi();

// A print component ready to receive a report, kept for reading (preview mode).
void prepara_documento(VSPrinter& stampa);
// Its document as pdftotext -layout reads it, page by page.
QStringList pagine_pdf(const VSPrinter& stampa);
// The cells of a workbook as openpyxl reads it back from XLSX: for each cell
// written, by its reference ("A1"), the value, number format, bold, font and
// size, horizontal alignment.
struct CellaLetta {
    QVariant valore;
    QString formato;
    bool grassetto = false;
    QString font;
    double dimensione = 0;
    QString allineamento;
};
std::map<QString, CellaLetta> celle_xlsx(const F1Book& libro);

// Driving windows through their named controls.
template <class T> T* figlio(QWidget* finestra, const char* nome) {
    T* w = finestra->findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome;
    return w;
}
// Chooses the entry at `posizione` of a choice list as a click does.
void scegli_voce(QComboBox* combo, int posizione);
// Types a text into an editable choice list (no entry chosen).
void digita_voce(QComboBox* combo, const QString& testo);
QStringList voci(const QComboBox* combo);
// Focus moved away from a field, as the Tab key does.
void esci_da(QWidget* campo);
// Presses a button as a click does: the button takes the focus first.
void premi(QWidget* finestra, const char* nome);

// A refusal provoked in the window of a menu key, shown and active as the
// user has it: the message it shows (none when empty) and the control that
// holds the focus afterwards, on the tab page in front.
struct RifiutoProvocato {
    const char* chiave;
    const char* messaggio;
    std::function<void(QWidget* finestra)> provoca;
    const char* fuoco;
};
void verifica_fuoco_dopo_rifiuti(UtenteDiProva& u, const std::vector<RifiutoProvocato>& casi);
