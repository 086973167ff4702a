// The ledger's reports laid out in columns, printed in a large font: every
// line stays one line of the paper, read back from the PDF.

#include <QFile>
#include <functional>

#include "ANTEP.h"
#include "aiuti_scadenzario.h"
#include "contesto.h"
#include "estratto_conto.h"
#include "morosi.h"
#include "scadenzario_prova.h"
#include "scadenze_non_pagate.h"
#include "sollecito.h"
#include "stampa_prova.h"

TEST(StampeSullaCarta, OgniRigaInteraAnchePerUnCarattereGrande) {
    ScadenzarioProva cond;
    const std::int16_t prima = dimensione_font;
    // At 14 points a line of A4 portrait holds 65 characters.
    dimensione_font = 14;
    SceltaSollecito scelta;
    scelta.riferimento_unita = true;
    const ElencoMorosi morosi = elenca_morosi_generale(voci_condomini_morosi(), "20241231");
    const std::pair<const char*, std::function<bool()>> stampe[] = {
        {"estratto", [&] { return stampa_estratto_nominativo(cond.rossi, "ROSSI MARIO", "20241231", false); }},
        {"scadenze", [&] { return stampa_scadenze_periodo("20240101", "20241231", false); }},
        {"morosi",
         [&] {
             return stampa_morosi("31/12/2024",
                                  "Nominativo                     Condominio                                 Importo",
                                  morosi.righe, "0");
         }},
        {"sollecito", [&] { return stampa_sollecito(cond.rossi, "20241231", scelta); }},
    };
    ASSERT_FALSE(morosi.righe.isEmpty());
    for (const auto& [nome, stampa] : stampe) {
        SCOPED_TRACE(nome);
        for (const QString& f : pdf_stampati())
            QFile::remove(f);
        ASSERT_TRUE(stampa());
        const QStringList pdf = pdf_stampati();
        ASSERT_EQ(pdf.size(), 1);
        EXPECT_TRUE(righe_intere(ANTEP::istanza()->componente(), pdf[0]));
    }
    dimensione_font = prima;
}
