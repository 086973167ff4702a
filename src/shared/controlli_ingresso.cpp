#include "controlli_ingresso.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "archivi.h"
#include "archivio_aperto.h"
#include "date.h"
#include "utente.h"
#include "valuta.h"

bool numero_ammesso(double valore, double minimo, double massimo, int decimali) {
    if (!std::isfinite(valore) || valore < minimo || valore > massimo) return false;
    const double scalato = valore * std::pow(10.0, decimali);
    // A typed decimal is not exact in binary: allow the rounding of its conversion.
    return std::abs(scalato - std::round(scalato)) < 1e-6 + 1e-12 * std::abs(scalato);
}

bool data_memorizzata_valida(const QString& aaaammgg) {
    bool cifre = aaaammgg.size() == 8;
    for (QChar c : aaaammgg)
        cifre = cifre && c >= '0' && c <= '9';
    QString t = cifre ? aaaammgg_in_data(aaaammgg) : QString();
    return data_valida(t);
}

const QString IMPORTO_NON_VALIDO = QStringLiteral("L'importo inserito non è valido");

namespace {
// Reads the record of `codice` from a file of the current management; false,
// told, when there is none.
template <class R>
bool registrato(vmx::Handle& h, void (*apri)(), void (*chiudi)(), const QString& codice, const char* manca,
                std::int16_t posizione) {
    ArchivioAperto f(h, apri, chiudi);
    if (!f.ok()) return false;
    R r;
    // A code no key can be (a line break, a NUL, too long) names nothing registered.
    const bool chiave_possibile = !codice.isEmpty() && testo_ammesso(codice);
    if (chiave_possibile && VmxGetEsatto(h, 0, codice, r) == vmx::VMX_OK) return true;
    if (chiave_possibile && stato_archivi != vmx::VMX_NON_TROVATO) {
        errore_archivi(5, R::info.archivio, posizione);
        return false;
    }
    beep();
    messaggio(QString::fromUtf8(manca), 48, QStringLiteral("Errore"));
    return false;
}
} // namespace

bool importo_ammesso(double importo, int cifre_intere) {
    // Below 10^cifre: a field of 14 digits ends at 99.999.999.999.999,99.
    return std::isfinite(importo) && std::abs(importo) < std::pow(10.0, cifre_intere);
}

bool verifica_importo(double importo, int cifre_intere) {
    if (importo_ammesso(importo, cifre_intere)) return true;
    beep();
    messaggio(IMPORTO_NON_VALIDO, 48, QStringLiteral("Errore"));
    return false;
}

bool importo_nullo(double importo) {
    return Valuta::in_scala(importo) && Valuta::da_double(importo) == Valuta();
}

const QString TESTO_NON_VALIDO = QStringLiteral("Il testo inserito contiene caratteri non ammessi");

bool testo_ammesso(const QString& testo, bool piu_righe) {
    for (QChar c : testo) {
        // A text of several lines: its line breaks and tabs, as an edit box gives them.
        if (piu_righe && (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
                          c == QChar::ParagraphSeparator))
            continue;
        const auto categoria = c.category();
        if (categoria == QChar::Other_Control || categoria == QChar::Separator_Line ||
            categoria == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

bool rifiuta_testo() {
    beep();
    messaggio(TESTO_NON_VALIDO, 48, QStringLiteral("Errore"));
    return false;
}

bool verifica_testo(const QString& testo, bool piu_righe) {
    return testo_ammesso(testo, piu_righe) || rifiuta_testo();
}

bool edificio_registrato(const QString& codice) {
    const int n = codice.toInt();
    return codice.size() == 2 && n >= 1 && n <= std::clamp<int>(rec_condo.numero_edifici, 0, 99);
}

bool verifica_fornitore(const QString& codice) {
    return registrato<Fornitore>(h_ff, apri_ff, chiudi_ff, codice, "Il fornitore non risulta registrato",
                                 1620);
}

bool verifica_conto(const QString& codice) {
    return registrato<ContoCorrente>(h_cc, apri_cc, chiudi_cc, codice,
                                     "Il conto corrente non risulta registrato", 1621);
}
