/*
 * Turns label layouts and address records into sheets of labels. A layout is kept as a text file
 * of twenty lines, and writer and reader must agree on the position and form of each. Label texts
 * are built from person or supplier records looked up by code, one string per label with its rows
 * joined inside it. Printing deals those strings out sheet by sheet into a table whose millimetre
 * measures become twips. stampa_etichette does not set up the paper itself, so
 * imposta_foglio_etichette has to run first, while anteprima_etichette calls it on its own.
 */
#include "etichette.h"

#include <QRegularExpression>

#include "VSPrinter.h"
#include "archivi.h"
#include "codifica.h"
#include "destinatari.h"
#include "file_utente.h"
#include "porta_lettura.h"
#include "records/records.h"
#include "rtf.h"

namespace etichette_file {

// A number as the older files carry it: a leading blank when not negative.
QString con_segno(double v) {
    // Up to 15 significant digits with a point as separator: 297 gives " 297" and -1.5 gives
    // "-1.5".
    const QString n = QString::number(v, 'g', 15);
    return v < 0 ? n : " " + n;
}

QString vero_falso(bool v) {
    return v ? "True" : "False";
}

// The number a line holds, blanks around it ignored, either decimal separator.
std::optional<double> numero(const QString& riga) {
    // The whole line must be a number once the comma is a point: " 12,5 " gives 12.5, while "12
    // mm" or an empty line gives nullopt, which stops carica_layout_eti.
    QString t = riga.trimmed();
    t.replace(',', '.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// The number at the start of a line, 0 when it holds none.
double numero_iniziale(const QString& riga) {
    // Needs a digit before any separator and ignores what follows the number: "12,5 mm" gives
    // 12.5, ",5" gives 0.
    static const QRegularExpression forma(R"(^\s*([-+]?\d+(?:[.,]\d+)?))");
    const auto m = forma.match(riga);
    return m.hasMatch() ? m.captured(1).replace(',', '.').toDouble() : 0;
}

// Besides the words in any case, a number counts as a logical value, so "-1" is true and "0" is
// false; anything else gives nullopt.
std::optional<bool> logico(const QString& riga) {
    const QString t = riga.trimmed();
    if (t.compare("True", Qt::CaseInsensitive) == 0) return true;
    if (t.compare("False", Qt::CaseInsensitive) == 0) return false;
    if (const auto n = numero(t)) return *n != 0;
    return std::nullopt;
}

// Cuts to one character less than the width before padding, so even a long value is followed by a
// blank and the next column starts at a fixed place.
QString colonna(const QString& testo, int larghezza) {
    return testo.left(larghezza - 1).leftJustified(larghezza);
}

} // namespace etichette_file

using namespace etichette_file;

// Only sheet kind 4 uses the height stored in the layout, in millimetres; kind 1 and any unlisted
// value take the A4 height.
double altezza_foglio_twip(const LayoutEtichette& l) {
    switch (l.foglio) {
    case 2:
        return ALTEZZA_11_POLLICI_TWIP;
    case 3:
        return ALTEZZA_12_POLLICI_TWIP;
    case 4:
        return l.altezza_foglio * TWIP_PER_MM;
    default:
        return ALTEZZA_A4_TWIP;
    }
}

bool salva_layout_eti(const QString& percorso, const LayoutEtichette& l, QString* motivo) {
    QStringList r;
    r << QString::number(l.foglio) << con_segno(l.altezza_foglio) << QString::number(l.colonne)
      << QString::number(l.righe);
    // Measures are stored as whole tenths of a millimetre, which the reader divides by 10: 63.5 is
    // written " 635 ", and 38.14 comes back as 38.1.
    for (double mm : {l.larghezza, l.altezza, l.margine_sinistro, l.margine_alto})
        r << " " + QString::number(qRound64(mm * 10)) + " ";
    r << l.carattere << " " + QString::number(l.dimensione, 'g', 15).replace('.', ',') + " ";
    r << vero_falso(l.grassetto) << vero_falso(l.corsivo) << vero_falso(l.barrato) << vero_falso(l.sottolineato);
    r << " " + QString::number(l.allineamento) + " ";
    // Exactly five text lines are written: value(i) gives an empty string for a missing row, and
    // rows past the fifth are not saved.
    for (int i = 0; i < 5; ++i)
        r << l.testo.value(i);
    // Never over a file the program keeps, whoever asks.
    return scrivi_file_utente(percorso, in_cp1252(r.join("\r\n") + "\r\n"), motivo);
}

// Returns how many lines were accepted, 20 for a complete layout and 0 when the file could not be
// read. Lines are applied to `l` as they are read, so a stop halfway leaves the earlier fields
// changed and the later ones as the caller had them.
int carica_layout_eti(const QString& percorso, LayoutEtichette& l, QString* motivo) {
    QByteArray dati;
    if (!leggi_file(percorso, GenereFile::Etichette, dati, motivo)) return 0;
    QString tutto = testo_1252(dati);
    tutto.replace("\r\n", "\n");
    QStringList righe = tutto.split('\n');
    if (!righe.isEmpty() && righe.back().isEmpty()) righe.removeLast();
    int n = 0;
    for (; n < righe.size() && n < 20; ++n) {
        const QString& r = righe[n];
        const int riga = n + 1;
        if (riga == 1) {
            // An unknown sheet kind does not stop the reading: the layout keeps the kind it had
            // and the line still counts.
            const QString c = r.trimmed();
            if (c == "1" || c == "2" || c == "3" || c == "4") {
                l.foglio = c.toInt();
                if (l.foglio != 4) l.altezza_foglio = 0;
            }
        } else if (riga == 2) {
            l.altezza_foglio = numero_iniziale(r);
        } else if (riga == 3 || riga == 4) {
            (riga == 3 ? l.colonne : l.righe) = int(numero_iniziale(r));
        } else if (riga >= 5 && riga <= 8) {
            const auto v = numero(r);
            if (!v) break;
            double* campi[] = {&l.larghezza, &l.altezza, &l.margine_sinistro, &l.margine_alto};
            *campi[riga - 5] = *v / 10;
        } else if (riga == 9) {
            l.carattere = r;
        } else if (riga == 10) {
            const auto v = numero(r);
            if (!v) break;
            l.dimensione = *v;
        } else if (riga >= 11 && riga <= 14) {
            const auto v = logico(r);
            if (!v) break;
            bool* campi[] = {&l.grassetto, &l.corsivo, &l.barrato, &l.sottolineato};
            *campi[riga - 11] = *v;
        } else if (riga == 15) {
            const auto v = numero(r);
            // Only whole numbers from 0 to 8 are accepted; "2,5" or "9" ends the reading with 14
            // lines accepted.
            if (!v || *v < 0 || *v > 8 || *v != int(*v)) break;
            l.allineamento = int(*v);
        } else {
            while (l.testo.size() < 5)
                l.testo << QString();
            l.testo[riga - 16] = r;
        }
    }
    return n;
}

// The carriage return keeps the rows of a label in one string, so that each label takes one list
// element and one table cell.
QString unisci_righe_etichetta(const QStringList& righe) {
    return righe.join(QChar('\r'));
}

namespace {
QString indirizzo_etichetta(const QString& nome, const QString& via, const QString& cap, const QString& citta,
                            const QString& provincia) {
    // Always three rows, the last like "00100 Roma RM"; an empty field leaves its blanks or its
    // row in place.
    return unisci_righe_etichetta({nome, via, cap + " " + citta + " " + provincia});
}
} // namespace

QString testo_etichetta(const Persona& p) {
    return indirizzo_etichetta(p.nominativo, p.indirizzo, p.cap, p.citta, p.provincia);
}

QString testo_etichetta(const Fornitore& f) {
    return indirizzo_etichetta(f.nominativo, f.indirizzo, f.cap, f.citta, f.provincia);
}

QString riga_fornitore(const Fornitore& f, const QString& codice) {
    // The columns take 31 + 31 + 50 characters, so the code always starts at offset 112 and can be
    // cut from the row whatever the other fields hold.
    return colonna(f.nominativo, 31) + colonna(f.indirizzo, 31) + colonna(f.citta, 50) + codice;
}

QStringList carica_fornitori() {
    QStringList righe;
    apri_ff();
    Fornitore f;
    QString ik, pk;
    // Positions the file before the loop, which then reads until the first status other than
    // VMX_OK.
    VmxBOF(h_ff, 1);
    while (VmxGet(h_ff, 1, 2, QString(), ik, pk, f) == vmx::VMX_OK)
        righe << riga_fornitore(f, pk);
    chiudi_ff();
    return ordina_per_nominativo(righe);
}

QStringList prepara_etichette_nominativi(const QStringList& codici, int per_nominativo) {
    QStringList testi;
    apri_pp();
    for (const QString& codice : codici) {
        Persona p;
        const bool letto = VmxGetEsatto(h_pp, 0, codice, p) == vmx::VMX_OK;
        errore_archivi(5, 7, 7801);
        // A code whose record cannot be read is skipped without a label; a code listed twice gives
        // its labels twice.
        if (!letto) continue;
        for (int i = 0; i < per_nominativo; ++i)
            testi << testo_etichetta(p);
    }
    chiudi_pp();
    return testi;
}

QStringList prepara_etichette_fornitori(const QStringList& codici, int per_nominativo) {
    QStringList testi;
    apri_ff();
    for (const QString& codice : codici) {
        Fornitore f;
        if (VmxGetEsatto(h_ff, 0, codice, f) != vmx::VMX_OK) continue;
        for (int i = 0; i < per_nominativo; ++i)
            testi << testo_etichetta(f);
    }
    chiudi_ff();
    return testi;
}

// The height goes from twips to inches to millimetres: 15840 / 1440 * 25.4 is 279.4 mm. Italic,
// strikeout and underline are not set here but on the font built by tabella_etichette.
void imposta_foglio_etichette(VSPrinter& p, const LayoutEtichette& l, bool anteprima) {
    p.imposta_anteprima(anteprima);
    p.imposta_carattere(l.carattere);
    p.imposta_dimensione(l.dimensione);
    p.imposta_grassetto(l.grassetto);
    // The width stays the paper's; A4 keeps the printer's own A4 size.
    if (l.foglio == 1)
        p.imposta_carta(p.carta_mm().width(), VSPrinter::ALTEZZA_A4_MM);
    else
        p.imposta_carta(p.carta_mm().width(), altezza_foglio_twip(l) / 1440 * 25.4);
}

namespace {
TabellaStampa tabella_etichette(const LayoutEtichette& l, bool bordi) {
    TabellaStampa t;
    t.colonne = l.colonne;
    t.righe = l.righe;
    t.sinistra_twip = l.margine_sinistro * TWIP_PER_MM;
    t.alto_twip = l.margine_alto * TWIP_PER_MM;
    t.larghezza_twip = l.larghezza * TWIP_PER_MM;
    t.altezza_twip = l.altezza * TWIP_PER_MM;
    t.allineamento = l.allineamento;
    t.bordi = bordi;
    QFont f(l.carattere);
    // QFont does not accept a point size of zero or less, so such a layout falls back to 10
    // points.
    f.setPointSizeF(l.dimensione > 0 ? l.dimensione : 10);
    f.setBold(l.grassetto);
    f.setItalic(l.corsivo);
    f.setStrikeOut(l.barrato);
    f.setUnderline(l.sottolineato);
    t.carattere = f;
    return t;
}
} // namespace

bool stampa_etichette(VSPrinter& p, const LayoutEtichette& l, const QStringList& etichette) {
    // Multiplied in 64 bits because columns and rows come from a file and their product could
    // overflow an int.
    const qint64 per_foglio = qint64(l.colonne) * l.righe;
    if (l.colonne <= 0 || l.righe <= 0) return false;
    const TabellaStampa t = tabella_etichette(l, false);
    p.inizia_documento();
    // With 3 columns and 8 rows, 50 labels start sheets at 0, 24 and 48, and the last holds two.
    // The check above matters here: a step of zero would never end the loop.
    for (qint64 inizio = 0; inizio < etichette.size(); inizio += per_foglio) {
        if (inizio > 0) p.nuova_pagina();
        p.scrivi_tabella(t, etichette.mid(inizio, per_foglio));
    }
    return p.fine_documento();
}

void anteprima_etichette(VSPrinter& p, const LayoutEtichette& l) {
    imposta_foglio_etichette(p, l, true);
    p.inizia_documento();
    // Past 9801 cells, or with no columns or rows, no table is drawn, but the preview document is
    // still opened and closed.
    if (l.colonne > 0 && l.righe > 0 && qint64(l.colonne) * l.righe <= 99 * 99) {
        const QString etichetta = unisci_righe_etichetta(l.testo);
        QStringList celle;
        for (int i = 0; i < l.colonne * l.righe; ++i)
            celle << etichetta;
        p.scrivi_tabella(tabella_etichette(l, true), celle);
    }
    p.fine_documento();
}
