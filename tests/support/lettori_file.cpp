/*
 * Reads PDF and XLSX files back through external programs. Every call passes through one runner,
 * which records a test failure when the program does not start, overruns or ends badly. The PDF
 * readers then carry on with empty output, while the Python ones report the failure to their
 * caller.
 */
#include "lettori_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {
// Runs a tool that must end with status 0 and gives its standard output.
bool esegui(const QString& programma, const QStringList& argomenti, QByteArray* uscita = nullptr) {
    QProcess p;
    p.start(programma, argomenti);
    // Waits up to a minute; a program that never started also ends up here, with the reason in
    // errorString().
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << programma.toStdString() << " " << argomenti.join(' ').toStdString() << ": "
                      << p.errorString().toStdString() << " " << p.readAllStandardError().toStdString();
        return false;
    }
    if (uscita) *uscita = p.readAllStandardOutput();
    return true;
}

// On failure the result is empty, so callers need no check of their own.
QByteArray uscita(const QString& programma, const QStringList& argomenti) {
    QByteArray u;
    esegui(programma, argomenti, &u);
    return u;
}
} // namespace

QString testo_pdf(const QString& file, int pagina, bool bbox) {
    QStringList argomenti;
    // First and last page are the same, to get just one; with 0 no range is passed. The final "-"
    // sends the text to standard output.
    if (pagina > 0) argomenti << "-f" << QString::number(pagina) << "-l" << QString::number(pagina);
    argomenti << (bbox ? "-bbox" : "-layout") << file << "-";
    return QString::fromUtf8(uscita("pdftotext", argomenti));
}

QString info_pdf(const QString& file) {
    return QString::fromUtf8(uscita("pdfinfo", {file}));
}

QImage immagine_pdf(const QString& file, int pagina, int dpi) {
    QTemporaryDir dir;
    const QString base = dir.filePath("pagina");
    uscita("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(pagina), "-l",
                        QString::number(pagina), "-png", "-singlefile", file, base});
    // With "-singlefile" the name is the base plus ".png", without a page number. The image is
    // loaded before the temporary folder goes away on return.
    return QImage(base + ".png");
}

std::vector<ImmaginePdf> immagini_pdf(const QString& file) {
    std::vector<ImmaginePdf> r;
    // "page num type width height …", after two lines of heading.
    const QList<QByteArray> righe = uscita("pdfimages", {"-list", file}).split('\n');
    for (qsizetype i = 2; i < righe.size(); ++i) {
        const QList<QByteArray> c = righe[i].simplified().split(' ');
        // Skips masks and other kinds of entry, as well as the empty piece after the last newline.
        if (c.size() < 5 || c[2] != "image") continue;
        r.push_back({c[0].toInt(), QSize(c[3].toInt(), c[4].toInt())});
    }
    return r;
}

bool esegui_python(const QString& script, const QStringList& argomenti, QString* testo) {
    const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    QByteArray u;
    // After "-c" the script finds its first argument in sys.argv[1], as the scripts below expect.
    if (!esegui(python, QStringList{"-c", script} + argomenti, &u)) return false;
    if (testo) *testo = QString::fromUtf8(u);
    return true;
}

bool crea_database_estraneo(const QString& file) {
    return esegui_python("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                         "c.execute('CREATE TABLE clienti(nome TEXT)')\nc.commit()\n",
                         {file});
}

QJsonValue leggi_xlsx(const QString& file, const QString& lettura) {
    // The file is loaded twice because openpyxl gives either formulas or their cached values.
    // `lettura` is inserted at the top level, so its code must start without indentation.
    const QString script = "import json, sys, openpyxl\n"
                           "wb = openpyxl.load_workbook(sys.argv[1])\n"
                           "ws = wb.worksheets[0]\n"
                           "wv = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]\n"
                           "out = None\n" +
                           lettura +
                           "\n"
                           "print(json.dumps({'out': out}))\n";
    QString testo;
    if (!esegui_python(script, {file}, &testo)) return {};
    // The value travels inside an object because a QJsonDocument holds an object or an array, not
    // a bare number or string.
    return QJsonDocument::fromJson(testo.toUtf8()).object().value("out");
}
