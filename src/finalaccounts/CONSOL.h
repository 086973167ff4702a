#pragma once
// The year-end consolidation window: the plan of the carried dues, the
// options, the checks before the run and the run itself.

#include <QDialog>
#include <array>
#include <memory>

class PrimaDataRate;
class QLabel;
class QLineEdit;
class campo_data;

namespace Ui {
class CONSOL;
}

class CONSOL : public QDialog {
    Q_OBJECT
public:
    explicit CONSOL(QWidget* padre = nullptr);
    ~CONSOL() override;

    std::unique_ptr<Ui::CONSOL> ui;
    std::array<QLabel*, 13> Label{};
    std::array<campo_data*, 13> Rata{};
    std::array<QLineEdit*, 13> Perc{};

    // The count rule: rows 1..N available, the whole plan emptied.
    void conta_rate(int n);
    // Leaving "Data 1° rata:": the monthly plan from the typed date; false
    // when the date was refused (the focus is back on it).
    bool piano_date();
    // "OK": the nine checks, then the run.
    void conferma();

private:
    int numero() const;
    void rate_uguali(bool uguali);

    PrimaDataRate* prima_data_ = nullptr; // "Data 1° rata:" and the plan it makes
};
