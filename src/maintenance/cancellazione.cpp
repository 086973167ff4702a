#include "cancellazione.h"

#include <QFileInfo>

#include "archivi.h"
#include "archivi_manutenzione.h"
#include "azione.h"
#include "registro_condomini.h"
#include "utente.h"

namespace {

QString codice_anno(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
}

void libera_slot(Condominio& c) {
    for (std::size_t i = 1; i < c.nomi_edifici.size(); ++i) {
        c.nomi_edifici[i].clear();
        c.unita_per_edificio[i] = 0;
    }
    c.descrizione.clear();
    c.indirizzo.clear();
    c.citta.clear();
    c.provincia.clear();
    c.cap.clear();
    c.codice_fiscale.clear();
    c.supercondominio = 0;
    c.numero_edifici = 0;
    c.usato = 1;
    c.attivo = 0;
    // A released slot keeps no way into books that are gone.
    c.password.clear();
}

// Deletes the data files inside the running action; the first that fails is named.
bool elimina(const QString& condominio, const QString& gestione, const QStringList& basi, QString& fallito) {
    for (const QString& b : basi) {
        const QString nome = nome_file(condominio, gestione, b);
        const std::int16_t st = VmxKill(nome);
        // A file already gone is deleted.
        if (st != vmx::VMX_OK && st != vmx::VMX_FILE_MANCANTE) {
            fallito = QFileInfo(nome).fileName();
            return false;
        }
    }
    return true;
}

} // namespace

bool ultima_gestione(const QString& condominio, const QString& gestione) {
    for (int n = 1; n <= 99; ++n)
        if (codice_anno(n) != gestione && QFileInfo::exists(database_gestione(condominio, codice_anno(n))))
            return false;
    return true;
}

EsitoCancellazione cancella_gestione(const QString& condominio, const QString& gestione) {
    const bool ultima = ultima_gestione(condominio, gestione);
    QStringList database{database_gestione(condominio, gestione)};
    if (ultima) database << database_condominio(condominio);
    // Taken and released at once: nobody has them attached now.
    if (UsoEsclusivo uso; !uso.prendi(database)) {
        uso.dillo();
        return EsitoCancellazione::InUso;
    }

    // Dropped inside one action, so their databases are attached before it;
    // each is named by one of its files.
    QStringList preparati{nome_file(condominio, gestione, "ges")};
    if (ultima) preparati << nome_file(condominio, QString(), "ted");
    for (const QString& f : preparati)
        vmx::VmxPreparaDatabase(f.toStdString());
    QString fallito;
    bool fatta = false;
    {
        AzioneAtomica azione;
        if (azione.iniziata() && elimina(condominio, gestione, file_di_gestione(), fallito) &&
            (!ultima || elimina(condominio, QString(), file_di_condominio(), fallito))) {
            bool scritto = true;
            if (ultima) {
                // The slot's own record, never a buffer another read left behind.
                Condominio slot;
                scritto = leggi_condominio(condominio, slot);
                if (scritto) {
                    libera_slot(slot);
                    VmxPut(h_condo, condominio, slot, 2);
                    errore_archivi(4, 3, 441);
                    scritto = stato_archivi == 0;
                } else {
                    fallito = "condo";
                }
            }
            fatta = scritto && azione.concludi();
        }
    }
    // Released after the action: a database left empty goes with it. One that
    // another workstation opened meanwhile stays, empty, until released once more.
    for (int i = 0; i < preparati.size(); ++i) {
        vmx::VmxRilasciaDatabase(preparati[i].toStdString());
        if (fatta && QFileInfo::exists(database[i])) {
            vmx::VmxPreparaDatabase(preparati[i].toStdString());
            vmx::VmxRilasciaDatabase(preparati[i].toStdString());
        }
    }
    if (!fatta) {
        beep();
        messaggio("La cancellazione degli archivi non è stata effettuata" +
                      (fallito.isEmpty() ? QString() : " (" + fallito + ")") +
                      ": nessun archivio è stato cancellato.",
                  48, "Errore");
        return EsitoCancellazione::Fallita;
    }
    return EsitoCancellazione::Cancellata;
}
