// Opening a letter with large pictures in the word processor's reader: an RTF
// of twelve PNG pictures of 5,600 × 5,600 pixels (each one a few tens of
// kilobytes in the file, 31 million pixels once decoded), read as "Apri"
// reads it, into the document the word processor shows. The counters give
// the file's size, the pictures the document holds, the millions of pixels
// they keep and the peak memory of the whole process so far (the figure to
// watch).
//
// Then two letters of 40 photos of 3,000 × 2,600 (JPEG), each as much as a
// document holds (12 of them decoded, the rest shown as marks), opened with
// "Apri" in the word processor's window: the first into the empty window, the
// second over the first. The counters give the memory before the open and
// its peak during it: the second open should peak where the first does, one
// document's pictures at a time.
//
// Last, a letter of ten camera photos (4,000 × 3,000 and 3,000 × 4,000 JPEGs
// of about 4 MB each) in the word processor, saved in each format it writes
// and opened again from it: the time, the file's size, and the process's
// peak memory during the work over what it held before. A minute (".ver") is
// the same native file as ".kdz".
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "TestoDocumento.h"
#include "VXWRITE.h"
#include "bench_comune.h"
#include "documenti.h"
#include "documento_testo.h"
#include "foto_camera.h"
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

// A file made in a child process, so that its memory is no part of the figures.
void scrivi_nel_figlio(const QString& f, const char* passo, const std::function<QByteArray()>& contenuto) {
    const pid_t figlio = ::fork();
    if (figlio < 0) bench::fallito("fork");
    if (figlio > 0) {
        int stato = 0;
        if (::waitpid(figlio, &stato, 0) != figlio || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0)
            bench::fallito(passo);
        return;
    }
    const QByteArray dati = contenuto();
    QFile out(f);
    ::_exit(out.open(QIODevice::WriteOnly) && out.write(dati) == dati.size() && out.flush() ? 0 : 1);
}

QByteArray rtf_immagini_grandi() {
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
    return rtf;
}

const QString& documento() {
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString f = dir.filePath("foto.rtf");
        scrivi_nel_figlio(f, "scrittura dell'RTF", rtf_immagini_grandi);
        return f;
    }();
    return file;
}

void BM_DocumentoConImmaginiGrandi(benchmark::State& s) {
    const QString& f = documento();
    int immagini = 0;
    qint64 pixel = 0;
    for (auto _ : s) {
        DocumentoProtetto d;
        const FileLetto l = leggi_file_documento(f, FORMATO_RTF, false, d);
        if (l.esito != EsitoFile::Fatto) s.SkipWithError("lettura fallita");
        immagini = numero_immagini(d);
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

constexpr int FOTO = 40;
constexpr int FOTO_LARGHE = 3000;
constexpr int FOTO_ALTE = 2600;

// A letter of FOTO photos, each a JPEG of its own.
QByteArray lettera_di_foto(int serie) {
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n";
    for (int n = 0; n < FOTO; ++n) {
        QImage i(FOTO_LARGHE, FOTO_ALTE, QImage::Format_RGB32);
        i.fill(QColor::fromHsv((serie * 97 + n * 9) % 360, 120, 220));
        QPainter p(&i);
        p.setPen(QPen(Qt::darkGreen, 30));
        p.drawEllipse(200 + n * 20, 200, FOTO_LARGHE - 400, FOTO_ALTE - 400);
        p.end();
        QByteArray jpeg;
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        i.save(&b, "JPEG", 85);
        rtf += "\\pard Foto " + QByteArray::number(n + 1) + ":\\par\n";
        rtf += "{\\pict\\jpegblip\\picw" + QByteArray::number(FOTO_LARGHE) + "\\pich" +
               QByteArray::number(FOTO_ALTE) + "\n";
        const QByteArray hex = jpeg.toHex();
        for (qsizetype k = 0; k < hex.size(); k += 128)
            rtf += hex.mid(k, 128) + "\n";
        rtf += "}\\par\n";
    }
    rtf += "}\n";
    return rtf;
}

const QString& lettera_foto(int serie) {
    static QTemporaryDir dir;
    static QString file[2];
    if (file[serie].isEmpty()) {
        file[serie] = dir.filePath("foto" + QString::number(serie) + ".rtf");
        scrivi_nel_figlio(file[serie], "scrittura della lettera di foto",
                          [serie] { return lettera_di_foto(serie); });
    }
    return file[serie];
}

// The word processor needs a management whose persons fill its box.
void installazione_piccola() {
    static UtenteScriptato silenzioso; // the marks are said, and nobody waits
    static std::unique_ptr<InstallazioneProva> inst;
    if (inst) return;
    imposta_utente(&silenzioso);
    inst = std::make_unique<InstallazioneProva>(false);
    if (!genera_grande_installazione(bench::opzioni_un_condominio(10, 5))) bench::fallito("installazione");
    imposta_utente(&silenzioso);
    if (!scegli_condominio("001")) bench::fallito("scelta del condominio");
    bench::alla_fine([] { inst.reset(); });
}

// The process's resident memory now, and its peak since the last azzera_picco(), in MB.
double memoria_mb(const char* voce) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith(voce))
            return riga.mid(qstrlen(voce)).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}
void azzera_picco() {
    QFile f("/proc/self/clear_refs");
    if (!f.open(QIODevice::WriteOnly) || f.write("5") != 1)
        bench::fallito("azzeramento del picco di memoria");
}

// The peak of the process's memory since azzera_picco(), and how far it rose over `prima`.
void conta_picco(benchmark::State& s, double prima) {
    s.counters["MB_prima"] = prima;
    s.counters["MB_picco"] = memoria_mb("VmHWM:");
    s.counters["MB_aumento"] = memoria_mb("VmHWM:") - prima;
}

// `file` opened with "Apri" in a word processor of its own (that opened
// `sotto` first, when given), the open alone timed.
void apri_misurando(benchmark::State& s, const QString& sotto, const QString& file) {
    for (auto _ : s) {
        s.PauseTiming();
        auto w = std::make_unique<VXWRITE>();
        if (!sotto.isEmpty()) {
            QString primo = sotto;
            w->apri_documento(primo);
        }
        const double prima = memoria_mb("VmRSS:");
        azzera_picco();
        s.ResumeTiming();
        QString percorso = file;
        w->apri_documento(percorso);
        s.PauseTiming();
        conta_picco(s, prima);
        s.counters["immagini"] = numero_immagini(*w->VisualWriter1()->documento());
        s.counters["Mpixel_tenuti"] = double(pixel_immagini(*w->VisualWriter1()->documento())) / 1e6;
        w.reset();
        s.ResumeTiming();
    }
}

void apri_foto(benchmark::State& s, bool sopra_un_altro) {
    installazione_piccola();
    apri_misurando(s, sopra_un_altro ? lettera_foto(0) : QString(), lettera_foto(1));
}

void BM_ApreUnaLetteraDiFoto(benchmark::State& s) {
    apri_foto(s, false);
}
BENCHMARK(BM_ApreUnaLetteraDiFoto)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ApreUnaLetteraDiFotoSopraUnAltra(benchmark::State& s) {
    apri_foto(s, true);
}
BENCHMARK(BM_ApreUnaLetteraDiFotoSopraUnAltra)->Unit(benchmark::kMillisecond)->Iterations(1);

// The word processor holding the ten photos, each after a line of text, as "Inserisci immagine" puts them.
VXWRITE& lettera_dieci_foto() {
    static std::unique_ptr<VXWRITE> w;
    static QTemporaryDir dir;
    if (w) return *w;
    installazione_piccola();
    w = std::make_unique<VXWRITE>();
    TestoDocumento* t = w->VisualWriter1();
    for (int n = 0; n < 10; ++n) {
        const QString f = dir.filePath("foto" + QString::number(n) + ".jpg");
        scrivi_nel_figlio(f, "scrittura di una foto", [n] {
            return n % 2 ? bench::foto_camera(3000, 4000, n) : bench::foto_camera(4000, 3000, n);
        });
        QTextCursor c = t->cursore();
        c.insertText("Foto " + QString::number(n + 1) + ":\n", formato_testo(c.charFormat()));
        t->imposta_cursore(c);
        if (!t->inserisci_immagine(f)) bench::fallito("inserimento di una foto");
        c = t->cursore();
        c.insertBlock();
        t->imposta_cursore(c);
    }
    bench::alla_fine([] { w.reset(); });
    return *w;
}

const char* const FORMATI[] = {"dieci.kdz", "dieci.rtf", "dieci.htm"};

QString file_dieci_foto(int formato) {
    static QTemporaryDir dir;
    return dir.filePath(FORMATI[formato]);
}

void BM_SalvaDieciFoto(benchmark::State& s) {
    VXWRITE& w = lettera_dieci_foto();
    const QString f = file_dieci_foto(int(s.range(0)));
    s.SetLabel(FORMATI[s.range(0)]);
    for (auto _ : s) {
        const double prima = memoria_mb("VmRSS:");
        azzera_picco();
        const EsitoFile e = scrivi_file_documento(f, formato_salvataggio(f), *w.VisualWriter1()->documento(),
                                                  w.VisualWriter1()->pagina());
        s.PauseTiming();
        if (e != EsitoFile::Fatto) s.SkipWithError("salvataggio fallito");
        s.counters["MB_file"] = double(QFile(f).size()) / (1 << 20);
        conta_picco(s, prima);
        s.ResumeTiming();
    }
}
BENCHMARK(BM_SalvaDieciFoto)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ApreDieciFoto(benchmark::State& s) {
    VXWRITE& scritta = lettera_dieci_foto();
    const QString f = file_dieci_foto(int(s.range(0)));
    s.SetLabel(FORMATI[s.range(0)]);
    if (!QFile::exists(f) &&
        scrivi_file_documento(f, formato_salvataggio(f), *scritta.VisualWriter1()->documento(),
                              scritta.VisualWriter1()->pagina()) != EsitoFile::Fatto)
        bench::fallito("salvataggio della lettera");
    apri_misurando(s, {}, f);
}
BENCHMARK(BM_ApreDieciFoto)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
