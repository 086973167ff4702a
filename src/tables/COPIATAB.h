#pragma once
// Chooses the source and destination tables of a column copy in REGVAL.

#include <QDialog>
#include <cstdint>

// The exchange with REGVAL: the number of shown tables and the zero-based
// positions of the source and destination tables (both 0 when cancelled).
extern std::int16_t numero_colonne;
extern std::int32_t copia_colonna_da;
extern std::int32_t copia_colonna_a;

namespace Ui {
class COPIATAB;
}

class COPIATAB : public QDialog {
    Q_OBJECT
public:
    COPIATAB(const QStringList& tabelle, QWidget* padre = nullptr);
    ~COPIATAB() override;

    Ui::COPIATAB* ui;

private:
    void conferma();
};
