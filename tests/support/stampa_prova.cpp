/*
 * Compares a printed document with the text of its PDF, and filters out the messages that announce
 * written files. righe_intere exports the document if no PDF is given, matches the page counts,
 * then compares the pages line by line and stops at the first difference. Both sides pass through
 * the same normalisation, so only the words and their division into lines count. The message
 * helpers are independent of it and let tests look at the other messages alone.
 */
#include "stampa_prova.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include "VSPrinter.h"
#include "lettori_file.h"

namespace {
// The page's non-blank lines with their blanks run together: the layout
// reader spaces columns its own way.
QStringList righe_piene(const QStringList& righe) {
    QStringList r;
    for (const QString& l : righe)
        if (!l.trimmed().isEmpty()) r << l.simplified();
    return r;
}
} // namespace

::testing::AssertionResult righe_intere(const VSPrinter& stampa, const QString& pdf) {
    // The folder is removed when the function returns, so an exported PDF lasts just for the
    // comparison.
    QTemporaryDir dir;
    QString file = pdf;
    if (file.isEmpty()) {
        file = dir.filePath("documento.pdf");
        if (!stampa.esporta_pdf(file)) return ::testing::AssertionFailure() << "PDF non scritto";
    }
    QStringList pagine = testo_pdf(file).split('\f');
    // A form feed closes each page, so the split leaves an empty piece at the end: "A\fB\f" gives
    // three pieces for two pages. Only one is dropped, so a last page that is really blank still
    // counts.
    if (!pagine.isEmpty() && pagine.back().trimmed().isEmpty()) pagine.removeLast();
    // Checked before the loop, which uses the document's page number as an index into the PDF's
    // pages.
    if (pagine.size() != stampa.numero_pagine())
        return ::testing::AssertionFailure()
               << pagine.size() << " pagine nel PDF, " << stampa.numero_pagine() << " nel documento";
    for (int p = 0; p < stampa.numero_pagine(); ++p) {
        QStringList scritte;
        for (const RigaStampa& r : stampa.pagine()[size_t(p)].righe)
            scritte << r.testo;
        const QStringList attese = righe_piene(scritte);
        const QStringList lette = righe_piene(pagine[p].split('\n'));
        // Running to the longer list catches missing and extra lines: value(i) past the end gives
        // an empty string, which no kept line equals. A line "Totale generale 300" that wraps
        // before "300" is reported at its first half. The line number in the message counts
        // non-blank lines only.
        for (int i = 0; i < std::max(attese.size(), lette.size()); ++i)
            if (attese.value(i) != lette.value(i))
                return ::testing::AssertionFailure()
                       << "pagina " << p + 1 << ", riga " << i + 1 << ": scritta \""
                       << attese.value(i).toStdString() << "\", letta \"" << lette.value(i).toStdString()
                       << "\"";
    }
    return ::testing::AssertionSuccess();
}

bool nota_file_scritti(const QString& messaggio) {
    // Matches the word on a run of several documents, such as "I 12 documenti sono stati scritti "
    // and what follows; the anchor keeps out messages that merely contain it.
    static const QRegularExpression giro("^I \\d+ documenti sono stati scritti ");
    return messaggio.startsWith(QString::fromUtf8("Il documento è stato scritto nel file")) ||
           giro.match(messaggio).hasMatch();
}

QStringList senza_note_di_stampa(const QStringList& messaggi) {
    QStringList t;
    for (const QString& m : messaggi)
        if (!nota_file_scritti(m)) t << m;
    return t;
}
