/*
 * Runs a statistic when the OK button is clicked, feeds its progress to the bar and then closes
 * the window; the cancel button only closes it.
 */
#include "finestra_statistica.h"

#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "Foglio.h"
#include "finestra.h"

void collega_statistica(QWidget* finestra, QProgressBar* avanzamento, QPushButton* ok, QPushButton* annulla,
                        void (*statistica)(const AvanzamentoStatistica&)) {
    avanzamento->setValue(0);
    QObject::connect(ok, &QPushButton::clicked, finestra, [=] {
        // A sheet the user keeps: nothing is loaded and the window stays for another try.
        if (!foglio_libero_per_report()) return;
        avanzamento->setValue(0);
        statistica([avanzamento](int valore, int massimo) {
            if (avanzamento->maximum() != massimo) avanzamento->setMaximum(std::max(massimo, 0));
            // QProgressBar ignores a value outside its range, so the value is clamped to the
            // maximum just set.
            avanzamento->setValue(std::clamp(valore, 0, std::max(massimo, 0)));
        });
        chiudi_finestra(finestra);
    });
    QObject::connect(annulla, &QPushButton::clicked, finestra, [finestra] { chiudi_finestra(finestra); });
}
