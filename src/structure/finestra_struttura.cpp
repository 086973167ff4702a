/*
 * Fills the combo boxes from which the structure windows choose a building or a unit, finds which
 * entry the shown text stands for, and hides trailing codes in lists. Visible and hidden combos
 * are filled in step, so a position found in the visible one gives the code at the same position
 * in the hidden one.
 */
#include "finestra_struttura.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyledItemDelegate>

#include "archivi.h"
#include "scheda_unita.h"

void riempi_edifici(QComboBox* edifici, QComboBox* codici, CodiceEdificio cosa) {
    edifici->clear();
    codici->clear();
    const int n = std::clamp<int>(rec_condo.numero_edifici, 0, 99);
    for (int b = 1; b <= n; ++b) {
        edifici->addItem(rec_condo.nomi_edifici[b]);
        // Building 7 gives "07" as a code; 12 units give "012" as a count.
        codici->addItem(cosa == CodiceEdificio::Codice
                            ? QStringLiteral("%1").arg(b, 2, 10, QChar('0'))
                            : QStringLiteral("%1").arg(rec_condo.unita_per_edificio[b], 3, 10, QChar('0')));
    }
}

void riempi_scelta_unita(QComboBox* testi, QComboBox* chiavi) {
    testi->clear();
    chiavi->clear();
    QStringList t, c;
    for (const VoceUnita& v : elenco_unita_condominio()) {
        t << v.testo;
        c << v.chiave;
    }
    // A list tells its views of each entry added alone: thousands took long.
    testi->addItems(t);
    chiavi->addItems(c);
    testi->setCurrentIndex(-1);
}

// The current position is tried first because several entries may share one text, and a plain
// search would return the first of them. In an editable combo the typed text can differ from the
// current entry, hence the comparison.
int voce_scelta(const QComboBox* combo) {
    const QString testo = combo->currentText();
    if (testo.isEmpty()) return -1;
    const int i = combo->currentIndex();
    if (i >= 0 && combo->itemText(i) == testo) return i;
    return combo->findText(testo, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

namespace {
class SenzaCodiceInCoda : public QStyledItemDelegate {
public:
    SenzaCodiceInCoda(int lunghezza, QObject* padre) : QStyledItemDelegate(padre), lunghezza_(lunghezza) {}
    // Only the painted text is cut; the model keeps the whole line, so the code can still be read
    // from it. With a length of 5, "Rossi  00012" shows as "Rossi". A line no longer than the code
    // shows as empty.
    QString displayText(const QVariant& valore, const QLocale& locale) const override {
        const QString riga = QStyledItemDelegate::displayText(valore, locale);
        qsizetype fine = std::max<qsizetype>(0, riga.size() - lunghezza_);
        // Nor the blanks before it, which would only push the line past the list's edge.
        while (fine > 0 && riga[fine - 1] == QLatin1Char(' '))
            --fine;
        return riga.left(fine);
    }

private:
    int lunghezza_;
};
} // namespace

void nascondi_codice_in_coda(QAbstractItemView* lista, int lunghezza) {
    // The view does not take ownership of a delegate, so the list is also made its parent and
    // deletes it.
    lista->setItemDelegate(new SenzaCodiceInCoda(lunghezza, lista));
}
