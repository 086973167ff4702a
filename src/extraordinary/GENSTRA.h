#pragma once
// Generation of an extraordinary budget: the plan of its instalments typed
// here, the allocation and, when definitive, the instalments.

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class campo_data;
namespace Ui {
class GENSTRA;
}

class GENSTRA : public QWidget {
    Q_OBJECT
public:
    explicit GENSTRA(QWidget* padre = nullptr);
    ~GENSTRA() override;

    Ui::GENSTRA* ui;
    std::array<QLabel*, 13> Label{};
    std::array<campo_data*, 13> Rata{};
    std::array<QLineEdit*, 13> Perc{};

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int numero() const;
    void imposta_righe();
    void rate_uguali();
    // Leaving "Data 1° rata:": the monthly plan from the typed date; false
    // when the date was refused (the focus is back on it).
    bool piano_date();
    void scelta_bilancio();
    void genera();

    bool piano_in_sospeso_ = false; // the first date was left, its plan not yet made
};
