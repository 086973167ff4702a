#include "stampanti.h"
#include "cartelle.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include "contesto.h"
#include "date.h"
#include "utente.h"

const QString STAMPANTE_PDF = "PDF (Velmora 7)";

namespace {
QString corrente;
}

QStringList elenco_stampanti() {
    QStringList l = QPrinterInfo::availablePrinterNames();
    l.removeAll(STAMPANTE_PDF);
    l << STAMPANTE_PDF;
    return l;
}

QString stampante_predefinita() {
    QString nome = QPrinterInfo::defaultPrinterName();
    return nome.isEmpty() ? STAMPANTE_PDF : nome;
}

QString stampante_corrente() {
    if (corrente.isEmpty() || !elenco_stampanti().contains(corrente)) return stampante_predefinita();
    return corrente;
}

void imposta_stampante_corrente(const QString& nome) {
    corrente = nome;
}

bool configura_stampante(QPrinter& stampante, const QString& nome) {
    if (nome == STAMPANTE_PDF) {
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(nuovo_file_pdf());
        return true;
    }
    QPrinterInfo info = QPrinterInfo::printerInfo(nome);
    if (info.isNull()) return false;
    stampante.setOutputFormat(QPrinter::NativeFormat);
    stampante.setPrinterName(nome);
    return true;
}

QString nuovo_file_pdf() {
    const QString cartella = cartella_temp();
    const QString base = "Stampa_" + adesso().toString("yyyyMMdd_hhmmss");
    QString percorso = cartella + base + ".pdf";
    for (int n = 2; QFileInfo::exists(percorso); ++n)
        percorso = cartella + base + "_" + QString::number(n) + ".pdf";
    return percorso;
}

void mostra_file_pdf(const QString& percorso) {
    const QString nome = QDir::toNativeSeparators(percorso);
    if (utente().apri_esterno(percorso))
        messaggio("Il documento è stato scritto nel file " + nome, 64, "Stampa");
    else
        messaggio("Il documento è stato scritto nel file " + nome +
                      ". Nessun programma del sistema ha potuto aprirlo.",
                  48, "Stampa");
}

QStringList caratteri_stampante() {
    QStringList famiglie = QFontDatabase::families();
    // A font the system stands in for by its metric twin prints with the same
    // widths, so it counts as present under its own name.
    const std::pair<const char*, const char*> gemelli[] = {{"Courier New", "Liberation Mono"},
                                                           {"Arial", "Liberation Sans"},
                                                           {"Times New Roman", "Liberation Serif"}};
    for (auto [nome, gemello] : gemelli)
        if (!famiglie.contains(nome) && QFontInfo(QFont(nome)).family() == gemello) famiglie << nome;
    return famiglie;
}
