// The general list of names over a large installation: 50 condominiums of 300
// units and a supercondominium of 20 buildings of 150 units, one owner per
// unit and a tenant in every third. The list against the raw cost of reading
// the same records (registry, persons and units) through the record library.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "archivi.h"
#include "elenco_nominativi.h"
#include "installazione_prova.h"

namespace {

QString k(int n, int cifre) {
    return QStringLiteral("%1").arg(n, cifre, 10, QLatin1Char('0'));
}

void genera_condominio(vmx::Handle condo, int numero, int edifici, int unita_per_edificio) {
    const QString codice = k(numero, 3);
    Condominio c;
    c.descrizione = QStringLiteral("Condominio %1").arg(codice);
    c.usato = c.attivo = 1;
    c.supercondominio = edifici > 1 ? 1 : 0;
    c.numero_edifici = std::int16_t(edifici);
    for (int b = 1; b <= edifici; ++b) {
        c.nomi_edifici[size_t(b)] = QStringLiteral("Edificio %1").arg(b);
        c.unita_per_edificio[size_t(b)] = std::int16_t(unita_per_edificio);
    }
    VmxPut(condo, codice, c, 0);
    const QString anno = "01";
    crea_archivio<Persona>(nome_file(codice, anno, "pp"));
    crea_archivio<Unita>(nome_file(codice, anno, "edi"));
    crea_archivio<Gestione>(nome_file(codice, anno, "ges"));
    vmx::Handle pp = 0, edi = 0;
    VmxOpen(nome_file(codice, anno, "pp"), 0, 3, pp, password_archivi);
    VmxOpen(nome_file(codice, anno, "edi"), 0, 3, edi, password_archivi);
    vmx::Azione azione;
    int persona = 50;
    for (int b = 1; b <= edifici; ++b) {
        for (int n = 1; n <= unita_per_edificio; ++n) {
            Unita u;
            u.edificio = k(b, 2);
            u.descrizione = "Appartamento";
            u.scala = "A";
            u.piano = QString::number(n % 10);
            u.interno = QString::number(n);
            Persona p;
            p.nominativo = QStringLiteral("PERSONA %1 %2").arg(codice).arg(++persona);
            u.proprietario = k(persona, 5);
            VmxPut(pp, u.proprietario, p, 1);
            if (n % 3 == 0) {
                p.nominativo = QStringLiteral("INQUILINO %1 %2").arg(codice).arg(++persona);
                u.inquilino = k(persona, 5);
                VmxPut(pp, u.inquilino, p, 1);
            }
            VmxPut(edi, k(b, 2) + k(n, 3), u, 1);
        }
    }
    azione.fine();
    VmxClose(pp);
    VmxClose(edi);
}

struct Installazione {
    std::unique_ptr<InstallazioneProva> inst;
    Installazione() {
        inst = std::make_unique<InstallazioneProva>(false);
        vmx::Handle condo = 0;
        VmxOpen(nome_file_installazione("condo"), 0, 3, condo, password_archivi);
        for (int i = 1; i <= 50; ++i)
            genera_condominio(condo, i, 1, 300);
        genera_condominio(condo, 51, 20, 150);
        VmxClose(condo);
    }
};

Installazione& installazione() {
    static Installazione i;
    return i;
}

void BM_elenco_nominativi(benchmark::State& st) {
    installazione();
    std::size_t righe = 0;
    for (auto _ : st)
        righe = std::size_t(elenco_nominativi().size());
    st.counters["righe"] = double(righe);
}
BENCHMARK(BM_elenco_nominativi)->Unit(benchmark::kMillisecond);

// The same records read through the library, without building anything.
void BM_lettura_grezza(benchmark::State& st) {
    installazione();
    std::int64_t letti = 0;
    for (auto _ : st) {
        letti = 0;
        vmx::Handle condo = 0;
        VmxOpen(nome_file_installazione("condo"), 0, 3, condo, password_archivi);
        std::string ci, cp;
        vmx::Record r;
        std::vector<std::string> codici;
        while (vmx::VmxGet(condo, 1, 2, "", ci, cp, r) == 0)
            codici.push_back(cp);
        VmxClose(condo);
        for (const std::string& codice : codici) {
            for (const char* base : {"pp", "edi"}) {
                vmx::Handle h = 0;
                if (VmxOpen(nome_file(QString::fromStdString(codice), "01", base), 0, 3, h, password_archivi))
                    continue;
                std::string i, p;
                const int indice = base[0] == 'p' ? 1 : 0;
                while (vmx::VmxGet(h, indice, 2, "", i, p, r) == 0)
                    ++letti;
                VmxClose(h);
            }
        }
    }
    st.counters["record"] = double(letti);
}
BENCHMARK(BM_lettura_grezza)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
