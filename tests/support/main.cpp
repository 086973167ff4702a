#include <QApplication>
#include <gtest/gtest.h>

#include "ANTEP.h"
#include "archivi.h"
#include "contesto.h"
#include "parametri_stampa.h"
#include "stampanti.h"

namespace {
// Each test starts from the working context of a fresh process, as when it
// runs alone: the currency, the period, the print settings or the record
// buffers a test sets are left to no test after it, in whatever order the
// tests run.
class ContestoDiPartenza : public ::testing::EmptyTestEventListener {
public:
    ContestoDiPartenza()
        : cartella_(cartella_dati), condominio_(codice_condominio), gestione_(codice_gestione),
          inizio_(inizio_gestione), fine_(fine_gestione), euro_(flag_euro), cambio_(lire_per_euro),
          utente_(nome_utente), oggi_(data_oggi), maschera_(maschera_data), anno_(inizio_anno),
          windows_(versione_windows), telefono_(numero_telefono), font_(font_stampa),
          dimensione_(dimensione_font), righe_(righe_stampa), alto_(margine_alto_mm),
          sinistro_(margine_sinistro_mm), stampa_(parametri_stampa()) {}

    void OnTestStart(const ::testing::TestInfo&) override {
        cartella_dati = cartella_;
        codice_condominio = condominio_;
        codice_gestione = gestione_;
        inizio_gestione = inizio_;
        fine_gestione = fine_;
        flag_euro = euro_;
        lire_per_euro = cambio_;
        nome_utente = utente_;
        data_oggi = oggi_;
        maschera_data = maschera_;
        inizio_anno = anno_;
        versione_windows = windows_;
        numero_telefono = telefono_;
        font_stampa = font_;
        dimensione_font = dimensione_;
        righe_stampa = righe_;
        margine_alto_mm = alto_;
        margine_sinistro_mm = sinistro_;
        imposta_parametri_stampa(stampa_);
        // The record buffers as a fresh process has them: no test reads what another left.
        stato_archivi = 0;
        azzera(rec_condo, rec_condo_w, rec_param, rec_param_w, rec_param2, rec_param2_w, rec_modulo,
               rec_modulo_w, rec_gg, rec_gg_w, rec_tab, rec_tab_w, rec_ted, rec_ted_w, rec_spe, rec_spe_w,
               rec_mra, rec_mra_w, rec_ges, rec_ges_w, rec_pr, rec_pr_w, rec_edi, rec_edi_w, rec_pp, rec_pp_w,
               rec_ff, rec_ff_w, rec_cc, rec_cc_w, rec_fon, rec_fon_w, rec_bp, rec_bp_w, rec_bs, rec_bs_w,
               rec_sd, rec_sd_w, rec_mc, rec_mc_w, rec_sf, rec_sf_w, rec_mca, rec_mca_w, rec_cas, rec_cas_w,
               rec_mcc, rec_mcc_w, rec_mfo, rec_mfo_w, rec_sd2, rec_sf2, rec_ff2);
        imposta_stampante_corrente(QString());
        // The preview and its printer as a fresh process has them: not yet made.
        ANTEP::scarica();
    }

private:
    template <class... R> static void azzera(R&... record) { ((record = R{}), ...); }

    QString cartella_, condominio_, gestione_, inizio_, fine_;
    std::int16_t euro_;
    double cambio_;
    QString utente_, oggi_, maschera_, anno_, windows_, telefono_, font_;
    std::int16_t dimensione_, righe_;
    double alto_, sinistro_;
    ParametriStampa stampa_;
};
} // namespace

// Every test program runs with an offscreen application, so windows can be
// built and driven by name without a display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora 7");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ContestoDiPartenza);
    return RUN_ALL_TESTS();
}
