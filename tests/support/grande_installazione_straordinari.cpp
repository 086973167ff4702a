/*
 * Adds extraordinary works and tenant changes to the current condominium, as two independent
 * parts, each skipped when its option is not positive. The first writes the expense items and
 * gathers them in one budget, stored after them. The second registers a new person for each tenant
 * taking over and names that person in the unit, drawing numbers from the "conto" counter, which
 * is stored back once all units are done.
 */
#include "grande_installazione_straordinari.h"

#include "archivi.h"
#include "grande_installazione.h"

namespace grande_installazione_straordinari_cpp {
QString cifre_straordinari(int n, int w) {
    return QStringLiteral("%1").arg(n, w, 10, QChar('0'));
}
} // namespace grande_installazione_straordinari_cpp

using namespace grande_installazione_straordinari_cpp;

bool straordinari_grande_installazione(const Condominio& c, const OpzioniGrandeInstallazione& o) {
    bool ok = true;
    const bool super = c.supercondominio != 0;
    if (o.righe_straordinario > 0 && o.tabelle > 0) {
        // Items of both scopes over the tables, then one budget "STRAORDINARIO" over them.
        const int righe = std::min(o.righe_straordinario, 20);
        // Names, amounts and buildings are parallel arrays: the same index i describes one line of
        // the budget.
        BilancioStraordinario b;
        b.nome = QStringLiteral("STRAORDINARIO");
        for (int i = 0; i < righe; ++i) {
            const int t = 1 + i % o.tabelle;
            VoceSpesa v;
            v.descrizione = "STRAORD " + cifre_straordinari(i + 1, 2);
            v.categoria = i % 2 ? "LAVORI" : "IMPIANTI";
            v.categoria_descrizione = v.categoria.leftJustified(30) + v.descrizione;
            // In a supercondominium odd lines have its own scope and even ones a building's;
            // elsewhere all are the building's.
            v.ambito = super && i % 2 ? AMBITO_SUPERCONDOMINIO : AMBITO_EDIFICIO;
            v.tabella = std::int16_t(t);
            v.tipo = VOCE_ORDINARIA;
            v.percentuale_proprietario = i % 3 ? 70 : 100;
            v.percentuale_inquilino = 100 - v.percentuale_proprietario;
            ok = ok && VmxPut(h_spe, v.descrizione, v, 0) == 0;
            b.voci[std::size_t(i)] = v.descrizione;
            b.importi[std::size_t(i)] = 5000 + (i * 731) % 20000 + 0.25;
            if (v.ambito == AMBITO_EDIFICIO && super)
                b.edifici[std::size_t(i)] = cifre_straordinari(1 + i % c.numero_edifici, 2);
        }
        if (super) {
            // The buildings' weights in every table (the budget step writes them only with its lines).
            for (int e = 1; e <= c.numero_edifici; ++e) {
                // Weights lie between 10 and 49, so none is zero: building 2 in table 3 gets 10 +
                // 17 = 27.
                RipartizioneEdificio r;
                for (int t = 1; t <= o.tabelle; ++t)
                    r.quote[std::size_t(t)] = 10 + (e * 7 + t) % 40;
                ok = ok && VmxPut(h_ted, cifre_straordinari(e, 2), r, 0) == 0;
            }
        }
        ok = ok && VmxPut(h_bs, b.nome, b, 0) == 0;
    }
    if (o.subentri_inquilino_ogni <= 0) return ok;
    // The incoming tenants are new persons, numbered after the others.
    QString ik, pk;
    Progressivo conto;
    // The counter must already exist, since new persons continue from it; without it the step
    // fails.
    ok = ok && VmxGet(h_pr, 0, 1, "conto", ik, pk, conto) == 0;
    for (int e = 1; ok && e <= c.numero_edifici; ++e)
        for (int u = o.subentri_inquilino_ogni; u <= c.unita_per_edificio[std::size_t(e)];
             u += o.subentri_inquilino_ogni) {
            // Building on two digits and unit on three: unit 10 of building 2 is "02010".
            const QString k = cifre_straordinari(e, 2) + cifre_straordinari(u, 3);
            Unita un;
            if (VmxGet(h_edi, 0, 1, k, ik, pk, un) != 0) return false;
            // A unit without a tenant is passed over before a number is taken, so the numbering
            // has no gaps.
            if (un.inquilino.isEmpty()) continue;
            Persona p;
            p.nominativo = "INQUILINO SUBENTRANTE " + cifre_straordinari(++conto.valore, 5);
            ok = ok && VmxPut(h_pp, cifre_straordinari(conto.valore, 5), p, 0) == 0;
            // The present tenant stays in the unit; the takeover is recorded beside it, with the
            // key of the person just written.
            un.subentro_inquilino = 1;
            un.data_subentro_inquilino = "20240601";
            un.nuovo_inquilino = cifre_straordinari(conto.valore, 5);
            ok = ok && VmxPut(h_edi, k, un, 0) == 0;
        }
    return ok && VmxPut(h_pr, "conto", conto, 0) == 0;
}
