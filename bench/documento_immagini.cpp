// Letters of large pictures in the word processor.
//
// First, an RTF of twelve PNG pictures of 5,600 × 5,600 pixels (each a few
// tens of kilobytes in the file, 31 million pixels once decoded whole), read
// as "Apri" reads it: the pictures the document holds, the millions of
// pixels it holds them at and the peak memory of the whole process so far.
//
// Then the letter of forty camera photos (4,000 × 3,000 JPEGs of about 4 MB,
// every fifth a portrait a phone stores across with EXIF orientation 6),
// each after a line of text as "Inserisci immagine" puts it: saved in each
// format the word processor writes (a minute, ".ver", is the same native
// file as ".kdz"), opened again from each with "Apri", and printed to PDF as
// "Stampa" prints it, once opened from each. For each step: its time, the
// file's size, and the process's memory before it and at its peak during it
// (MB_prima, MB_picco, MB_aumento). Last, the letter and an agenda note of
// six of its photos open together: the memory they hold (MB_insieme).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QMimeData>
#include <QPrinter>
#include <QTextEdit>

#include "AGENDA.h"
#include "TestoDocumento.h"
#include "VSPrinter.h"
#include "VXWRITE.h"
#include "appunti_documento.h"
#include "bench_comune.h"
#include "documenti.h"
#include "documento_testo.h"
#include "foto_camera.h"
#include "porta_lettura.h"
#include "stampa_testo.h"

namespace {
constexpr int IMMAGINI = 12;

// The pixels the document's pictures are held at, each once.
qint64 pixel_immagini(const QTextDocument& d) {
    std::set<QString> visti;
    qint64 n = 0;
    per_ogni_immagine(d, [&](int, const QTextImageFormat& f) {
        if (!visti.insert(f.name()).second) return;
        const QImage i = immagine_documento(d, f.name());
        n += qint64(i.width()) * i.height();
    });
    return n;
}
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

// The EXIF block of a phone that stored a portrait across: orientation 6.
QByteArray di_traverso(const QByteArray& jpeg) {
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0\x12\x01\x03\0\x01\0\0\0", 10);
    tiff += char(6);
    tiff += QByteArray(7, '\0');
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segmento("\xFF\xE1", 2);
    segmento += char((app1.size() + 2) >> 8);
    segmento += char((app1.size() + 2) & 0xFF);
    return jpeg.left(2) + segmento + app1 + jpeg.mid(2);
}

constexpr int FOTO = 40;

std::unique_ptr<VXWRITE> lettera;

// The word processor holding the forty photos, each after a line of text, as "Inserisci immagine" puts them.
VXWRITE& lettera_quaranta_foto() {
    std::unique_ptr<VXWRITE>& w = lettera;
    static QTemporaryDir dir;
    if (w) return *w;
    installazione_piccola();
    w = std::make_unique<VXWRITE>();
    TestoDocumento* t = w->VisualWriter1();
    for (int n = 0; n < FOTO; ++n) {
        const QString f = dir.filePath("foto" + QString::number(n) + ".jpg");
        scrivi_nel_figlio(f, "scrittura di una foto", [n] {
            const QByteArray jpeg = bench::foto_camera(4000, 3000, n);
            return n % 5 == 4 ? di_traverso(jpeg) : jpeg;
        });
        QTextCursor c = t->cursore();
        c.insertText("Foto " + QString::number(n + 1) + ":\n", formato_testo(c.charFormat()));
        t->imposta_cursore(c);
        if (!t->inserisci_immagine(f)) bench::fallito("inserimento di una foto");
        c = t->cursore();
        c.insertBlock();
        t->imposta_cursore(c);
    }
    bench::alla_fine([] { lettera.reset(); });
    return *w;
}

const char* const FORMATI[] = {"quaranta.kdz", "quaranta.rtf", "quaranta.htm"};

QString file_quaranta_foto(int formato) {
    static QTemporaryDir dir;
    return dir.filePath(FORMATI[formato]);
}

// The letter in a format, saved once.
QString salvata(int formato) {
    const QString f = file_quaranta_foto(formato);
    if (QFile::exists(f)) return f;
    VXWRITE& w = lettera_quaranta_foto();
    if (scrivi_file_documento(f, formato_salvataggio(f), *w.VisualWriter1()->documento(),
                              w.VisualWriter1()->pagina()) != EsitoFile::Fatto)
        bench::fallito("salvataggio della lettera");
    return f;
}

// The letter written in every format, and let go: what is measured after
// holds no letter of photos but its own.
void lascia_la_lettera() {
    for (int formato = 0; formato < 3; ++formato)
        salvata(formato);
    lettera.reset();
}

void BM_SalvaQuarantaFoto(benchmark::State& s) {
    VXWRITE& w = lettera_quaranta_foto();
    const QString f = file_quaranta_foto(int(s.range(0)));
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
BENCHMARK(BM_SalvaQuarantaFoto)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The letter opened with "Apri" into a word processor of its own, the open alone timed.
void BM_ApreQuarantaFoto(benchmark::State& s) {
    lascia_la_lettera();
    const QString f = salvata(int(s.range(0)));
    s.SetLabel(FORMATI[s.range(0)]);
    for (auto _ : s) {
        s.PauseTiming();
        auto w = std::make_unique<VXWRITE>();
        const double prima = memoria_mb("VmRSS:");
        azzera_picco();
        s.ResumeTiming();
        QString percorso = f;
        w->apri_documento(percorso);
        s.PauseTiming();
        conta_picco(s, prima);
        s.counters["immagini"] = numero_immagini(*w->VisualWriter1()->documento());
        s.counters["Mpixel_tenuti"] = double(pixel_immagini(*w->VisualWriter1()->documento())) / 1e6;
        w.reset();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_ApreQuarantaFoto)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The letter, opened from a format, printed to PDF as "Stampa" prints it.
void BM_StampaQuarantaFoto(benchmark::State& s) {
    lascia_la_lettera();
    const QString f = salvata(int(s.range(0)));
    s.SetLabel(FORMATI[s.range(0)]);
    static QTemporaryDir dir;
    const QString pdf = dir.filePath("quaranta.pdf");
    for (auto _ : s) {
        s.PauseTiming();
        auto w = std::make_unique<VXWRITE>();
        QString percorso = f;
        w->apri_documento(percorso);
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(pdf);
        prepara_stampante_pagina(stampante, w->VisualWriter1()->pagina());
        const double prima = memoria_mb("VmRSS:");
        azzera_picco();
        s.ResumeTiming();
        QTextDocument& copia = w->copia_per_stampa();
        const bool ok = stampa_documento_testo(copia, stampante, 1, copia.pageCount(), 1);
        s.PauseTiming();
        if (!ok) s.SkipWithError("stampa fallita");
        conta_picco(s, prima);
        s.counters["pagine"] = copia.pageCount();
        s.counters["MB_pdf"] = double(QFile(pdf).size()) / (1 << 20);
        w.reset();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_StampaQuarantaFoto)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The letter (from its native file) and an agenda note of six of its photos, open together.
void BM_LetteraEAgendaInsieme(benchmark::State& s) {
    lascia_la_lettera();
    const QString f = salvata(0);
    for (auto _ : s) {
        s.PauseTiming();
        const double prima = memoria_mb("VmRSS:");
        azzera_picco();
        s.ResumeTiming();
        auto w = std::make_unique<VXWRITE>();
        QString percorso = f;
        w->apri_documento(percorso);
        auto agenda = std::make_unique<AGENDA>();
        auto* nota = agenda->findChild<QTextEdit*>("RichTextBox1");
        // Six photos of the letter, copied one at a time and pasted into the note.
        std::vector<int> posizioni;
        per_ogni_immagine(*w->VisualWriter1()->documento(),
                          [&](int pos, const QTextImageFormat&) { posizioni.push_back(pos); });
        for (int n = 0; n < 6; ++n) {
            QTextCursor c(w->VisualWriter1()->documento());
            c.setPosition(posizioni[size_t(n) * 5]);
            c.setPosition(posizioni[size_t(n) * 5] + 1, QTextCursor::KeepAnchor);
            std::unique_ptr<QMimeData> m(dati_da_copiare(c));
            QTextCursor in_nota = nota->textCursor();
            in_nota.movePosition(QTextCursor::End);
            incolla_in_documento(m.get(), in_nota, VSPrinter().spazio_immagini());
        }
        s.PauseTiming();
        conta_picco(s, prima);
        s.counters["MB_insieme"] = memoria_mb("VmRSS:");
        s.counters["foto_agenda"] = numero_immagini(*nota->document());
        agenda.reset();
        w.reset();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_LetteraEAgendaInsieme)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
