/*
 * Runs a file reading in a child process under a time limit, and builds the awkward files and
 * pages that such readings are tried on. The child sends its answer back through a pipe, and its
 * exit status tells an answer from a hang, a crash or an error. forme_ostili pairs each path with
 * the reason expected for it, so a test can loop over the list and compare. The remaining helpers
 * make the ordinary contents: a picture, a file of given bytes and an HTML page.
 */
#include "senza_attesa.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "postazione_prova.h"

// The answer is read only after in_figlio has given the child's status, so it must fit in the
// pipe's buffer; keep it short. With secondi at 0 no alarm is set.
QString senza_attesa(const std::function<QString()>& prova, unsigned secondi) {
    int tubo[2];
    if (::pipe(tubo) != 0) return QStringLiteral("nessun canale verso il figlio");
    const int esito = in_figlio([&] {
        ::close(tubo[0]);
        ::alarm(secondi);
        const QByteArray detto = prova().toUtf8();
        // write may take only part of the bytes, so the loop goes on from what was sent. A failed
        // write ends the child with 2, which the parent reports as "finito con il codice 2".
        for (qsizetype fatti = 0; fatti < detto.size();) {
            const ssize_t n = ::write(tubo[1], detto.constData() + fatti, size_t(detto.size() - fatti));
            if (n <= 0) return 2;
            fatti += n;
        }
        return 0;
    });
    ::close(tubo[1]);
    QByteArray detto;
    char blocco[4096];
    // The loop ends when read returns 0, which needs every write end closed; that is why the
    // parent closed its own copy first.
    for (ssize_t n; (n = ::read(tubo[0], blocco, sizeof blocco)) > 0;)
        detto.append(blocco, n);
    ::close(tubo[0]);
    // A child ended by a signal gives 128 plus the signal's number: an abort, signal 6, gives 134
    // and is told as "segnale 6". The alarm is tested first because the general case would catch
    // it too.
    if (esito == 128 + SIGALRM) return QStringLiteral("rimasto in attesa");
    if (esito > 128) return QStringLiteral("interrotto (segnale %1)").arg(esito - 128);
    if (esito != 0) return QStringLiteral("finito con il codice %1").arg(esito);
    return QString::fromUtf8(detto);
}

std::vector<FormaOstile> forme_ostili(const QString& cartella, const QString& estensione,
                                      const QByteArray& contenuto, qint64 misura_enorme,
                                      const QString& detto_enorme, const QString& cartella_enorme) {
    // Names are joined as they stand, so cartella must end with "/". A second call in the same
    // folder needs another extension, since mkfifo and symlink fail on a name that exists.
    const auto nome = [&](const char* n) { return cartella + n + estensione; };
    const auto sistema = [](const QString& p) { return QFile::encodeName(p); };
    std::vector<FormaOstile> f;
    scrivi_file_di_prova(nome("buono"), contenuto);
    f.push_back({"un file che si legge", nome("buono"), {}});
    // Nothing writes to this FIFO, so a plain blocking open for reading would wait on it.
    EXPECT_EQ(::mkfifo(sistema(nome("fifo")).constData(), 0600), 0);
    f.push_back({"una FIFO", nome("fifo"), "è una FIFO"});
    EXPECT_EQ(::symlink(sistema(nome("fifo")).constData(), sistema(nome("alla_fifo")).constData()), 0);
    f.push_back({"un collegamento a una FIFO", nome("alla_fifo"), "è un collegamento a una FIFO"});
    // /dev/zero never comes to an end, so a reader that goes on until end of file would not stop.
    EXPECT_EQ(::symlink("/dev/zero", sistema(nome("zero")).constData()), 0);
    f.push_back({"un collegamento a /dev/zero", nome("zero"), "è un collegamento a un dispositivo"});
    f.push_back({"un dispositivo", "/dev/zero", "è un dispositivo"});
    EXPECT_TRUE(QDir().mkpath(cartella + "dentro"));
    EXPECT_EQ(::symlink(sistema(cartella + "dentro").constData(), sistema(nome("alla_cartella")).constData()),
              0);
    f.push_back(
        {"un collegamento a una cartella", nome("alla_cartella"), "è un collegamento a una cartella"});
    // The target "nessuno" is never created, which leaves the link dangling.
    EXPECT_EQ(::symlink(sistema(cartella + "nessuno").constData(), sistema(nome("pendente")).constData()), 0);
    f.push_back(
        {"un collegamento pendente", nome("pendente"), "è un collegamento che non porta a nessun file"});
    // The folder's own name carries the extension, so the extension alone does not tell it from a
    // file.
    EXPECT_TRUE(QDir().mkpath(nome("cartella")));
    f.push_back({"una cartella", nome("cartella"), "è una cartella"});
    f.push_back({"un file che non c'è", nome("manca"), "non esiste"});
    if (misura_enorme > 0) {
        const QString file = cartella_enorme + "enorme" + estensione;
        QFile enorme(file);
        // resize sets the length without writing the contents, so a huge size costs little disk
        // where the file system keeps sparse files.
        EXPECT_TRUE(enorme.open(QIODevice::WriteOnly) && enorme.resize(misura_enorme)); // sparse
        f.push_back({"un file enorme", file, detto_enorme});
    }
    return f;
}

QByteArray immagine_di_prova(const char* formato, int larghezza, int altezza) {
    QImage img(larghezza, altezza, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&b, formato)) << formato;
    return dati;
}

void scrivi_file_di_prova(const QString& percorso, const QByteArray& dati) {
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size()) << percorso.toStdString();
}

QString pagina_che_nomina(const QString& file) {
    // Escaping covers quotes as well as & and <, so a path cannot end the attribute it stands in:
    // "a&b.png" is written as "a&amp;b.png".
    const QString url = file.toHtmlEscaped();
    return "<html><head><link rel=\"stylesheet\" href=\"" + url + "\"></head><body><p>prima<img src=\"" +
           url + "\">dopo</p><table><tr><td background=\"" + url + "\">c</td></tr></table></body></html>";
}
