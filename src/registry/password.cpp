/*
 * Turns a typed password into its stored text, checks typed text against it and rewrites older
 * forms in the condominium's record. codifica_password and verifica_password trim the typed text
 * alike and both go through pbkdf2, so the two agree on what is hashed. rinnova_password joins the
 * pieces: it acts only on an older form that the typed text has just matched, and hands the new
 * text to scrivi_password_condominio. That call works on the shared rec_condo and reloads it from
 * the registry before returning.
 */
#include "password.h"

#include <QRandomGenerator>
#include <openssl/evp.h>

#include "archivi.h"
#include "azione.h"

namespace {

// An empty result means the derivation failed: codifica_password then stores nothing, and in
// verifica_password it cannot equal the hash, which was checked not to be empty.
QByteArray pbkdf2(const QByteArray& password, const QByteArray& sale, int iterazioni) {
    // One block of SHA-256 is all the stored hash needs. OpenSSL's, not a
    // loop over Qt's HMAC: the iterations of today's guidance take a fifth of
    // a second there, seconds here.
    QByteArray h(32, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(sale.constData()), int(sale.size()),
                          iterazioni, EVP_sha256(), int(h.size()),
                          reinterpret_cast<unsigned char*>(h.data())) != 1)
        return {};
    return h;
}

// Constant time, so the comparison tells nothing by its duration.
bool uguali(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char d = 0;
    // Differences are gathered in d with no early exit; d stays 0 only when every byte pair is
    // equal.
    for (int i = 0; i < a.size(); ++i)
        d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

} // namespace

QString codifica_password(const QString& chiara, int iterazioni) {
    const QString p = chiara.trimmed();
    if (p.isEmpty()) return {};
    QByteArray sale(16, '\0');
    // The generator fills 32-bit words, so the 16 bytes are written as 4 of them.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sale.data()), sale.size() / 4);
    const QByteArray h = pbkdf2(p.toUtf8(), sale, iterazioni);
    if (h.isEmpty()) return {};
    return QStringLiteral("pbkdf2$%1$%2$%3")
        .arg(iterazioni)
        .arg(QString::fromLatin1(sale.toBase64()), QString::fromLatin1(h.toBase64()));
}

namespace {
// The iterations of a hashed stored form; 0 when it is not one that reads.
int iterazioni_di(const QString& memorizzata) {
    const QStringList parti = memorizzata.split('$');
    if (parti.size() != 4 || parti[0] != "pbkdf2") return 0;
    bool ok = false;
    const int iterazioni = parti[1].toInt(&ok);
    // 0 serves as the refusal because a valid count starts at 1. The ceiling keeps a damaged
    // record from holding the program in an endless derivation.
    return ok && iterazioni >= 1 && iterazioni <= 10000000 ? iterazioni : 0;
}
} // namespace

bool verifica_password(const QString& digitata, const QString& memorizzata) {
    if (memorizzata.startsWith("pbkdf2$")) {
        const int iterazioni = iterazioni_di(memorizzata);
        if (iterazioni == 0) return false;
        const QStringList parti = memorizzata.split('$');
        const QByteArray sale = QByteArray::fromBase64(parti[2].toLatin1());
        const QByteArray atteso = QByteArray::fromBase64(parti[3].toLatin1());
        if (sale.isEmpty() || atteso.isEmpty()) return false;
        return uguali(pbkdf2(digitata.trimmed().toUtf8(), sale, iterazioni), atteso);
    }
    QString chiara;
    // The older form is undone character by character: a stored 'd' gives 'a'. Blanks that padded
    // it are trimmed before the comparison.
    for (QChar c : memorizzata)
        chiara += QChar(c.unicode() - 3);
    return digitata.trimmed() == chiara.trimmed();
}

bool password_da_rinnovare(const QString& memorizzata) {
    if (memorizzata.isEmpty()) return false;
    if (!memorizzata.startsWith("pbkdf2$")) return true;
    const int iterazioni = iterazioni_di(memorizzata);
    // A hash whose count does not read gives 0 and is not renewed, since no typed text can be
    // verified against it.
    return iterazioni > 0 && iterazioni < ITERAZIONI_PASSWORD;
}

bool scrivi_password_condominio(const QString& memorizzata) {
    bool fatto = false;
    {
        AzioneAtomica azione;
        if (azione.iniziata()) {
            QString ik, pk;
            VmxGet(h_condo, 0, 1, codice_condominio, ik, pk, rec_condo);
            errore_archivi(5, 3, 1309);
            if (stato_archivi == 0) {
                // Only the password changes in the record just read, so the other fields go back
                // as the registry holds them.
                rec_condo.password = memorizzata;
                copia_rec_condo();
                VmxPut(h_condo, codice_condominio, rec_condo_w, 2);
                errore_archivi(4, 3, 772);
                fatto = stato_archivi == 0 && azione.concludi();
            }
        }
    }
    // The working record is the slot as stored, whatever happened.
    QString ik, pk;
    VmxGet(h_condo, 0, 1, codice_condominio, ik, pk, rec_condo);
    return fatto;
}

void rinnova_password(const QString& digitata) {
    // Copied first, because scrivi_password_condominio overwrites rec_condo.
    const QString memorizzata = rec_condo.password;
    if (!password_da_rinnovare(memorizzata) || !verifica_password(digitata, memorizzata)) return;
    const QString nuova = codifica_password(digitata);
    if (!nuova.isEmpty()) scrivi_password_condominio(nuova);
}
