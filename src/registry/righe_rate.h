#pragma once
// The instalment plan's rows of the new-condominium and management-data
// windows: "Data 1° rata:", "Numero rate:", "Importi rate uguali" and twelve
// rows of a number, a date and a percentage.

#include <QObject>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

class RigheRate : public QObject {
public:
    // Finds the controls by name inside `finestra`.
    explicit RigheRate(QWidget* finestra);

    // Rows 1..N available (percentages too when `percentuali`), all others
    // emptied and disabled; every date emptied and every percentage 0.
    void imposta_righe(int n, bool percentuali);
    // The date plan from "Data 1° rata:". With `svuota` every date and
    // percentage is emptied before the first date is checked.
    void piano(bool svuota);
    // Check of dates 1..N; at the first invalid one the tab comes to the front
    // and the focus goes to it.
    bool date_valide();
    int numero() const;
    void mostra_preventivo();

    QTabWidget* TabPro1;
    QLineEdit* Text200;
    QComboBox* combo1;
    QCheckBox* Check1;
    std::array<QLabel*, 13> Label{};
    std::array<QLineEdit*, 13> Rata{};
    std::array<QLineEdit*, 13> Perc{};
};

// The management's description and period, checked as the new-condominium and
// the management-data windows do before a save: false on the first refusal,
// after its message, with the focus on the field (and the page `pagina` of
// `schede` in front for the dates, and for the description too when asked).
bool controlla_periodo_gestione(QLineEdit* descrizione, QLineEdit* inizio, QLineEdit* fine,
                                QTabWidget* schede, int pagina, bool pagina_per_descrizione);
