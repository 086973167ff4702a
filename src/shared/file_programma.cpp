/*
 * Writes and removes single files by path, going through a descriptor of the folder rather than
 * the full path. A path is split into folder and name, the folder is held open, and the entry's
 * check and the write both use that descriptor. A write reports failure as a readable reason; the
 * removals report nothing. The stat record a write is given is the kind the removal later asks
 * for.
 */
#include "file_programma.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

#include "file_utente.h"
#include "vmx_cartelle_tenute.h"
#include "vmx_ufficio.h"

namespace {
void dividi(const QString& percorso, std::string& cartella, std::string& nome) {
    vmx::dividi_percorso(QFile::encodeName(percorso).toStdString(), cartella, nome);
}
} // namespace

// On refusal returns false and fills motivo, when given; a refusal before the write leaves scritto
// untouched.
bool scrivi_file_programma(const QString& percorso, const QByteArray& dati, QString* motivo,
                           struct stat* scritto) {
    auto rifiuta = [&](const QString& perche) {
        if (motivo) *motivo = perche;
        return false;
    };
    std::string cartella, nome;
    dividi(percorso, cartella, nome);
    if (!vmx::nome_semplice(nome)) return rifiuta(QStringLiteral("non è il nome di un file"));
    // Held until the function returns, so the check of the entry and the write concern the same
    // folder even if its path is renamed in between.
    const vmx::CartellaTenuta c = vmx::tieni_cartella(cartella);
    const QString testo_cartella = QDir::toNativeSeparators(QFile::decodeName(cartella.c_str()));
    if (!c->aperta()) return rifiuta(motivo_di_sistema(c->errore()) + " (cartella " + testo_cartella + ")");
    if (vmx::cartella_sparita(*c)) return rifiuta("la cartella " + testo_cartella + " non c'è più");
    struct stat st {};
    switch (vmx::tipo_voce(c->fd(), nome, &st)) {
    case vmx::TipoVoce::Assente:
        break;
    case vmx::TipoVoce::Errore:
        return rifiuta(motivo_di_sistema(errno));
    default: {
        // What the program did not make there is never written through, nor replaced.
        const char* natura =
            st.st_nlink > 1 && S_ISREG(st.st_mode) ? vmx::NATURA_PIU_NOMI : vmx::natura_voce(st);
        // A regular file with st_nlink 2 is refused for its second name before natura_voce is
        // asked; an empty natura lets the write go on over the existing entry.
        if (*natura) {
            struct stat cartella_st {};
            ::fstat(c->fd(), &cartella_st);
            const VoceAltrui a = voce_altrui(cartella_st, st, natura);
            return rifiuta("al suo posto c'è " + a.natura + ", che il programma non usa e lascia com'è. " +
                           a.chi_toglie);
        }
    }
    }
    // A view, not a copy: the explicit size keeps zero bytes inside the data.
    const std::string_view byte(dati.constData(), std::size_t(dati.size()));
    if (const int e = vmx::scrivi_file_lavoro(c->fd(), nome, byte, scritto))
        return rifiuta(motivo_di_sistema(e));
    return true;
}

void rimuovi_file_programma(const QString& percorso, const struct stat& scritto) {
    std::string cartella, nome;
    dividi(percorso, cartella, nome);
    const vmx::CartellaTenuta c = vmx::tieni_cartella(cartella);
    if (c->aperta() && vmx::nome_semplice(nome)) vmx::togli_file(c->fd(), nome, scritto);
}

VoceAltrui voce_altrui(const struct stat& cartella, const struct stat& st, const char* natura) {
    return {QString::fromUtf8(natura) + " dell'utente " + QString::fromStdString(vmx::nome_utente(st.st_uid)),
            QString::fromStdString(vmx::chi_puo_togliere(cartella, st))};
}

QString testo_file_programma_non_scritto(const QString& percorso, const QString& motivo) {
    return "Non è possibile scrivere il file " + QDir::toNativeSeparators(percorso) + ": " + motivo;
}

bool file_piccolo_del_programma(std::string_view nome) {
    // Case counts: "ABK.DAT" and "BK.DAT" itself match, "abk.dat" does not.
    return nome == "www" || nome == "rr" || nome == "vmx.ver" || nome.ends_with("BK.DAT") ||
           nome.ends_with(".ISD");
}

void togli_file_lasciati_in(const QString& cartella) {
    if (cartella.isEmpty()) return;
    const vmx::Cartella c(QFile::encodeName(cartella).toStdString());
    if (c.aperta()) vmx::togli_file_lasciati(c.fd(), file_piccolo_del_programma);
}
