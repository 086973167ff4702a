#include "unione.h"

#include <QTextCursor>
#include <QTextDocument>

#include "documento_testo.h"

namespace unione {
struct Segnaposto {
    QString testo;
    QString Persona::*campo;
};

const std::vector<Segnaposto>& tabella() {
    static const std::vector<Segnaposto> t = {{"[Cognome nome]", &Persona::nominativo},
                                              {"[Indirizzo]", &Persona::indirizzo},
                                              {"[Cap]", &Persona::cap},
                                              {QString::fromUtf8("[Città]"), &Persona::citta},
                                              {"[Prov.]", &Persona::provincia},
                                              {"[Telefono 1]", &Persona::telefono},
                                              {"[Telefono 2]", &Persona::telefono2},
                                              {"[Fax]", &Persona::fax},
                                              {"[Codice fiscale]", &Persona::codice_fiscale}};
    return t;
}
} // namespace unione

const std::vector<QString>& segnaposti_unione() {
    static const std::vector<QString> s = [] {
        std::vector<QString> v;
        for (const auto& x : unione::tabella())
            v.push_back(x.testo);
        return v;
    }();
    return s;
}

std::optional<QString> valore_segnaposto(const QString& testo, const Persona& p) {
    for (const auto& s : unione::tabella())
        if (s.testo == testo) return p.*(s.campo);
    return std::nullopt;
}

int conta_campi_unione(const QTextDocument& doc) {
    return std::min(int(campi_documento(doc).size()), MAX_CAMPI_UNIONE);
}

CampiSalvati unisci_persona(QTextDocument& doc, const Persona& p) {
    CampiSalvati salvati;
    std::vector<CampoTesto> campi = campi_documento(doc);
    if (int(campi.size()) > MAX_CAMPI_UNIONE) campi.resize(MAX_CAMPI_UNIONE);
    // One edit: the document is laid out again once, not once per field.
    QTextCursor modifica(&doc);
    modifica.beginEditBlock();
    // From the last field back, so that the positions of those before stay right.
    for (int i = int(campi.size()) - 1; i >= 0; --i) {
        const QString testo = testo_campo(doc, campi[i]);
        const std::optional<QString> valore = valore_segnaposto(testo, p);
        if (!valore) continue;
        salvati.testi.emplace_back(i + 1, testo);
        scrivi_campo(doc, campi[i], *valore);
    }
    modifica.endEditBlock();
    return salvati;
}

namespace unione {
// Writes into each saved field the text `testo` makes of its saved text, in
// one edit; a field that already holds it is left alone (not laid out again).
template <class F> void riscrivi_campi_salvati(QTextDocument& doc, const CampiSalvati& salvati, F testo) {
    if (salvati.testi.empty()) return;
    const std::vector<CampoTesto> campi = campi_documento(doc);
    QTextCursor modifica(&doc);
    modifica.beginEditBlock();
    // The saved texts run from the last field back.
    for (const auto& [numero, salvato] : salvati.testi) {
        if (numero < 1 || numero > int(campi.size())) continue;
        const QString nuovo = testo(salvato);
        if (testo_campo(doc, campi[numero - 1]) != nuovo) scrivi_campo(doc, campi[numero - 1], nuovo);
    }
    modifica.endEditBlock();
}
} // namespace unione

void ripristina_campi(QTextDocument& doc, const CampiSalvati& salvati) {
    unione::riscrivi_campi_salvati(doc, salvati, [](const QString& salvato) { return salvato; });
}

void riunisci_persona(QTextDocument& doc, const CampiSalvati& salvati, const Persona& p) {
    unione::riscrivi_campi_salvati(doc, salvati, [&p](const QString& salvato) {
        return valore_segnaposto(salvato, p).value_or(salvato);
    });
}
