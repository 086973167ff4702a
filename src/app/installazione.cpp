#include "installazione.h"

#include <QDir>
#include <QFile>
#include <vector>

#include "archivi.h"
#include "creazione_condominio.h"
#include "date.h"
#include "file_programma.h"
#include "file_utente.h"
#include "piano_date_rate.h"
#include "registro_condomini.h"
#include "vmx_cartelle_tenute.h"

namespace {

// The parameter record of a new installation: printing as the reports expect
// it, the toolbar and status panel shown, and a few entries in the two lists so
// that the unit and item windows offer something from the start.
Parametri parametri_iniziali() {
    Parametri p;
    const char* const descrizioni[] = {"Appartamento", "Box", "Cantina", "Negozio", "Ufficio", "Posto auto"};
    int i = 0;
    for (const char* d : descrizioni)
        p.descrizioni_unita[std::size_t(i++)] = QString::fromUtf8(d);
    const char* const categorie[] = {"Amministrazione",
                                     "Manutenzione ordinaria",
                                     "Manutenzione straordinaria",
                                     "Pulizia",
                                     "Riscaldamento",
                                     "Acqua",
                                     "Energia elettrica",
                                     "Ascensore",
                                     "Assicurazione",
                                     "Giardino"};
    i = 0;
    for (const char* c : categorie)
        p.categorie_spesa[std::size_t(i++)] = QString::fromUtf8(c);
    p.colore_sfondo = 0xABABAB;
    p.carattere_stampa = "Courier New";
    p.dimensione_carattere = 10;
    p.righe_pagina = 65;
    p.margine_alto = 10;
    p.margine_sinistro = 10;
    p.zoom_anteprima = "100";
    p.giorni_backup = 7;
    p.mostra_barra_stato = 1;
    p.mostra_toolbar = 1;
    p.composizione = 1;
    p.porta_modem = 1;
    return p;
}

const char* const nome_primo_condominio = "Primo condominio";

// "www" names the first condominium as the last one used, so that the first
// start offers it. `scritto` is the file written, to take it back.
QString scrivi_www(const QString& dir, struct stat& scritto) {
    QString motivo;
    if (scrivi_file_programma(dir + "www", (QString(nome_primo_condominio) + "\r\n").toUtf8(), &motivo,
                              &scritto))
        return {};
    return testo_file_programma_non_scritto(dir + "www", motivo);
}

struct FileInstallazione {
    QString base;
    std::int16_t (*crea)(const QString&);
};

// The installation's first condominium, with its first management year on the
// current calendar year, made by the program's own creation procedure, so
// that the choice at start-up has something to choose. Empty when made.
QString primo_condominio(const QString& dir) {
    const QString cartella_prima = cartella_dati;
    const vmx::Handle condo_prima = h_condo;
    cartella_dati = dir;
    h_condo = 0;
    QString motivo;
    if (VmxOpen(dir + "condo", 0, 3, h_condo, password_archivi) != vmx::VMX_OK) {
        motivo = "Impossibile aprire l'archivio condo (errore " + QString::number(stato_archivi) + ")";
    } else {
        Condominio c;
        c.descrizione = nome_primo_condominio;
        imposta_edifici_semplice(c, 1);
        const QString anno = QString::number(data_di_oggi().year());
        Gestione g;
        g.descrizione = "Gestione " + anno;
        g.data_inizio = anno + "0101";
        g.data_fine = anno + "1231";
        g.numero_rate = 12;
        const QStringList date = piano_date_rate("01/01/" + anno, 12);
        for (int i = 0; i < date.size(); ++i)
            g.date_rate[std::size_t(i + 1)] = date[i];
        if (crea_condominio(c, g) != EsitoCreazione::Creato)
            motivo = "Impossibile creare il primo condominio";
        VmxClose(h_condo);
    }
    h_condo = condo_prima;
    cartella_dati = cartella_prima;
    return motivo;
}

} // namespace

bool crea_installazione(const QString& cartella, QString* errore, bool con_primo_condominio) {
    auto rifiuta = [&](const QString& motivo) {
        if (errore) *errore = motivo;
        return false;
    };
    if (cartella.isEmpty()) return rifiuta("Nessuna cartella indicata");
    QString dir = QDir(cartella).absolutePath();
    if (const int e = vmx::crea_percorso(QFile::encodeName(dir).toStdString()))
        return rifiuta("Impossibile creare la cartella " + cartella + ": " + motivo_di_sistema(e));
    // Held from here on: every file of the installation is made in this very folder.
    if (const vmx::CartellaTenuta c = vmx::tieni_di_nuovo(QFile::encodeName(dir).toStdString()); !c->aperta())
        return rifiuta("Impossibile aprire la cartella " + cartella + ": " + motivo_di_sistema(c->errore()));
    if (!dir.endsWith('/')) dir += '/';

    const std::vector<FileInstallazione> files = {
        {"condo", &crea_archivio<Condominio>},
        {"param", &crea_archivio<Parametri>},
        {"modulo", &crea_archivio<Modulo>},
        {"gg", &crea_archivio<NotaAgenda>},
    };
    inizializza_archivi();
    for (const auto& f : files)
        if (vmx::VmxEsiste((dir + f.base).toStdString()))
            return rifiuta("La cartella " + cartella + " contiene già un'installazione (" + f.base + ")");

    // The files and their records are made in one action, so that a failure or
    // a crash half-way leaves no installation behind and the folder can be
    // tried again. The databases are attached first: SQLite cannot attach inside
    // a transaction.
    for (const auto& f : files) {
        const std::int16_t st = vmx::VmxPreparaDatabase((dir + f.base).toStdString());
        if (st != vmx::VMX_OK) {
            for (const auto& g : files)
                vmx::VmxRilasciaDatabase((dir + g.base).toStdString());
            return rifiuta("Impossibile creare l'archivio " + f.base + " (errore " + QString::number(st) +
                           ")");
        }
    }
    vmx::Handle h_condo_nuovo = 0, h_param_nuovo = 0;
    bool condo_aperto = false, param_aperto = false;
    struct Esito {
        QString motivo;
        std::int16_t stato = vmx::VMX_OK;
    };
    auto scrivi = [&]() -> Esito {
        vmx::Azione azione;
        if (azione.stato_inizio() != vmx::VMX_OK)
            return {"Impossibile registrare l'installazione", azione.stato_inizio()};
        for (const auto& f : files) {
            const std::int16_t s = f.crea(dir + f.base);
            if (s != vmx::VMX_OK) return {"Impossibile creare l'archivio " + f.base, s};
        }
        const std::string password = password_archivi.toStdString();
        std::int16_t s = vmx::VmxOpen((dir + "condo").toStdString(), 0, 3, h_condo_nuovo, password);
        if (s != vmx::VMX_OK) return {"Impossibile aprire l'archivio condo", s};
        condo_aperto = true;
        s = vmx::VmxOpen((dir + "param").toStdString(), 0, 3, h_param_nuovo, password);
        if (s != vmx::VMX_OK) return {"Impossibile aprire l'archivio param", s};
        param_aperto = true;
        vmx::Record r;
        Condominio vuoto;
        records::in_record(vuoto, r);
        for (int slot = 1; slot <= 999; ++slot) {
            const std::string chiave = QStringLiteral("%1").arg(slot, 3, 10, QChar('0')).toStdString();
            s = vmx::VmxPut(h_condo_nuovo, chiave, r, 1);
            if (s != vmx::VMX_OK) return {"Impossibile scrivere l'archivio condo", s};
        }
        Parametri p = parametri_iniziali();
        records::in_record(p, r);
        s = vmx::VmxPut(h_param_nuovo, "1", r, 1);
        if (s != vmx::VMX_OK) return {"Impossibile scrivere l'archivio param", s};
        s = azione.fine();
        if (s != vmx::VMX_OK) return {"Impossibile registrare l'installazione", s};
        return {};
    };
    const Esito esito = scrivi();
    if (condo_aperto) vmx::VmxClose(h_condo_nuovo);
    if (param_aperto) vmx::VmxClose(h_param_nuovo);
    // Releasing removes the databases that the rollback left empty.
    for (const auto& f : files)
        vmx::VmxRilasciaDatabase((dir + f.base).toStdString());
    if (esito.stato != vmx::VMX_OK)
        return rifiuta(esito.motivo + " (errore " + QString::number(esito.stato) + ")");
    // The condominium is one action of its own (its databases must be attached
    // before it begins); when it fails, the installation goes too.
    QString motivo;
    struct stat www {};
    bool www_scritto = false;
    if (con_primo_condominio) {
        motivo = scrivi_www(dir, www);
        www_scritto = motivo.isEmpty();
        if (www_scritto) motivo = primo_condominio(dir);
    }
    if (!motivo.isEmpty()) {
        if (www_scritto) rimuovi_file_programma(dir + "www", www);
        for (const auto& f : files)
            vmx::VmxKill((dir + f.base).toStdString());
        return rifiuta(motivo);
    }
    return true;
}
