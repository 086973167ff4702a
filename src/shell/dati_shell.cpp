#include "dati_shell.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPrinterInfo>

bool apri_registro() {
    return provvisorio_apri_condo();
}

void leggi_parametri(int, int, int) {
    provvisorio_leggi_param(rec_param);
}

bool scrivi_parametri() {
    if (!provvisorio_scrivi_param(rec_param_w)) return false;
    provvisorio_leggi_param(rec_param);
    return true;
}

void chiudi_archivi_uscita() {}

QString descrizione_condominio_corrente() {
    return descrizione_condominio_provvisoria;
}

std::optional<QStringList> font_stampante() {
    // The built-in PDF printer is always there, so a printer can always be
    // queried; its fonts are the system's. A font the system only matches
    // through its metric twin ("Courier New" by "Liberation Mono") is listed
    // under its own name too, since printed columns keep their widths with it.
    QStringList font = QFontDatabase::families();
    static const struct {
        const char* nome;
        QStringList gemelli;
    } gemelli[] = {
        {"Courier New", {"Liberation Mono", "Cousine"}},
        {"Arial", {"Liberation Sans", "Arimo"}},
        {"Times New Roman", {"Liberation Serif", "Tinos"}},
    };
    for (const auto& g : gemelli) {
        if (font.contains(g.nome)) continue;
        if (g.gemelli.contains(QFontInfo(QFont(g.nome)).family())) font << g.nome;
    }
    return font;
}
