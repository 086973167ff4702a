// Opening a letter with large pictures in the word processor's reader: an RTF
// of twelve PNG pictures of 5,600 × 5,600 pixels (each one a few tens of
// kilobytes in the file, 31 million pixels once decoded), read as "Apri"
// reads it, into the document the word processor shows. The counters give
// the file's size, the pictures the document holds, the millions of pixels
// they keep and the peak memory of the whole process so far (the figure to
// watch).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_comune.h"
#include "documenti.h"
#include "porta_lettura.h"

namespace {
constexpr int IMMAGINI = 12;
constexpr int LATO = 5600;

// A picture that compresses well, different in each copy.
QByteArray png(int n) {
    QImage i(LATO, LATO, QImage::Format_RGB32);
    i.fill(Qt::white);
    QPainter p(&i);
    p.setPen(QPen(Qt::darkBlue, 40));
    p.drawRect(200 + n * 10, 200, LATO - 400, LATO - 400);
    p.drawLine(0, n * 400, LATO, LATO - n * 400);
    p.end();
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "PNG");
    return dati;
}

// Made in a child process: its memory is no part of the figures.
void scrivi_documento(const QString& f) {
    const pid_t figlio = ::fork();
    if (figlio < 0) bench::fallito("fork");
    if (figlio > 0) {
        int stato = 0;
        if (::waitpid(figlio, &stato, 0) != figlio || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0)
            bench::fallito("scrittura dell'RTF");
        return;
    }
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n";
    for (int n = 0; n < IMMAGINI; ++n) {
        rtf += "\\pard Foto " + QByteArray::number(n + 1) + ":\\par\n";
        // Shown 16 cm wide, as a photo in a letter.
        rtf += "{\\pict\\pngblip\\picw5600\\pich5600\\picwgoal9070\\pichgoal9070\n";
        const QByteArray hex = png(n).toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128)
            rtf += hex.mid(i, 128) + "\n";
        rtf += "}\\par\n";
    }
    rtf += "}\n";
    QFile out(f);
    ::_exit(out.open(QIODevice::WriteOnly) && out.write(rtf) == rtf.size() && out.flush() ? 0 : 1);
}

const QString& documento() {
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString f = dir.filePath("foto.rtf");
        scrivi_documento(f);
        return f;
    }();
    return file;
}

int immagini_nel_documento(const QTextDocument& d) {
    int n = 0;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            n += it.fragment().charFormat().isImageFormat();
    return n;
}

void BM_DocumentoConImmaginiGrandi(benchmark::State& s) {
    const QString& f = documento();
    int immagini = 0;
    qint64 pixel = 0;
    for (auto _ : s) {
        DocumentoProtetto d;
        const FileLetto l = leggi_file_documento(f, FORMATO_RTF, false, d);
        if (l.esito != EsitoFile::Fatto) s.SkipWithError("lettura fallita");
        immagini = immagini_nel_documento(d);
        pixel = pixel_immagini(d);
        benchmark::DoNotOptimize(d.pageCount());
    }
    struct rusage uso {};
    ::getrusage(RUSAGE_SELF, &uso);
    s.counters["MB_file"] = double(QFile(f).size()) / (1 << 20);
    s.counters["immagini"] = immagini;
    s.counters["Mpixel_tenuti"] = double(pixel) / 1e6;
    s.counters["MB_picco"] = double(uso.ru_maxrss) / 1024;
}
BENCHMARK(BM_DocumentoConImmaginiGrandi)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
