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

namespace {
// Characters that show nothing of their own: format characters (zero-width
// spaces and joiners, direction marks, the soft hyphen, the byte-order mark)
// and the other invisible fillers and variation selectors. Two names that
// differ only by one of them look the same in every list.
bool invisibile(char32_t c) {
    if (QChar::category(c) == QChar::Other_Format) return true;
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 || c == 0x3164 ||
           c == 0xFFA0 || (c >= 0x180B && c <= 0x180F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}
} // namespace

bool testo_ammesso(const QString& testo, bool piu_righe) {
    for (qsizetype i = 0; i < testo.size(); ++i) {
        char32_t c = testo[i].unicode();
        // Half of a surrogate pair alone is no character: the file would keep a "?".
        if (QChar::isHighSurrogate(c) && i + 1 < testo.size() && testo[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(testo[i], testo[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return false;
        }
        // A text of several lines: its line breaks and tabs, as an edit box gives them.
        if (piu_righe && (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
                          c == QChar::ParagraphSeparator))
            continue;
        const auto categoria = QChar::category(c);
        if (categoria == QChar::Other_Control || categoria == QChar::Separator_Line ||
            categoria == QChar::Separator_Paragraph)
            return false;
        // A note may keep what a pasted text brings; a name, a code or a
        // description of one line shows as what it is.
        if (!piu_righe && invisibile(c)) return false;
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
