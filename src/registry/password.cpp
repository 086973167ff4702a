#include "password.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

QByteArray pbkdf2(const QByteArray& password, const QByteArray& sale, int iterazioni) {
    // One block of SHA-256 is all the stored hash needs.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(sale);
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < iterazioni; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < t.size(); ++j)
            t[j] = char(t[j] ^ u[j]);
    }
    return t;
}

// Constant time, so the comparison tells nothing by its duration.
bool uguali(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char d = 0;
    for (int i = 0; i < a.size(); ++i)
        d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

} // namespace

QString codifica_password(const QString& chiara, int iterazioni) {
    const QString p = chiara.trimmed();
    if (p.isEmpty()) return {};
    QByteArray sale(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sale.data()), sale.size() / 4);
    const QByteArray h = pbkdf2(p.toUtf8(), sale, iterazioni);
    return QStringLiteral("pbkdf2$%1$%2$%3")
        .arg(iterazioni)
        .arg(QString::fromLatin1(sale.toBase64()), QString::fromLatin1(h.toBase64()));
}

bool verifica_password(const QString& digitata, const QString& memorizzata) {
    if (memorizzata.startsWith("pbkdf2$")) {
        const QStringList parti = memorizzata.split('$');
        if (parti.size() != 4) return false;
        bool ok = false;
        const int iterazioni = parti[1].toInt(&ok);
        if (!ok || iterazioni < 1 || iterazioni > 10000000) return false;
        const QByteArray sale = QByteArray::fromBase64(parti[2].toLatin1());
        const QByteArray atteso = QByteArray::fromBase64(parti[3].toLatin1());
        if (sale.isEmpty() || atteso.isEmpty()) return false;
        return uguali(pbkdf2(digitata.trimmed().toUtf8(), sale, iterazioni), atteso);
    }
    QString chiara;
    for (QChar c : memorizzata)
        chiara += QChar(c.unicode() - 3);
    return digitata.trimmed() == chiara.trimmed();
}
