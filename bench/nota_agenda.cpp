// A day's note of the agenda holding six photos of a 12-megapixel camera
// (4,000 × 3,000 JPEGs of about 4 MB each), typed into as a user types:
// 24 keys at eight a second. For each key, the time from the moment it is
// pressed to its character on screen (the key handled and the note painted,
// after whatever the program was doing when it came) and to the record
// holding it (a write waits for a moment after a change and comes at most
// once a second, by design); and the longest time the program was busy at
// once meanwhile (a write: a key pressed then waits that long).
//
// The first write of such a note (photos pasted, or a note of an older
// version) stores each photo once, in a record of its own: its time too.
//
// Then the write as it was made at every key before (the note's RTF with
// each photo's bytes, written whole): its time and the record's size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <memory>
#include <vector>

#include "AGENDA.h"
#include "agenda.h"
#include "archivi.h"
#include "bench_comune.h"
#include "contesto.h"
#include "foto_camera.h"
#include "installazione_prova.h"
#include "rtf.h"
#include "utente.h"

namespace {

constexpr int FOTO = 6;

// A key pressed and let go, as the keyboard gives it.
void tasto(QWidget* w, char c) {
    const QString t(QChar::fromLatin1(c));
    const int k = c == ' ' ? Qt::Key_Space : Qt::Key_A + (c - 'a');
    QKeyEvent giu(QEvent::KeyPress, k, Qt::NoModifier, t);
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, k, Qt::NoModifier, t);
    QApplication::sendEvent(w, &su);
}

int oggi() {
    return giorno_seriale(QDate::currentDate());
}

// How long the first write took: it moved the photos to their own records.
double prima_scrittura_ms = 0;

// The agenda open on today's note of six photos, as a note of older versions
// keeps them (their bytes in its RTF); the first key and its write have
// moved them to their own records.
AGENDA& agenda_con_foto() {
    static UtenteScriptato silenzioso;
    static std::unique_ptr<InstallazioneProva> inst;
    static std::unique_ptr<AGENDA> w;
    if (w) return *w;
    imposta_utente(&silenzioso);
    inst = std::make_unique<InstallazioneProva>(true);
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Sopralluogo del cantiere\\par\n";
    for (int n = 0; n < FOTO; ++n)
        rtf += "{\\pict\\jpegblip\\picw4000\\pich3000\n" + bench::foto_camera(4000, 3000, n).toHex() +
               "}\\par\n";
    rtf += "\\pard Note:\\par}";
    apri_gg();
    NotaAgenda n;
    n.testo = "Sopralluogo del cantiere";
    n.testo_rtf = QString::fromLatin1(rtf);
    if (scrivi_nota(oggi(), nome_utente, n) != 0) bench::fallito("nota di sei foto");
    chiudi_gg();
    w = std::make_unique<AGENDA>();
    w->resize(1000, 700);
    w->show();
    QApplication::setActiveWindow(w.get());
    auto* nota = w->findChild<QTextEdit*>("RichTextBox1");
    nota->setFocus();
    nota->moveCursor(QTextCursor::End);
    tasto(nota, ' ');
    QElapsedTimer prima;
    prima.start();
    if (!w->registragg()) bench::fallito("prima scrittura");
    prima_scrittura_ms = double(prima.elapsed());
    bench::alla_fine([] {
        w.reset();
        inst.reset();
    });
    return *w;
}

double media(const std::vector<double>& v) {
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / double(v.size());
}

void BM_TastiInUnaNotaDiSeiFoto(benchmark::State& s) {
    AGENDA& w = agenda_con_foto();
    auto* nota = w.findChild<QTextEdit*>("RichTextBox1");
    std::vector<double> schermo, archivio;
    double fermo = 0;
    for (auto _ : s) {
        constexpr int TASTI = 24, PASSO_MS = 125;
        std::vector<qint64> premuti; // when each key was pressed, ms
        std::vector<bool> scritto(TASTI, false);
        QElapsedTimer t;
        t.start();
        int battuti = 0;
        while (battuti < TASTI || w.da_registrare()) {
            if (t.elapsed() > 30000) bench::fallito("la nota non arriva all'archivio");
            if (battuti < TASTI && t.elapsed() >= qint64(battuti) * PASSO_MS) {
                const qint64 premuto = qint64(battuti) * PASSO_MS;
                tasto(nota, char('a' + battuti % 26));
                nota->viewport()->repaint();
                schermo.push_back(double(t.elapsed() - premuto));
                premuti.push_back(premuto);
                ++battuti;
            }
            QElapsedTimer giro;
            giro.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            fermo = std::max(fermo, double(giro.elapsed()));
            // A write takes every key typed before it.
            if (!w.da_registrare())
                for (size_t k = 0; k < premuti.size(); ++k)
                    if (!scritto[k]) {
                        scritto[k] = true;
                        archivio.push_back(double(t.elapsed() - premuti[k]));
                    }
        }
    }
    s.counters["schermo_ms_medio"] = media(schermo);
    s.counters["schermo_ms_max"] = *std::max_element(schermo.begin(), schermo.end());
    s.counters["archivio_ms_medio"] = media(archivio);
    s.counters["archivio_ms_max"] = *std::max_element(archivio.begin(), archivio.end());
    s.counters["occupato_ms_max"] = fermo;
    s.counters["prima_scrittura_ms"] = prima_scrittura_ms;
    NotaAgenda n;
    if (leggi_nota(oggi(), nome_utente, n)) s.counters["KB_record_nota"] = double(n.testo_rtf.size()) / 1024;
}
BENCHMARK(BM_TastiInUnaNotaDiSeiFoto)->Unit(benchmark::kMillisecond)->Iterations(2);

// The write every key made before: the RTF with each photo's bytes, the whole record.
void BM_ScritturaInteraDellaNotaDiSeiFoto(benchmark::State& s) {
    AGENDA& w = agenda_con_foto();
    const QTextDocument& doc = *w.findChild<QTextEdit*>("RichTextBox1")->document();
    NotaAgenda n;
    for (auto _ : s) {
        n.testo = doc.toPlainText();
        n.testo_rtf = QString::fromLatin1(documento_in_rtf(doc));
        if (scrivi_nota(oggi() + 1, nome_utente, n) != 0) s.SkipWithError("scrittura fallita");
    }
    s.counters["MB_record"] = double(n.testo_rtf.size()) / (1 << 20);
}
BENCHMARK(BM_ScritturaInteraDellaNotaDiSeiFoto)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
