#pragma once
// Files the program writes for other programs, read back by independent
// readers: PDF by poppler's tools, XLSX by Python's openpyxl (both installed by
// scripts/install-deps). A reader that cannot run is a test failure, never a
// silent pass.

#include <QImage>
#include <QJsonValue>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

// The text of a PDF as pdftotext lays it out (`pagina` 0: every page); with
// `bbox` the words with their boxes, as XHTML.
QString testo_pdf(const QString& file, int pagina = 0, bool bbox = false);
// What pdfinfo says of a PDF (pages, page size …).
QString info_pdf(const QString& file);
// One page of a PDF rendered by pdftoppm at `dpi` (a null image when it cannot).
QImage immagine_pdf(const QString& file, int pagina = 1, int dpi = 96);
// The pictures a PDF holds, as poppler's pdfimages lists them: each one's page and pixels.
struct ImmaginePdf {
    int pagina = 0;
    QSize misura;
};
std::vector<ImmaginePdf> immagini_pdf(const QString& file);

// Runs a Python 3 script with the arguments given and keeps its standard
// output; false, and a test failure with its standard error, when it fails.
bool esegui_python(const QString& script, const QStringList& argomenti = {}, QString* uscita = nullptr);
// Writes another program's SQLite database (one table of its own) made by
// Python, for the tests of files that are not the program's; false, and a test
// failure, when it cannot.
bool crea_database_estraneo(const QString& file);
// Reads an XLSX file with openpyxl: the Python code `lettura` sees `wb` (the
// workbook as stored), `ws` (its first sheet), `wv` (the first sheet with the
// values cached for formulas) and sets `out` to any value JSON can hold, which
// is returned (null after a test failure when the file cannot be read).
QJsonValue leggi_xlsx(const QString& file, const QString& lettura);
