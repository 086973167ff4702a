#include "prima_riga.h"

#include <sys/stat.h>

PrimaRiga prima_riga(const QString& percorso, std::size_t massimo) {
    PrimaRiga r;
    const std::string p = percorso.toStdString();
    std::string testo;
    r.esito = vmx::leggi_file_lavoro(p, massimo, testo);
    switch (r.esito) {
    case vmx::EsitoLettura::Letto: {
        std::string_view riga(testo);
        riga = riga.substr(0, riga.find('\n'));
        if (riga.starts_with("\xEF\xBB\xBF")) riga.remove_prefix(3); // an editor's byte-order mark
        if (riga.ends_with('\r')) riga.remove_suffix(1);
        r.riga = QString::fromUtf8(riga.data(), qsizetype(riga.size()));
        break;
    }
    case vmx::EsitoLettura::NonRegolare: {
        struct stat st {};
        vmx::tipo_voce(p, &st);
        r.natura = QString::fromUtf8(vmx::natura_voce(st));
        if (r.natura.isEmpty()) r.natura = QStringLiteral("un file che è cambiato mentre era letto");
        break;
    }
    case vmx::EsitoLettura::TroppoGrande:
        r.natura = QString::fromUtf8(vmx::NATURA_TROPPO_GRANDE);
        break;
    default:
        break;
    }
    return r;
}
