/*
 * Copies the suppliers of the current management into the years of other condominiums, or
 * refreshes the ones already there. copia_fornitori reads the source once, walks condominiums and
 * years, and hands each year to copia_fornitori_in_gestione, which opens that year's files,
 * matches by trimmed name and writes inside one AzioneAtomica. A failed action therefore undoes
 * one year and leaves the earlier ones written. stato_archivi is shared state, reset where a
 * refused open is handled.
 */
#include "copia_fornitori.h"

#include <QHash>

#include "archivi.h"
#include "azione.h"
#include "contatori.h"
#include "contesto.h"
#include "elenchi_fornitori.h"
#include "gestioni.h"
#include "registro_condomini.h"

Fornitore fornitore_copiato(const Fornitore& sorgente) {
    return fornitore_successivo(sorgente);
}

Fornitore fornitore_aggiornato(const Fornitore& altro, const Fornitore& sorgente) {
    // Starting from the source means that a field added to Fornitore is overwritten by default;
    // one that belongs to the other year must be put back here like these five.
    Fornitore n = sorgente;
    n.nominativo = altro.nominativo;
    n.saldo_precedente = altro.saldo_precedente;
    n.progressivo_dare = altro.progressivo_dare;
    n.progressivo_avere = altro.progressivo_avere;
    n.saldo = altro.saldo;
    return n;
}

QString testata_gestione_copia(const GestioneAltrui& g) {
    return "Condominio: " + g.nome.left(30).trimmed() + " gestione: " + g.descrizione.left(20).trimmed();
}

namespace copia_fornitori_cpp {
// Closes another year's file on every way out.
struct FileAltrui {
    vmx::Handle h = 0;
    ~FileAltrui() {
        // 0 means not opened, as for pr during an update.
        if (h) VmxClose(h);
    }
};

// The other year's suppliers by trimmed name (the first of equal names), read once.
QHash<QString, QString> codici_per_nome(vmx::Handle h) {
    // cp, the key read with each record, becomes the value that VmxGetEsatto later looks up.
    QHash<QString, QString> codici;
    QString ci, cp;
    Fornitore f;
    for (auto st = VmxGet(h, 0, 0, QString(), ci, cp, f); st == vmx::VMX_OK;
         st = VmxGet(h, 0, 2, QString(), ci, cp, f))
        if (!codici.contains(f.nominativo.trimmed())) codici.insert(f.nominativo.trimmed(), cp);
    return codici;
}
} // namespace copia_fornitori_cpp

QStringList copia_fornitori_in_gestione(const QVector<Fornitore>& sorgente, const GestioneAltrui& g,
                                        OperazioneCopia operazione, bool* fallita) {
    using namespace copia_fornitori_cpp;
    if (fallita) *fallita = false;
    QStringList log;
    // Declared before the action, the handles are destroyed after it, so the files are still open
    // when the action ends, on every path.
    FileAltrui ff, pr;
    if (apri_archivio("ff", g.condominio, g.gestione, ff.h) != vmx::VMX_OK) {
        // A year that does not open is only logged: fallita stays false and the status is cleared,
        // so the run can go on to the next one.
        stato_archivi = vmx::VMX_OK;
        return {"Archivio fornitori non aperto"};
    }
    if (operazione == OperazioneCopia::Copia &&
        apri_archivio("pr", g.condominio, g.gestione, pr.h) != vmx::VMX_OK) {
        stato_archivi = vmx::VMX_OK;
        return {"Archivio progressivi non aperto"};
    }
    const QHash<QString, QString> codici = codici_per_nome(ff.h);
    AzioneAtomica azione;
    if (!azione.iniziata()) {
        if (fallita) *fallita = true;
        return {"Operazione non eseguita"};
    }
    // codici is not extended as suppliers are added, so a name repeated in the source reaches
    // registra_con_conto again, and gia decides between a log line and the end of the loop.
    for (const Fornitore& s : sorgente) {
        const QString nome = s.nominativo.trimmed();
        const auto trovato = codici.constFind(nome);
        if (operazione == OperazioneCopia::Copia) {
            if (trovato != codici.constEnd()) continue;
            bool gia = false;
            // The other year's counter under its lock; a code already taken takes the next one.
            const QString codice =
                registra_con_conto(ff.h, fornitore_copiato(s), {8601, 8602, 8603}, &s.nominativo, &gia, pr.h);
            if (!codice.isEmpty())
                log << "Registrato: " + s.nominativo;
            else if (gia)
                log << "Già registrato: " + s.nominativo;
            else
                break; // the action has failed: nothing of this year lands
        } else {
            if (trovato == codici.constEnd()) continue;
            Fornitore altro;
            // Read again inside the action, so that the amounts kept are the record's present
            // ones; a record that cannot be read is logged and the others go on.
            if (VmxGetEsatto(ff.h, 0, *trovato, altro) != vmx::VMX_OK) {
                log << "Non letto: " + s.nominativo;
                continue;
            }
            VmxPut(ff.h, *trovato, fornitore_aggiornato(altro, s), 0);
            if (stato_archivi != vmx::VMX_OK) break;
            log << "Aggiornato: " + s.nominativo;
        }
    }
    // After a break too, concludi gives the verdict; on failure the lines gathered so far are
    // dropped, since they would report writes that did not remain.
    if (!azione.concludi()) {
        if (fallita) *fallita = true;
        return {operazione == OperazioneCopia::Copia
                    ? "Operazione non eseguita: nessun fornitore registrato"
                    : "Operazione non eseguita: nessun fornitore aggiornato"};
    }
    return log;
}

QString copia_fornitori(OperazioneCopia operazione,
                        const std::function<bool(const GestioneAltrui&)>& conferma, bool* interrotta) {
    if (interrotta) *interrotta = false;
    // One who reads only writes no year: told once, before any is tried.
    if (const QString rifiuto = rifiuto_file_dei_dati(); !rifiuto.isEmpty()) {
        rifiuto_archivi(rifiuto, TITOLO_REGISTRAZIONE_RIFIUTATA);
        if (interrotta) *interrotta = true;
        return {};
    }
    const QVector<Fornitore> sorgente = fornitori_in_ordine();
    QVector<VoceCondominio> altri;
    for (const VoceCondominio& c : elenca_condomini())
        if (c.codice != codice_condominio) altri.push_back(c);
    if (altri.isEmpty() || sorgente.isEmpty()) return {};
    QString log;
    for (const VoceCondominio& c : altri) {
        const std::vector<VoceGestione> gestioni = elenca_gestioni(c.codice);
        if (gestioni.empty()) {
            log += "Condominio: " + c.descrizione.left(30).trimmed() + " nessuna gestione\n  \n";
            continue;
        }
        for (const VoceGestione& v : gestioni) {
            const GestioneAltrui g{c.codice, c.descrizione, v.codice, v.descrizione};
            if (conferma && !conferma(g)) continue;
            log += testata_gestione_copia(g) + "\n";
            bool fallita = false;
            for (const QString& riga : copia_fornitori_in_gestione(sorgente, g, operazione, &fallita))
                log += riga + "\n";
            log += "  \n";
            // A full disk refuses every year alike: said once, and the run ends there.
            const vmx::GuastoDisco& guasto = vmx::VmxGuastoDisco();
            // A failure without a disk fault ends only its own year, already in the log; with one,
            // the log so far is returned.
            if (fallita && (!guasto.database.empty() || guasto.errore != 0)) {
                if (interrotta) *interrotta = true;
                return log;
            }
        }
    }
    return log;
}
