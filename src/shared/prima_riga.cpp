/*
 * Turns one bounded read of a small file into its first line, or into words for what stands there
 * instead. The outcome of the read picks the branch: text is narrowed through a view and then
 * decoded, while an entry that is not a regular file is looked at again by name to describe it.
 */
#include "prima_riga.h"

#include <sys/stat.h>

#include "file_programma.h"

PrimaRiga prima_riga(const QString& percorso, std::size_t massimo) {
    PrimaRiga r;
    const std::string p = percorso.toStdString();
    std::string testo;
    r.esito = vmx::leggi_file_lavoro(p, massimo, testo);
    switch (r.esito) {
    case vmx::EsitoLettura::Letto: {
        std::string_view riga(testo);
        // With no newline, find gives npos and the whole text is the line.
        riga = riga.substr(0, riga.find('\n'));
        if (riga.starts_with("\xEF\xBB\xBF")) riga.remove_prefix(3); // an editor's byte-order mark
        // "abc\r\n" is "abc\r" after the cut at the newline.
        if (riga.ends_with('\r')) riga.remove_suffix(1);
        r.riga = QString::fromUtf8(riga.data(), qsizetype(riga.size()));
        break;
    }
    case vmx::EsitoLettura::NonRegolare: {
        struct stat st {};
        vmx::tipo_voce(p, &st);
        // This second look can find a different entry from the one the read refused; chi_toglie
        // then stays empty.
        if (!*vmx::natura_voce(st)) {
            r.natura = QStringLiteral("un file che è cambiato mentre era letto");
            break;
        }
        // Named with whose it is and who can take it away.
        std::string cartella_p, nome;
        vmx::dividi_percorso(p, cartella_p, nome);
        struct stat cartella {};
        ::stat(cartella_p.c_str(), &cartella);
        const VoceAltrui a = voce_altrui(cartella, st, vmx::natura_voce(st));
        r.natura = a.natura;
        r.chi_toglie = a.chi_toglie;
        break;
    }
    case vmx::EsitoLettura::TroppoGrande:
        r.natura = QString::fromUtf8(vmx::NATURA_TROPPO_GRANDE);
        break;
    // Other outcomes are told by esito alone.
    default:
        break;
    }
    return r;
}
