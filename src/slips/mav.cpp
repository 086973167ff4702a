/*
 * Builds the bank's MAV collection file from a list of instalment keys, and prints such a list on
 * paper. For the file, the keys are first resolved to instalments and persons, then composed as
 * text lines, and at the end encoded and written in one go, so nothing reaches the disk until
 * every record is known. Each line is a sum of fixed-width fields, which makes the padding helpers
 * responsible for the columns. The printed list reads the archives on its own and does not pass
 * through the composing step.
 */
#include "mav.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <unordered_map>

#include "VSPrinter.h"
#include "archivi.h"
#include "carattere_adattato.h"
#include "cartelle.h"
#include "codifica.h"
#include "contesto.h"
#include "date.h"
#include "file_utente.h"
#include "formato.h"
#include "stampa_report.h"
#include "utente.h"

namespace mav {

// Fills or cuts to exactly n characters; the columns after a text field depend on it.
QString sinistra(const QString& t, int n) {
    return t.leftJustified(n, ' ', true);
}
// Pads with zeros but does not cut, so the value must fit in n digits for the record to keep its
// length. Negative values become zero.
QString cifre(std::int64_t v, int n) {
    return QString::number(std::max<std::int64_t>(0, v)).rightJustified(n, '0');
}
// The whole number a typed bank code begins with, five digits.
QString codice_banca(const QString& testo) {
    // The pattern also matches nothing, so a text without a leading number gives "00000". " 3069,4
    // Roma" captures "3069,4" and gives "03069"; of a longer number the first five digits stay.
    static const QRegularExpression numero(R"(^\s*(\d*(?:[.,]\d*)?))");
    QString n = numero.match(testo).captured(1);
    n.replace(',', '.');
    const double v = n.toDouble();
    return cifre(std::llround(v), 5).left(5);
}
QString codice_sia(const QString& testo) {
    return testo.size() > 5 ? testo.left(5) : testo.rightJustified(5, ' ');
}
// The amount as written: whole lire, or cents in euro.
std::int64_t importo_mav(double dare) {
    const Valuta v = Valuta::da_double(dare);
    return flag_euro == VALUTA_EURO ? v.arrotonda(2).decimillesimi() / 100
                                    : v.arrotonda(0).decimillesimi() / Valuta::SCALA;
}
QString data_scadenza(const QString& aaaammgg) {
    // "20240315" becomes "150324"; an empty date gives six blanks, which keeps the record's
    // length.
    return (aaaammgg.mid(6, 2) + aaaammgg.mid(4, 2) + aaaammgg.mid(2, 2)).leftJustified(6, ' ', true);
}

// One instalment ready to be written, with its person and the key that goes back to the caller.
struct Disposizione {
    QString chiave;
    Scadenza scadenza;
    Persona persona;
};

QStringList componi(const DatiMav& d, const std::vector<Disposizione>& disp, const QDate& data) {
    const QString valuta = flag_euro == VALUTA_EURO ? "E" : "I";
    const QString sia = codice_sia(d.sia), abi = codice_banca(d.abi), cab = codice_banca(d.cab);
    const QString supporto = sinistra(d.supporto, 20);
    const QString creazione = data.toString("ddMMyy");
    QStringList r;
    r << " IM" + sia + abi + creazione + supporto + QString(74, ' ') + valuta + "000000";
    std::int64_t totale = 0;
    int n = 0;
    for (const Disposizione& x : disp) {
        // The same progressive number, from 1, ties the seven records of one disposition together.
        const QString num = cifre(++n, 7);
        const std::int64_t importo = importo_mav(x.scadenza.dare);
        // The trailer's total is summed from the rounded amounts as written, so it agrees with the
        // records to the last unit.
        totale += importo;
        r << " 14" + num + QString(12, ' ') + data_scadenza(x.scadenza.data) + "07000" + cifre(importo, 13) +
                 "-" + abi + cab + QString(34, ' ') + sia + "4" + QString(22, ' ') + valuta;
        r << " 20" + num + sinistra(rec_condo.descrizione, 48) + sinistra(rec_condo.citta, 24) +
                 QString(38, ' ');
        r << " 30" + num + sinistra(x.persona.nominativo, 30) + QString(30, ' ') +
                 sinistra(x.persona.codice_fiscale, 50);
        r << " 40" + num + sinistra(x.persona.indirizzo, 30) + sinistra(x.persona.cap, 5) +
                 sinistra(x.persona.citta, 23) + sinistra(x.persona.provincia, 2) + QString(50, ' ');
        r << " 50" + num + sinistra(x.scadenza.descrizione, 40) + QString(70, ' ');
        r << " 51" + num + cifre(x.chiave.toLongLong(), 10) + QString(100, ' ');
        r << " 70" + num + QString(84, ' ') + "E" + QString(25, ' ');
    }
    // The count of records is seven for each disposition plus header and trailer: 3 dispositions
    // give 23, written "0000023".
    r << " EF" + sia + abi + creazione + supporto + QString(6, ' ') + cifre(n, 7) + cifre(totale, 15) +
             QString(15, '0') + cifre(7 * n + 2, 7) + QString(24, ' ') + valuta + "000000";
    return r;
}

// Reads the instalments and their persons. Unreadable ones are reported and
// listed in `illeggibili`, negative ones in `negative`; both stay out.
std::vector<Disposizione> leggi(const std::vector<QString>& scadenze, QStringList& illeggibili,
                                QStringList& negative) {
    std::vector<Disposizione> disp;
    std::unordered_map<QString, Persona> persone;
    apri_sd();
    apri_pp();
    for (const QString& k : scadenze) {
        Disposizione x;
        x.chiave = k;
        if (VmxGetEsatto(h_sd, 0, k, x.scadenza) != vmx::VMX_OK) {
            // The read can fail with the status still OK; it then becomes not found, so the report
            // does not start from a good status.
            if (stato_archivi == vmx::VMX_OK) stato_archivi = vmx::VMX_NON_TROVATO;
            errore_archivi(5, 14, 7800);
            illeggibili << QString::number(k.toLongLong());
            continue;
        }
        // A person's instalments come many to a file: each person is read once.
        auto letta = persone.find(x.scadenza.persona);
        if (letta == persone.end()) {
            Persona p;
            if (VmxGetEsatto(h_pp, 0, x.scadenza.persona, p) != vmx::VMX_OK) {
                if (stato_archivi == vmx::VMX_OK) stato_archivi = vmx::VMX_NON_TROVATO;
                errore_archivi(5, 7, 7801);
                illeggibili << QString::number(k.toLongLong());
                continue;
            }
            letta = persone.emplace(x.scadenza.persona, std::move(p)).first;
        }
        x.persona = letta->second;
        // Tested after the person is read, so a negative instalment whose person is missing counts
        // as unreadable. Zero amounts go through.
        if (x.scadenza.dare < 0) {
            negative << QString::number(k.toLongLong());
            continue;
        }
        disp.push_back(std::move(x));
    }
    chiudi_pp();
    chiudi_sd();
    return disp;
}

void errore(const QString& testo) {
    beep();
    messaggio(testo, 48, "Errore");
}

} // namespace mav

void seleziona_rate_mav(StatoModulo& s, const SceltaScadenze& scelta) {
    seleziona_scadenze(s, scelta);
}

QStringList righe_mav(const DatiMav& dati, const std::vector<QString>& scadenze) {
    QStringList illeggibili, negative;
    // Leaves out unreadable and negative instalments without refusing the whole; the two lists are
    // dropped here.
    return mav::componi(dati, mav::leggi(scadenze, illeggibili, negative), adesso().date());
}

std::vector<QString> scrivi_file_mav(const DatiMav& dati, const std::vector<QString>& scadenze,
                                     bool* scritto) {
    if (scritto) *scritto = false;
    // One creation date for the whole file, header and trailer alike, also
    // when the writing runs past midnight.
    const QDate creazione = adesso().date();
    // The name is checked before the archives are opened, so a refused name costs no reading.
    if (!file_scrivibile(dati.nome_file)) return {};
    QStringList illeggibili, negative;
    const auto disp = mav::leggi(scadenze, illeggibili, negative);
    // One unreadable instalment stops the whole file, while negative ones below only shorten it.
    if (!illeggibili.isEmpty()) {
        mav::errore(
            "Il file MAV non è stato scritto: non è stato possibile leggere le rate con riferimento " +
            illeggibili.join(", "));
        return {};
    }
    if (!negative.isEmpty())
        messaggio("Le rate con importo negativo non sono state incluse nel file MAV: riferimento " +
                      negative.join(", "),
                  48, "");
    const QStringList righe = mav::componi(dati, disp, creazione);
    QByteArray dati_file;
    // 120 characters, one byte each in the code page, plus CR and LF.
    dati_file.reserve(righe.size() * 122);
    for (const QString& r : righe) {
        dati_file += in_cp1252(r);
        dati_file += "\r\n";
    }

    // Written beside the file and put in its place whole; the message names
    // the file and says why in Italian.
    QString motivo;
    if (!scrivi_file_utente(dati.nome_file, dati_file, &motivo)) {
        mav::errore("Il file MAV " + nome_leggibile(dati.nome_file) + " non è stato scritto: " + motivo);
        return {};
    }
    // With no disposition left, header and trailer are still written and the returned list is
    // empty: only this flag tells that from a failure.
    if (scritto) *scritto = true;
    std::vector<QString> chiavi;
    for (const auto& x : disp)
        chiavi.push_back(x.chiave);
    return chiavi;
}

void stampa_distinta_mav(const std::vector<QString>& scadenze) {
    VSPrinter& p = inizia_stampa(false);
    const bool euro = flag_euro == VALUTA_EURO;
    const QString intestazione = "N.  Nominativo                         Importo";
    // Names are cut to their column: no line is wider than the heading's.
    adatta_dimensione_a_righe(p, {rec_condo.descrizione, intestazione}, righe_pagina_report());
    p.scrivi(rec_condo.descrizione);
    p.scrivi(QString());
    p.scrivi("Data: " + data_di_oggi().toString("dd/MM/yyyy") + QString(10, ' ') + "DISTINTA MAV");
    p.scrivi(QString());
    p.scrivi(intestazione);
    // The five lines written so far, heading included; the count goes on in scrivi_riga_contata.
    int contatore = 5;
    Valuta totale;
    apri_sd();
    apri_pp();
    int k = 0;
    for (const QString& chiave : scadenze) {
        // Counted before the reads: an entry that cannot be read leaves a gap in the numbers.
        // Negative amounts are listed and summed here, unlike in the file.
        ++k;
        Scadenza sc;
        Persona pe;
        if (VmxGetEsatto(h_sd, 0, chiave, sc) != vmx::VMX_OK) {
            if (stato_archivi == vmx::VMX_OK) stato_archivi = vmx::VMX_NON_TROVATO;
            errore_archivi(5, 14, 7800);
            continue;
        }
        if (VmxGetEsatto(h_pp, 0, sc.persona, pe) != vmx::VMX_OK) {
            if (stato_archivi == vmx::VMX_OK) stato_archivi = vmx::VMX_NON_TROVATO;
            errore_archivi(5, 7, 7801);
            continue;
        }
        QString riga = QString::number(k).leftJustified(4) + pe.nominativo.leftJustified(30, ' ', true);
        accoda_a_destra(riga, formatta(sc.dare, euro ? "###,##0.00" : "###,###,###"), 12);
        totale += Valuta::da_double(sc.dare);
        if (scrivi_riga_contata(p, riga, contatore)) {
            p.scrivi(QString());
            p.scrivi(intestazione);
        }
    }
    chiudi_sd();
    chiudi_pp();
    p.scrivi(QString());
    p.scrivi("Totale: " + formatta(totale, euro ? "#,###,##0.00" : "#,###,###,###"));
    concludi_stampa(false);
}
