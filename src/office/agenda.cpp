#include "agenda.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "archivi.h"
#include "controlli_ingresso.h"
#include "rtf.h"
#include "utente.h"

int giorno_seriale(const QDate& data) {
    return int(data.toJulianDay() - 2415019);
}

QDate data_seriale(int giorno) {
    return QDate::fromJulianDay(qint64(giorno) + 2415019);
}

QString chiave_agenda(int giorno, const QString& utente) {
    return QString("%1").arg(giorno, 8, 10, QChar('0')) + utente;
}

void apri_gg() {
    stato_archivi = VmxOpen(nome_file_installazione("gg"), 0, 3, h_gg, password_archivi);
    errore_archivi(2, 21, 1291);
}

void chiudi_gg() {
    if (h_gg == 0) return;
    stato_archivi = VmxClose(h_gg);
    h_gg = 0;
    errore_archivi(3, 21, 1293);
}

bool leggi_nota(int giorno, const QString& utente, NotaAgenda& nota) {
    if (h_gg == 0) return false;
    return VmxGetEsatto(h_gg, 0, chiave_agenda(giorno, utente), nota) == vmx::VMX_OK;
}

namespace agenda_immagini {
const QByteArray RIMANDO = "{\\*\\vwimmagine ";
} // namespace agenda_immagini

QString chiave_immagine_nota(const QByteArray& dati) {
    return "~" +
           QString::fromLatin1(QCryptographicHash::hash(dati, QCryptographicHash::Sha256).toHex().left(29));
}

bool chiave_di_immagine(std::string_view chiave) {
    return !chiave.empty() && chiave.front() == '~';
}

QByteArray rtf_nota(const QTextDocument& nota, const std::function<QString(const QByteArray&)>& chiave) {
    return documento_in_rtf(nota, {}, {}, [&](const QByteArray& dati) {
        const QString k = chiave(dati);
        return k.isEmpty() ? QByteArray() : agenda_immagini::RIMANDO + k.toLatin1() + "}";
    });
}

QByteArray rtf_con_immagini(const QString& testo_rtf, QSet<QString>* lette) {
    using agenda_immagini::RIMANDO;
    const QByteArray rtf = testo_rtf.toLatin1();
    if (!rtf.contains(RIMANDO)) return rtf;
    QByteArray r;
    qsizetype da = 0;
    for (qsizetype i; (i = rtf.indexOf(RIMANDO, da)) >= 0;) {
        const qsizetype fine = rtf.indexOf('}', i);
        if (fine < 0) break;
        r += QByteArrayView(rtf).sliced(da, i - da);
        da = fine + 1;
        const std::string chiave =
            rtf.mid(i + RIMANDO.size(), fine - i - RIMANDO.size()).trimmed().toStdString();
        std::string ik, pk;
        vmx::Record foto;
        std::string_view esadecimale;
        vmx::Record::Lettore l(foto);
        if (h_gg != 0 && chiave_di_immagine(chiave) &&
            vmx::VmxGetEsatto(h_gg, 0, chiave, ik, pk, foto) == vmx::VMX_OK) {
            l = vmx::Record::Lettore(foto);
            l.testo();
            esadecimale = l.testo();
        }
        if (esadecimale.empty() || !l.ok()) {
            // Bytes that are no picture: it keeps its place as the mark of one that cannot be read.
            r += "00";
            continue;
        }
        r += QByteArrayView(esadecimale.data(), qsizetype(esadecimale.size()));
        if (lette) lette->insert(QString::fromStdString(chiave));
    }
    r += QByteArrayView(rtf).sliced(da);
    return r;
}

std::int16_t registra_nota(int giorno, const QString& utente, const NotaAgenda& nota,
                           const std::vector<std::pair<QString, QByteArray>>& immagini) {
    if (nota.testo.isEmpty()) return vmx::VMX_OK;
    // Refused, told; the note stays in the window, changed, to be mended.
    if (!verifica_testi(nota, {"testo", "testo_rtf"})) return vmx::VMX_ARGOMENTO_NON_VALIDO;
    // The file never opened.
    if (h_gg == 0) return stato_archivi = vmx::VMX_FILE_MANCANTE;
    // The note lands with its new photos, or nothing does.
    vmx::Azione azione;
    if (const std::int16_t st = azione.stato_inizio()) return stato_archivi = st;
    for (const auto& [chiave, dati] : immagini) {
        // A photo is megabytes: the wait says what it is once it lasts.
        lavoro_in_corso();
        vmx::Record foto;
        foto.testo({});
        const QByteArray esadecimale = dati.toHex();
        foto.testo(std::string_view(esadecimale.constData(), size_t(esadecimale.size())));
        // A photo another note has stored already is the same photo.
        if (VmxPut(h_gg, chiave, foto, 1) != vmx::VMX_OK && stato_archivi != vmx::VMX_CHIAVE_ESISTENTE)
            return stato_archivi;
    }
    if (VmxPut(h_gg, chiave_agenda(giorno, utente), nota, 0) != vmx::VMX_OK) return stato_archivi;
    return stato_archivi = azione.fine();
}

std::int16_t scrivi_nota(int giorno, const QString& utente, const NotaAgenda& nota) {
    const std::int16_t esito = registra_nota(giorno, utente, nota, {});
    // A text no record may hold has been said already.
    if (esito == vmx::VMX_ARGOMENTO_NON_VALIDO) return esito;
    stato_archivi = esito;
    errore_archivi(4, 21, 1289);
    return esito;
}

namespace agenda_ricerca {

bool solo_ascii(std::string_view t) {
    for (unsigned char c : t)
        if (c >= 0x80) return false;
    return true;
}

char minuscola(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Where a lowercase ASCII text first occurs in an ASCII text, case ignored; -1 when nowhere.
int cerca_ascii(std::string_view testo, std::string_view ago) {
    const auto i = std::search(testo.begin(), testo.end(), ago.begin(), ago.end(),
                               [](char a, char b) { return minuscola(a) == b; });
    return i == testo.end() ? -1 : int(i - testo.begin());
}

std::string_view senza_spazi(std::string_view t) {
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

} // namespace agenda_ricerca

EsitoRicercaAgenda cerca_agenda(int giorno_mostrato, const QString& utente, const QString& testo,
                                bool avanti) {
    using namespace agenda_ricerca;
    EsitoRicercaAgenda esito;
    if (h_gg == 0 || testo.isEmpty()) return esito;
    std::string ik = chiave_agenda(giorno_mostrato, utente).toStdString();
    std::string pk = ik;
    const std::string proprio = utente.toStdString();
    const std::string ago = testo.toLower().toStdString();
    const bool ago_ascii = solo_ascii(testo.toStdString());
    vmx::Record r;
    // The scan reads each note's plain text alone, without converting it when
    // both texts are plain ASCII, and decodes a whole note only for a hit: a
    // search runs over every day of the agenda.
    while (vmx::VmxGet(h_gg, 0, avanti ? 2 : 4, "", ik, pk, r) == vmx::VMX_OK) {
        // The photos' records come after every day's notes: the end of the notes.
        if (avanti && chiave_di_immagine(pk)) break;
        if (pk.size() < 8 || senza_spazi(std::string_view(pk).substr(8)) != proprio) continue;
        vmx::Record::Lettore l(r);
        const std::string_view t = l.testo();
        // A note that cannot be read is passed over, reported.
        if (!l.ok()) {
            segnala_record_illeggibile(h_gg, pk);
            continue;
        }
        const int dove = ago_ascii && solo_ascii(t) ? cerca_ascii(t, ago)
                                                    : int(QString::fromUtf8(t.data(), qsizetype(t.size()))
                                                              .indexOf(testo, 0, Qt::CaseInsensitive));
        if (dove < 0) continue;
        NotaAgenda nota;
        if (!records::da_record(r, nota)) {
            segnala_record_illeggibile(h_gg, pk);
            continue;
        }
        esito.trovato = true;
        esito.giorno = std::atoi(pk.substr(0, 8).c_str());
        esito.nota = nota;
        esito.inizio = dove;
        break;
    }
    stato_archivi = 0;
    return esito;
}
