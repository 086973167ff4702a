// Whatever sequence of registrations, postings, cancellations and changes runs,
// with writes failing half-way, every shown balance stays its carried balance
// plus the net of its movements, and the last running balance of its list.

#include <random>

#include "archivi.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "contatori.h"
#include "righe_tesoreria.h"
#include "cassa.h"
#include "conti.h"
#include "fondi.h"
#include "libro_cassa.h"
#include "aiuti_tesoreria.h"

class Invarianti : public TesoreriaTest {
protected:
    Invarianti() : TesoreriaTest(tesoreria_in_lire()) {}
};

TEST_F(Invarianti, ISaldiRestanoLaSommaDeiMovimenti) {
    // Two of one name: each posting lands on its own account all the same.
    const QStringList conti = {registra_conto_prova("Banca", 100), scrivi_conto("Banca"), registra_conto_prova("Posta")};
    const QStringList fondi = {"Fondo 1", "Fondo 12", "Fondo riserva"};
    for (const QString& f : fondi)
        registra_fondo_prova(f, 10);
    saldo_cassa_prova(300);
    std::mt19937 g(19);
    auto caso = [&](int n) { return int(g() % std::uint32_t(n)); };
    auto data = [&] { return QDate(2024, 1, 1).addDays(caso(360)).toString("dd/MM/yyyy"); };
    auto importo = [&] { return double(caso(100000)) / 100 + 0.01; };
    auto una_chiave = [&](const QStringList& righe) {
        return righe.isEmpty() ? QString() : chiave_della_riga(righe[caso(int(righe.size()))]);
    };
    int fallite = 0;
    for (int passo = 0; passo < 50; ++passo) {
        const bool guasto = caso(4) == 0;
        if (guasto) vmx::VmxGuastoScrittura(1 + caso(4), vmx::VMX_ERRORE_DISCO);
        const QString conto_scelto = conti[caso(3)];
        const QString fondo_scelto = fondi[caso(3)];
        bool esito = true;
        switch (caso(10)) {
        case 0:
            esito = registra_movimento_cc(conto_scelto, {data(), "Versamento", importo(), 0}) == EsitoTesoreria::Fatto;
            break;
        case 1:
            esito = registra_movimento_cc(conto_scelto, {data(), "Prelevamento", 0, importo()}) == EsitoTesoreria::Fatto;
            break;
        case 2:
            esito = registra_movimento_fo(fondo_scelto, {data(), "Quota", caso(2) ? importo() : 0, 0}) ==
                    EsitoTesoreria::Fatto;
            break;
        case 3: {
            ArchivioAperto fon(h_fon, apri_fon, chiudi_fon), mfo(h_mfo, apri_mfo, chiudi_mfo);
            esito = !registra_fondo(fondo_scelto, data(), "Pagamento fornitore", importo()).isEmpty();
            break;
        }
        case 4: {
            // A receipt or payment of another registration, in cash or through an account.
            ArchivioAperto cas(h_cas, apri_cas, chiudi_cas), mca(h_mca, apri_mca, chiudi_mca);
            ArchivioAperto cc(h_cc, apri_cc, chiudi_cc), mcc(h_mcc, apri_mcc, chiudi_mcc);
            AzioneAtomica azione;
            const QString banca = caso(2) ? conto_scelto : QString();
            const QString k_mca = prossimo_numero("mca", 1);
            const QString k_mcc = banca.isEmpty() ? QString() : prossimo_numero("mcc", 1);
            esito = !k_mca.isEmpty() && registra_cassa(data(), "Incasso", caso(2) ? importo() : 0, caso(2) ? importo() : 0,
                                                       banca, k_mca, k_mcc) &&
                    azione.concludi();
            break;
        }
        case 5:
            esito = annulla_movimenti_cassa({una_chiave(righe_scelta_cassa())}) ==
                    EsitoTesoreria::Fatto;
            break;
        case 6:
            esito = annulla_movimenti_conto({una_chiave(righe_scelta_conto(conto_scelto))}) == EsitoTesoreria::Fatto;
            break;
        case 7:
            esito = annulla_movimenti_fondo({una_chiave(righe_scelta_fondo(fondo_scelto))}) == EsitoTesoreria::Fatto;
            break;
        case 8: {
            ContoCorrente c = conto_su_file(conto_scelto);
            c.saldo_precedente = importo() - 500;
            esito = varia_conto(conto_scelto, c) == EsitoTesoreria::Fatto;
            break;
        }
        case 9:
            esito = caso(2) ? varia_fondo(fondo_scelto, importo()) == EsitoTesoreria::Fatto
                            : varia_saldo_cassa(importo()) == EsitoTesoreria::Fatto;
            break;
        }
        vmx::VmxGuastoScrittura(0, 0);
        if (!esito) ++fallite;
        if (passo % 25 == 24) verifica_saldi();
    }
    verifica_saldi();
    EXPECT_GT(fallite, 3) << "faults were injected";
    EXPECT_GT(conta_in("mca"), 0);
    EXPECT_GT(conta_in("mcc"), 2);
    EXPECT_GT(conta_in("mfo"), 2);
}
