#include "installazione.h"

#include <QDir>
#include <QFile>
#include <vector>

#include "archivi.h"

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

struct FileInstallazione {
    QString base;
    std::int16_t (*crea)(const QString&);
};

} // namespace

bool crea_installazione(const QString& cartella, QString* errore) {
    auto rifiuta = [&](const QString& motivo) {
        if (errore) *errore = motivo;
        return false;
    };
    if (cartella.isEmpty()) return rifiuta("Nessuna cartella indicata");
    if (!QDir().mkpath(cartella)) return rifiuta("Impossibile creare la cartella " + cartella);
    QString dir = QDir(cartella).absolutePath();
    if (!dir.endsWith('/')) dir += '/';

    const std::vector<FileInstallazione> files = {
        {"condo", &crea_archivio<Condominio>},
        {"param", &crea_archivio<Parametri>},
        {"modulo", &crea_archivio<Modulo>},
        {"gg", &crea_archivio<NotaAgenda>},
    };
    for (const auto& f : files)
        if (QFile::exists(dir + f.base + ".ISD"))
            return rifiuta("La cartella " + cartella + " contiene già un'installazione (" + f.base + ".ISD)");

    inizializza_archivi();
    std::vector<QString> creati;
    vmx::Handle h_condo_nuovo = 0, h_param_nuovo = 0;
    bool aperti_condo = false, aperti_param = false;
    // Undoes a half-made installation, so that the folder can be tried again.
    auto annulla = [&](const QString& motivo, std::int16_t stato) {
        if (aperti_condo) vmx::VmxClose(h_condo_nuovo);
        if (aperti_param) vmx::VmxClose(h_param_nuovo);
        for (const auto& nome : creati) {
            vmx::VmxKill(nome.toStdString());
            QFile::remove(nome + ".ISD");
        }
        return rifiuta(motivo + " (errore " + QString::number(stato) + ")");
    };

    for (const auto& f : files) {
        const QString nome = dir + f.base;
        const std::int16_t st = f.crea(nome);
        if (st != vmx::VMX_OK) return annulla("Impossibile creare l'archivio " + f.base, st);
        creati.push_back(nome);
    }
    std::int16_t st =
        vmx::VmxOpen((dir + "condo").toStdString(), 0, 3, h_condo_nuovo, password_archivi.toStdString());
    if (st != vmx::VMX_OK) return annulla("Impossibile aprire l'archivio condo", st);
    aperti_condo = true;
    st = vmx::VmxOpen((dir + "param").toStdString(), 0, 3, h_param_nuovo, password_archivi.toStdString());
    if (st != vmx::VMX_OK) return annulla("Impossibile aprire l'archivio param", st);
    aperti_param = true;

    // The slots and the parameters land together or not at all; the action
    // is over (committed or rolled back) before any file is undone.
    struct Esito {
        QString motivo;
        std::int16_t stato = vmx::VMX_OK;
    };
    auto scrivi = [&]() -> Esito {
        vmx::Azione azione;
        if (azione.stato_inizio() != vmx::VMX_OK)
            return {"Impossibile registrare l'installazione", azione.stato_inizio()};
        vmx::Record r;
        Condominio vuoto;
        records::in_record(vuoto, r);
        for (int slot = 1; slot <= 999; ++slot) {
            const std::string chiave = QStringLiteral("%1").arg(slot, 3, 10, QChar('0')).toStdString();
            const std::int16_t s = vmx::VmxPut(h_condo_nuovo, chiave, r, 1);
            if (s != vmx::VMX_OK) return {"Impossibile scrivere l'archivio condo", s};
        }
        Parametri p = parametri_iniziali();
        records::in_record(p, r);
        std::int16_t s = vmx::VmxPut(h_param_nuovo, "1", r, 1);
        if (s != vmx::VMX_OK) return {"Impossibile scrivere l'archivio param", s};
        s = azione.fine();
        if (s != vmx::VMX_OK) return {"Impossibile registrare l'installazione", s};
        return {};
    };
    const Esito esito = scrivi();
    if (esito.stato != vmx::VMX_OK) return annulla(esito.motivo, esito.stato);
    vmx::VmxClose(h_condo_nuovo);
    vmx::VmxClose(h_param_nuovo);
    return true;
}
