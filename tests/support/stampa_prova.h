#pragma once
// A printed document checked on paper: every line written is one line of the
// PDF as pdftotext -layout reads it back, page by page, so a line wider than
// the paper (which wraps there) shows as two.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class VSPrinter;

// `pdf` is the file the document was printed into; empty: the document is
// exported to a file of its own first.
::testing::AssertionResult righe_intere(const VSPrinter& stampa, const QString& pdf = QString());

// Whether a message is the PDF printer's word on the files it wrote: of one
// document, or of a run of several.
bool nota_file_scritti(const QString& messaggio);
// The messages but those words.
QStringList senza_note_di_stampa(const QStringList& messaggi);
