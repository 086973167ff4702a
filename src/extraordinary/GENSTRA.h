#pragma once
// Generation of an extraordinary budget: the plan of its instalments typed
// here, the allocation and, when definitive, the instalments.

#include <QWidget>
#include <array>

class QLabel;
class PrimaDataRate;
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

private:
    int numero() const;
    void imposta_righe();
    void rate_uguali();
    void scelta_bilancio();
    void genera();

    PrimaDataRate* prima_data_ = nullptr; // "Data 1° rata:" and the plan it makes
};
