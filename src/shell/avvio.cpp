#include "avvio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>
#include <QTranslator>
#include <malloc.h>

#include "contesto.h"
#include "dati_shell.h"
#include "file_programma.h"
#include "file_utente.h"
#include "prima_riga.h"
#include "utente.h"
#include "vmx_cartelle_tenute.h"

int backup_richiesto = 0;
QString file_guida;

void tieni_memoria_liberata() {
    // Freed memory is given back only beyond 256 MB at the top of the heap,
    // and blocks up to 32 MB come from the heap rather than a mapping of their own.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

void imposta_cartelle_programma() {
    cartella_programma = QCoreApplication::applicationDirPath();
    cartella_impostazioni = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString percorso_rr_scrittura() {
    return cartella_impostazioni + "/rr";
}

QString percorso_rr_lettura() {
    if (!cartella_impostazioni.isEmpty() &&
        vmx::tipo_voce(QFile::encodeName(percorso_rr_scrittura()).toStdString()) != vmx::TipoVoce::Assente)
        return percorso_rr_scrittura();
    return cartella_programma + "/rr";
}

std::optional<QString> leggi_rr() {
    // A path: a few kilobytes at most.
    const PrimaRiga rr = prima_riga(percorso_rr_lettura(), 64 * 1024);
    if (rr.esito != vmx::EsitoLettura::Letto) return std::nullopt;
    return rr.riga;
}

bool scrivi_rr(const QString& riga, QString* motivo) {
    // The user's own settings folder, made where it is missing.
    if (const int e = vmx::crea_percorso(QFile::encodeName(cartella_impostazioni).toStdString())) {
        if (motivo) *motivo = motivo_di_sistema(e);
        return false;
    }
    // Whole or not at all: a full disk leaves the older setting in place.
    return scrivi_file_programma(percorso_rr_scrittura(), (riga + "\r\n").toUtf8(), motivo);
}

QString cartella_da_rr(const std::optional<QString>& riga) {
    if (!riga || riga->isEmpty() || *riga == "mono") return cartella_programma + "/";
    return *riga;
}

namespace {
// Texts of Qt's dialogs newer than its Italian translation file: without them
// the file dialog calls a folder "Folder" and the print dialog's options stay
// in English. A context of nullptr matches any.
class TraduzioniAggiunte : public QTranslator {
public:
    QString translate(const char* contesto, const char* testo, const char*, int) const override {
        struct Voce {
            const char* contesto;
            const char* testo;
            const char* italiano;
        };
        static const Voce voci[] = {
            {"QAbstractFileIconProvider", "Drive", "Unità"},
            {"QAbstractFileIconProvider", "Folder", "Cartella"},
            {"QAbstractFileIconProvider", "File Folder", "Cartella"},
            {"QAbstractFileIconProvider", "File", "File"},
            {"QAbstractFileIconProvider", "Shortcut", "Collegamento"},
            {"QAbstractFileIconProvider", "Alias", "Alias"},
            {"QAbstractFileIconProvider", "Unknown", "Sconosciuto"},
            {"QPrintSettingsOutput", "Pages", "Pagine"},
            {"QPrintSettingsOutput", "Double Sided Printing", "Stampa fronte-retro"},
            {"QPrintSettingsOutput", "Off", "No"},
            {"QPrintSettingsOutput", "Long side binding", "Rilegatura sul lato lungo"},
            {"QPrintSettingsOutput", "Short side binding", "Rilegatura sul lato corto"},
            {"QPrintSettingsOutput",
             "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by "
             "a "
             "hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             "Indicare le pagine o gli intervalli separati da virgole; un intervallo è dato da due numeri "
             "separati "
             "da un trattino. Per esempio 3,5-7,9 stampa le pagine 3, 5, 6, 7 e 9."},
            {nullptr, "Advanced", "Avanzate"},
            {nullptr, "Conflicting options", "Opzioni in conflitto"},
            {nullptr, "There are conflicts in some options. Please fix them.",
             "Alcune opzioni sono in conflitto: correggerle."},
        };
        for (const Voce& v : voci)
            if ((!v.contesto || qstrcmp(v.contesto, contesto) == 0) && qstrcmp(v.testo, testo) == 0)
                return QString::fromUtf8(v.italiano);
        return {};
    }
    bool isEmpty() const override { return false; }
};
} // namespace

bool carica_traduzioni_qt() {
    static QTranslator qt_italiano;
    static TraduzioniAggiunte aggiunte;
    if (!qt_italiano.isEmpty()) return true;
    if (!qt_italiano.load(QLocale(QLocale::Italian, QLocale::Italy), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Asked first, it answers only for the texts it holds.
    return QCoreApplication::installTranslator(&qt_italiano) &&
           QCoreApplication::installTranslator(&aggiunte);
}

void imposta_date(const QDate& oggi) {
    data_oggi = oggi.toString("dd/MM/yyyy");
    maschera_data = "__/__/" + oggi.toString("yyyy");
    inizio_anno = "01/01/" + oggi.toString("yyyy");
}

QString leggi_versione_windows() {
    // Only "Vista" changes behaviour; this platform answers its own name, so
    // the branches for the other systems are the ones taken.
    return QSysInfo::prettyProductName();
}

void crea_cartelle() {
    // What a write killed at work left there (file_programma.h) goes too.
    togli_file_lasciati_in(cartella_dati);
    for (const char* c : {"Temp", "Immagini", "Verbali"})
        togli_file_lasciati_in(sottocartella_dati(c));
}

void copia_impostazioni_stampa() {
    lire_per_euro = 1936.27;
    font_stampa = rec_param.carattere_stampa.isEmpty() ? QString("Courier New") : rec_param.carattere_stampa;
    dimensione_font = rec_param.dimensione_carattere < 7 ? std::int16_t(7) : rec_param.dimensione_carattere;
    righe_stampa = rec_param.righe_pagina <= 0 ? std::int16_t(65) : rec_param.righe_pagina;
    margine_alto_mm = rec_param.margine_alto;
    margine_sinistro_mm = rec_param.margine_sinistro;
}

bool controllo_stampante(const std::optional<QStringList>& font) {
    if (!font) {
        messaggio("Stampante non collegata", 16, "");
        return false;
    }
    bool trovato = false, courier = false;
    for (const QString& f : *font) {
        if (f == font_stampa) trovato = true;
        if (f == "Courier New") courier = true;
    }
    if (!trovato && courier)
        font_stampa = "Courier New";
    else if (!trovato)
        messaggio("Prima di effettuare una stampa selezionare il carattere di stampa", 64, "ATTENZIONE");
    return true;
}

void chiusura_programma() {
    utente().clessidra(true);
    // One who reads only keeps nothing in the office's folder: its start said so already.
    const bool in_lettura = dati_in_sola_lettura();
    chiudi_archivi_uscita();
    if (in_lettura) {
        utente().clessidra(false);
        return;
    }
    // A failure leaves the older name whole, and is said: the program ends all the same.
    QString motivo;
    const bool scritto = scrivi_file_programma(
        cartella_dati + "www", (descrizione_condominio_corrente() + "\r\n").toUtf8(), &motivo);
    utente().clessidra(false);
    if (!scritto) messaggio(testo_file_programma_non_scritto(cartella_dati + "www", motivo), 48, "Errore");
}
