#pragma once
// The instalment plan's rows of the new-condominium and management-data
// windows: "Data 1° rata:", "Numero rate:", "Importi rate uguali" and twelve
// rows of a number, a date and a percentage.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

// Twelve plan rows (index 1..12) of a number, a date and a percentage, as
// the plan windows lay them out: the rules all of them follow.
using EtichetteRighe = std::array<QLabel*, 13>;
using CampiRighe = std::array<QLineEdit*, 13>;
template <class C> CampiRighe campi_righe(const std::array<C*, 13>& campi) {
    CampiRighe out{};
    for (std::size_t i = 0; i < campi.size(); ++i)
        out[i] = campi[i];
    return out;
}
// The count rule: rows 1..N available (percentages too when `percentuali`),
// all others emptied and disabled; every date emptied and every percentage 0.
void imposta_righe_piano(const EtichetteRighe& etichette, const CampiRighe& date,
                         const CampiRighe& percentuali, int n, bool con_percentuali);
// The equal-amounts rule: equal, every percentage 0 and disabled; not equal,
// percentages 1..N enabled keeping their values.
void righe_uguali(const CampiRighe& percentuali, bool uguali, int n);
// Leaving the first date's field with `testo` (as shown): nothing when it
// holds nothing to plan; otherwise (with `svuota`, every date emptied and
// every percentage 0 first) the dates `piano` gives for a valid date. False
// when the date is not valid: the user has been told, the caller puts the
// focus back.
bool pianifica_righe(const QString& testo, const CampiRighe& date, const CampiRighe& percentuali, bool svuota,
                     QStringList (*piano)(const QString&, int), int n);

class RigheRate : public QObject {
public:
    // Finds the controls by name inside `finestra`.
    explicit RigheRate(QWidget* finestra);

    // Rows 1..N available (percentages too when `percentuali`), all others
    // emptied and disabled; every date emptied and every percentage 0.
    void imposta_righe(int n, bool percentuali);
    // The rows again for the number now shown, only when it differs from the
    // number they were set up for: leaving the list unchanged keeps the plan typed.
    void numero_scelto(bool percentuali);
    // The date plan from "Data 1° rata:". With `svuota` every date and
    // percentage is emptied before the first date is checked.
    void piano(bool svuota);
    int numero() const;
    // Instalment i's date as stored: the field as shown, an empty field "".
    QString data_rata(int i) const;
    void mostra_preventivo();

    QTabWidget* TabPro1;
    QLineEdit* Text200;
    QComboBox* combo1;
    QCheckBox* Check1;
    std::array<QLabel*, 13> Label{};
    std::array<QLineEdit*, 13> Rata{};
    std::array<QLineEdit*, 13> Perc{};

private:
    int righe_ = 0; // the number the rows were last set up for
};

struct RifiutoGestione;

// The management fields of the new-condominium and management-data windows
// besides the plan: where a refused record sends the user.
struct CampiGestione {
    QLineEdit* descrizione;
    QLineEdit* inizio;
    QLineEdit* fine;
    QWidget* saldo; // none in the new-condominium window
};

// After verifica_gestione refused a record built from the window: the focus
// where the table of refusals says for its message, otherwise on the field it
// names (the description, a date, the balance, the number of instalments, an
// instalment's date, the first percentage), its page in front.
void mostra_rifiuto_gestione(const RifiutoGestione& r, const CampiGestione& campi, RigheRate& rate);
