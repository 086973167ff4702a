#pragma once
// A management year ready for the treasury: the installation's first
// condominium with its files (the cash record "1" included), the counters file
// open as the condominium choice leaves it, the year 2024 in lire or euro and
// the print settings of a new installation. Helpers put accounts, funds and
// cash postings in place and read the balances back.

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <memory>

#include "installazione_prova.h"
#include "movimenti_tesoreria.h"
#include "records/records.h"
#include "utente.h"

class VSPrinter;
class F1Book;

// Texts shown as texts in the failures of these tests.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class TesoreriaProva : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Records written straight into the files.
    QString conto(const QString& nome, double saldo_precedente = 0, double saldo = 0);
    void fondo(const QString& nome, double saldo_precedente = 0, double saldo = 0);
    void saldo_precedente_cassa(double v);
    void contatore(const QString& nome, std::int32_t valore);
    std::int32_t contatore(const QString& nome);

    // A receipt (dare) or payment (avere) posted by the posting rule, as the
    // expense and income registrations post them; through an account when given.
    QString posta(const QString& data, const QString& descrizione, double dare, double avere,
                  const QString& conto = {});

    Cassa cassa();
    ContoCorrente leggi_cc(const QString& codice);
    Fondo leggi_fondo_file(const QString& nome);
    int conta(const QString& base);

    // Every shown balance (cash, each account, each fund) equals its carried
    // balance plus the net of its movements, and the last running balance of its list.
    void verifica_saldi();

    std::unique_ptr<InstallazioneProva> inst;
    UtenteDiProva u;
};

// The document of a print component as pdftotext -layout reads it, page by page.
QStringList pagine_pdf(const VSPrinter& stampa);
// The cells of a workbook as openpyxl reads it back from XLSX: for each cell
// written, "A1" -> value, number format, bold, font name and size, alignment.
struct CellaLetta {
    QVariant valore;
    QString formato;
    bool grassetto = false;
    QString font;
    double dimensione = 0;
    QString allineamento;
};
std::map<QString, CellaLetta> celle_xlsx(const F1Book& libro);
// A print component ready to receive a report, kept for reading (preview mode).
void prepara_documento(VSPrinter& stampa);

// Driving windows through their named controls.
template <class T> T* figlio(QWidget* finestra, const char* nome) {
    T* w = finestra->findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome;
    return w;
}
class QComboBox;
// Chooses the entry at `posizione` of a choice list as a click does.
void scegli_voce(QComboBox* combo, int posizione);
// Types a text into an editable choice list (no entry chosen).
void digita_voce(QComboBox* combo, const QString& testo);
QStringList voci(const QComboBox* combo);
// Focus moved away from a field, as the Tab key does.
void esci_da(QWidget* campo);
