#include "bench_comune.h"

#include <cstdio>
#include <cstdlib>

#include "gestioni.h"

namespace bench {

namespace {
std::vector<std::function<void()>>& compiti_finali() {
    static std::vector<std::function<void()>> v;
    return v;
}
} // namespace

void alla_fine(std::function<void()> f) {
    compiti_finali().push_back(std::move(f));
}

void esegui_alla_fine() {
    for (const auto& f : compiti_finali())
        f();
}

void fallito(const char* passo) {
    std::fprintf(stderr, "preparazione fallita: %s\n", passo);
    std::abort();
}

OpzioniGrandeInstallazione opzioni_consuntivo_grande(bool scadenzario) {
    OpzioniGrandeInstallazione o;
    o.condomini = 0;
    o.edifici_super = 30;
    o.unita_per_edificio = 100;
    o.tabelle = 40;
    o.persone_ogni_unita = 2;
    o.inquilino_ogni = 1;
    o.righe_preventivo = 40;
    o.subentri_ogni = 25;
    o.movimenti_consuntivo = 60000;
    o.spese_consuntivo = 10000;
    if (scadenzario) {
        o.scadenzario = true;
        o.rate_scadenzario = 8;
        o.acconti_per_rata = 3;
    }
    return o;
}

InstallazioneGrande::InstallazioneGrande(const OpzioniGrandeInstallazione& opzioni) : o(opzioni) {
    if (!genera_grande_installazione(o)) fallito("genera_grande_installazione");
    imposta_utente(&utente);
}

void InstallazioneGrande::scegli_supercondominio() {
    Gestione g;
    if (applica_scelta(codice_supercondominio(o), "01", g) != EsitoScelta::Fatta) fallito("applica_scelta");
}

InstallazioneProvata::InstallazioneProvata(const OpzioniGrandeInstallazione& o, const QString& condominio)
    : installazione(std::make_unique<InstallazioneProva>(false)) {
    pronto = genera_grande_installazione(o) && (condominio.isEmpty() || scegli_condominio(condominio));
}

bool pronto_o_salta(benchmark::State& s, bool pronto) {
    if (!pronto) s.SkipWithError("installazione non generata");
    return pronto;
}

std::vector<std::pair<std::string, vmx::Record>> record_in_ordine(vmx::Handle h) {
    std::vector<std::pair<std::string, vmx::Record>> v;
    std::string ci, cp;
    vmx::Record r;
    vmx::VmxBOF(h, 0);
    while (vmx::VmxGet(h, 0, 2, "", ci, cp, r) == 0)
        v.emplace_back(cp, r);
    return v;
}

void generazione_grezza(benchmark::State& s, Scadenza esempio, int rate, bool persone,
                        void (*apri_bilancio)(), void (*chiudi_bilancio)(),
                        const std::function<void()>& leggi_bilancio) {
    vmx::Record rata;
    records::in_record(esempio, rata);
    apri_edi();
    apri_tab();
    apri_ted();
    apri_bilancio();
    apri_spe();
    apri_sd();
    apri_pp();
    int prima = 90000000;
    for (auto _ : s) {
        {
            vmx::Azione a;
            auto unita = record_in_ordine(h_edi);
            record_in_ordine(h_tab);
            record_in_ordine(h_ted);
            if (persone) record_in_ordine(h_pp);
            leggi_bilancio();
            for (const auto& [k, u] : unita)
                vmx::VmxPut(h_edi, k, u, 2);
            for (int i = 0; i < rate; ++i)
                vmx::VmxPut(h_sd, std::to_string(prima + i), rata, 1);
            if (a.fine() != 0) s.SkipWithError("scrittura fallita");
        }
        s.PauseTiming();
        {
            vmx::Azione a;
            for (int i = 0; i < rate; ++i)
                vmx::VmxDelete(h_sd, std::to_string(prima + i));
            a.fine();
        }
        prima += rate;
        s.ResumeTiming();
    }
    chiudi_pp();
    chiudi_sd();
    chiudi_spe();
    chiudi_bilancio();
    chiudi_ted();
    chiudi_tab();
    chiudi_edi();
}

std::int64_t conta_in_ordine(vmx::Handle h, int indice) {
    std::int64_t n = 0;
    std::string ci, cp;
    vmx::Record r;
    vmx::VmxBOF(h, indice);
    while (vmx::VmxGet(h, indice, 2, "", ci, cp, r) == 0)
        ++n;
    return n;
}

std::int64_t conta_file(const QString& nome, int indice) {
    vmx::Handle h = 0;
    if (VmxOpen(nome, 0, 3, h, password_archivi)) return 0;
    std::string ci, cp;
    vmx::Record r;
    std::int64_t n = 0;
    while (vmx::VmxGet(h, indice, 2, "", ci, cp, r) == 0)
        ++n;
    VmxClose(h);
    return n;
}

} // namespace bench
