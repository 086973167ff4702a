#pragma once
// "Data 1° rata:" of the windows that fill their instalment rows month by
// month from it: leaving the field, whatever it holds (an incomplete date too,
// or a date already planned), plans once the focus has settled; a menu or
// another program taking the focus is not leaving it. A button clicked
// straight after leaving the field plans first (concludi).

#include <QObject>
#include <functional>

#include "righe_rate.h"

class campo_data;

class PrimaDataRate : public QObject {
public:
    // `numero` gives the number of instalments the window shows.
    PrimaDataRate(QWidget* finestra, campo_data* prima, const CampiRighe& date, const CampiRighe& percentuali,
                  std::function<int()> numero);

    // The monthly plan from the date as it stands; false when the date was
    // refused (the user told, the focus back on the field).
    bool pianifica();
    // The plan still owed to a leaving of the field, made now; false when refused.
    bool concludi();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* finestra_;
    campo_data* prima_;
    CampiRighe date_;
    CampiRighe percentuali_;
    std::function<int()> numero_;
    bool in_sospeso_ = false; // the field was left, its plan not yet made
};
