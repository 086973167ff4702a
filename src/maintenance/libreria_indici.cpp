/*
 * Turns the rebuild window's two index calls into the record-file library's quick check and
 * rebuild of one table, and that library's statuses into the ones the window knows. Both calls
 * first derive the database and table from the file name. One global pointer, not owned here,
 * decides which implementation callers receive.
 */
#include "libreria_indici.h"

#include <QFile>

#include "archivi.h"
#include "vmx_manutenzione.h"

namespace {
LibreriaIndici* installata = nullptr;

// The database and table of a name as the window builds it: the data file's
// name followed by ".isd".
vmx::Posizione posizione_di(const QString& nome) {
    QString file = nome;
    // The suffix goes in any letter case: "<dir>00101mc.isd" is looked up as "<dir>00101mc".
    if (file.endsWith(".isd", Qt::CaseInsensitive)) file.chop(4);
    return posizione_archivio(QFile::encodeName(file).toStdString());
}
} // namespace

LibreriaIndici& libreria_indici() {
    static LibreriaIndiciVmx propria;
    // Read at each call: a run already holding the returned reference keeps its library after a
    // new one is installed.
    return installata ? *installata : propria;
}

void imposta_libreria_indici(LibreriaIndici* l) {
    installata = l;
}

std::int16_t LibreriaIndiciVmx::VTMakeMap(QString& nome, std::int32_t&, std::int32_t&) {
    std::string testo;
    const vmx::Posizione p = posizione_di(nome);
    const std::int16_t st = vmx::VmxControlloRapido(p.database, testo, p.tabella);
    return st == vmx::VMX_OCCUPATO ? 4 : st;
}

std::int16_t LibreriaIndiciVmx::VTRebuild(QString& nome, QString& testo, std::int32_t&, std::int32_t&,
                                          std::int32_t&) {
    const vmx::Posizione p = posizione_di(nome);
    std::string dettaglio;
    const std::int16_t st = vmx::VmxRicostruisci(p.database, p.tabella, dettaglio);
    switch (st) {
    case vmx::VMX_OK:
        testo = "-EOF-,";
        return 0;
    case vmx::VMX_OCCUPATO:
        testo = "archivio in uso da un'altra postazione";
        return 4;
    case vmx::VMX_FILE_MANCANTE:
        testo = "archivio mancante";
        return 13;
    case vmx::VMX_DISCO_PIENO:
        // 11 would read as no error.
        testo = "disco pieno";
        return vmx::VMX_ERRORE_DISCO;
    default:
        // Other statuses pass through unchanged, with a text that is never empty.
        testo = QString::fromStdString(dettaglio);
        if (testo.isEmpty()) testo = "archivio danneggiato";
        return st;
    }
}
