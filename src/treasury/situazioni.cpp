/*
 * Works out balances and lays them out as rows of text. The accounts and the funds share one
 * template, which walks a register by name and adds up what it lists; the cash is summed from the
 * whole cash book and then set beside the funds. Stored doubles become Valuta before they enter a
 * sum, so the totals are added in that type.
 */
#include "situazioni.h"

#include "VSPrinter.h"
#include "archivi.h"
#include "archivio_aperto.h"
#include "contesto.h"
#include "date.h"
#include "formato.h"
#include "movimenti_tesoreria.h"
#include "righe_tesoreria.h"
#include "stampa_report.h"

namespace {
// A label or name in `larghezza` characters followed by an amount in `campo`.
QString riga_importo(const QString& etichetta, int larghezza, Valuta v, const QString& formato, int campo) {
    // Cut first and then padded, so a long name cannot push the amount out of its column. A zero
    // goes through the format here and is not blanked as in the movement rows.
    QString riga = etichetta.left(larghezza).leftJustified(larghezza, ' ');
    accoda_a_destra(riga, formatta(v, formato), campo);
    return riga;
}

// The rows of one of the two registers: name and balance of each record, then the total.
template <class R>
QStringList situazione(vmx::Handle& h, void (*apri)(), void (*chiudi)()) {
    QStringList righe;
    Valuta totale;
    {
        ArchivioAperto file(h, apri, chiudi);
        // A register that does not open still gives the hyphens and a zero total.
        if (file.ok()) {
            QString ci, cp;
            R r;
            // With both keys empty the first call gives the first record; each call leaves its
            // keys in ci and cp and the next goes on from them, so the loop must not change
            // either.
            while (VmxGet(h, 1, 2, QString(), ci, cp, r) == vmx::VMX_OK) {
                const Valuta saldo = Valuta::da_double(r.saldo_precedente) + Valuta::da_double(r.saldo);
                righe << riga_importo(ci, 31, saldo, formato_saldi(), 12);
                totale += saldo;
            }
        }
    }
    righe << QString(31, ' ') + QString(12, '-');
    righe << riga_importo(QString(), 31, totale, formato_saldi(), 12);
    return righe;
}
} // namespace

QStringList righe_situazione_conti() {
    return situazione<ContoCorrente>(h_cc, apri_cc, chiudi_cc);
}

QStringList righe_situazione_fondi() {
    return situazione<Fondo>(h_fon, apri_fon, chiudi_fon);
}

QStringList calcola_situazione_cassa() {
    Valuta entrate, uscite;
    scorri_movimenti_cassa([&](MovimentoLetto& m) {
        entrate += Valuta::da_double(m.dare);
        uscite += Valuta::da_double(m.avere);
        return true;
    });
    const Valuta precedente = Valuta::da_double(saldo_precedente_cassa(2201));
    // With 100 carried, 50 in and 30 out the cash is 120.
    const Valuta cassa = precedente + entrate - uscite;
    const QString saldi = gestione_in_euro() ? "#,###,##0.00" : "#,###,###,###";
    const QString movimenti = gestione_in_euro() ? "#,###,##0.00" : "#,###,###,##0";
    const QString trattini = QString(30, ' ') + " ------------";

    QStringList righe;
    righe << "Situazione Cassa" << QString();
    righe << riga_importo("Saldo precedente gestione", 30, precedente, saldi, 13);
    righe << riga_importo("Entrate", 30, entrate, movimenti, 13);
    righe << riga_importo("Uscite", 30, uscite, movimenti, 13);
    righe << trattini;
    righe << riga_importo(QString(), 30, cassa, saldi, 13);

    Valuta fondi;
    // A flag and not a test of the sum: funds of 40 and -40 add up to zero, yet both are listed
    // and need the total under them.
    bool elencati = false;
    {
        ArchivioAperto fon(h_fon, apri_fon, chiudi_fon);
        if (fon.ok()) {
            QString ci, cp;
            Fondo f;
            while (VmxGet(h_fon, 1, 2, QString(), ci, cp, f) == vmx::VMX_OK) {
                const Valuta saldo = Valuta::da_double(f.saldo_precedente) + Valuta::da_double(f.saldo);
                // Each fund by its own balance: funds that cancel out are all shown.
                if (saldo == Valuta()) continue;
                fondi += saldo;
                elencati = true;
                righe << riga_importo(ci, 30, saldo, gestione_in_euro() ? "###,##0.00" : "#,###,###,##0", 13);
            }
        }
    }
    if (elencati) {
        righe << trattini;
        righe << riga_importo(QString(), 30, cassa + fondi, saldi, 13);
    }
    return righe;
}

