// The word processor's circular letters and their recipients.
//
// Circolare: 1,000 recipients of a three-page letter with 50 merge fields,
// printed to the PDF printer, against the same letter printed unmerged 1,000
// times. The recipients window's lists: a building of 999 units, each with an
// owner, a tenant in every second one and two co-owners, against the raw
// reads of the same units and persons through the record library.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <string>
#include <vector>

#include "TestoDocumento.h"
#include "VXWRITE.h"
#include "archivi.h"
#include "bench_comune.h"
#include "destinatari.h"
#include "documento_testo.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "stampanti.h"
#include "unione.h"
#include "utente.h"

namespace {

struct Installazione {
    std::unique_ptr<InstallazioneProva> inst;
    UtenteScriptato silenzioso; // the PDF is not opened, no box waits
    Installazione() {
        imposta_utente(&silenzioso);
        inst = std::make_unique<InstallazioneProva>(false);
        OpzioniGrandeInstallazione o = bench::opzioni_un_condominio(999, 1, 0);
        o.comproprietari = 2;
        if (!genera_grande_installazione(o)) {
            fprintf(stderr, "the installation could not be generated\n");
            abort();
        }
        imposta_utente(&silenzioso);
        scegli_condominio("001");
        imposta_stampante_corrente(STAMPANTE_PDF);
    }
};

Installazione& installazione() {
    static Installazione i;
    return i;
}

// The owners of the first 1,000 units as recipients (999 units: one twice).
QStringList destinatari_circolare() {
    QStringList codici;
    for (const QString& r : scegli_destinatari(GruppoDestinatari::Proprietari, false))
        codici << codice_destinatario(r);
    while (codici.size() < 1000)
        codici << codici.front();
    return codici.mid(0, 1000);
}

// Three pages, 50 fields among them.
void lettera(QTextDocument& d) {
    QTextCursor c(&d);
    const auto& segnaposti = segnaposti_unione();
    for (int campo = 0; campo < 50; ++campo) {
        c.insertText("Paragrafo " + QString::number(campo) + " della lettera, con il testo che un amministratore "
                     "scrive ai condomini sull'assemblea, le spese e le rate; il campo: ");
        QTextCharFormat f;
        segna_campo(f, campo + 1);
        c.insertText(segnaposti[campo % segnaposti.size()], f);
        // A new block takes the format given here, not the previous block's:
        // the page break stays on the first paragraph of each page.
        QTextBlockFormat b;
        if (campo % 17 == 16) b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.insertBlock(b, QTextCharFormat());
    }
}

void circolari(benchmark::State& st, bool unite) {
    installazione();
    const QStringList codici = destinatari_circolare();
    VXWRITE w;
    lettera(*w.VisualWriter1()->documento());
    st.counters["pagine"] = w.copia_per_stampa().pageCount();
    for (auto _ : st) {
        w.inizia_circolari();
        for (const QString& codice : codici) {
            w.Label1()->setText(unite ? codice : QString());
            w.Circolare();
        }
        w.fine_circolari();
    }
    st.counters["lettere"] = double(codici.size());
}

void BM_circolare_1000(benchmark::State& st) {
    circolari(st, true);
}
BENCHMARK(BM_circolare_1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_lettera_non_unita_1000(benchmark::State& st) {
    circolari(st, false);
}
BENCHMARK(BM_lettera_non_unita_1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_liste_destinatari(benchmark::State& st) {
    installazione();
    int righe = 0;
    for (auto _ : st) {
        const QStringList l = scegli_destinatari(GruppoDestinatari::Entrambi, true);
        const QStringList per_nome = ordina_per_nominativo(l);
        righe = int(l.size() + per_nome.size()) / 2;
    }
    st.counters["righe"] = righe;
}
BENCHMARK(BM_liste_destinatari)->Unit(benchmark::kMillisecond);

// The same units and persons read through the library, nothing decoded or
// built: the scan of the units and, while it is open (as the loaders read),
// the persons of each unit by their codes, known beforehand.
void BM_lettura_grezza_destinatari(benchmark::State& st) {
    installazione();
    std::vector<std::vector<std::string>> persone_unita;
    {
        apri_edi();
        Unita u;
        QString ik, pk;
        VmxBOF(h_edi, 0);
        while (VmxGet(h_edi, 0, 2, QString(), ik, pk, u) == vmx::VMX_OK) {
            std::vector<std::string> codici{u.proprietario.toStdString()};
            if (!u.inquilino.isEmpty()) codici.push_back(u.inquilino.toStdString());
            for (const QString& c : u.comproprietari)
                if (!c.isEmpty()) codici.push_back(c.toStdString());
            persone_unita.push_back(std::move(codici));
        }
        chiudi_edi();
    }
    std::int64_t letti = 0;
    for (auto _ : st) {
        letti = 0;
        vmx::Handle edi = 0, pp = 0;
        VmxOpen(nome_file_gestione("edi"), 0, 3, edi, password_archivi);
        VmxOpen(nome_file_gestione("pp"), 0, 3, pp, password_archivi);
        std::string ci, cp;
        vmx::Record r;
        vmx::VmxBOF(edi, 0);
        for (std::size_t i = 0; vmx::VmxGet(edi, 0, 2, "", ci, cp, r) == 0; ++i) {
            ++letti;
            for (const std::string& c : i < persone_unita.size() ? persone_unita[i] : std::vector<std::string>{}) {
                std::string pi, pc;
                vmx::Record p;
                if (vmx::VmxGetEsatto(pp, 0, c, pi, pc, p) == 0) ++letti;
            }
        }
        VmxClose(pp);
        VmxClose(edi);
    }
    st.counters["record"] = double(letti);
}
BENCHMARK(BM_lettura_grezza_destinatari)->Unit(benchmark::kMillisecond);

} // namespace
