/*
 * Fills one year's journal for a supercondominium, after writing the expense items and building
 * weights that its movements rely on. The units are read into memory first, and each movement then
 * derives its type, unit, person, date and amount from its number alone, so equal options and
 * equal files give the same journal. Movement keys continue from the counter "mc", which is moved
 * forward only after the last movement has been written. Units and their persons must therefore be
 * on file beforehand.
 */
#include "grande_installazione_consuntivo.h"

#include <QDate>
#include <vector>

#include "archivi.h"
#include "grande_installazione.h"

namespace grande_installazione_consuntivo_cpp {
QString cifre_consuntivo(int n, int larghezza) {
    return QStringLiteral("%1").arg(n, larghezza, 10, QChar('0'));
}
} // namespace grande_installazione_consuntivo_cpp

using namespace grande_installazione_consuntivo_cpp;

// Simple condominiums, and options without movements or tables, count as success and write
// nothing. The table check also protects the remainders by `o.tabelle` further down.
bool consuntivo_grande_installazione(const Condominio& c, const OpzioniGrandeInstallazione& o) {
    if (c.supercondominio != 1 || o.movimenti_consuntivo <= 0 || o.tabelle <= 0) return true;
    // Items by table (every fourth of supercondominium scope, every third split by
    // registration date at a takeover), an individual one and a credit.
    for (int t = 1; t <= o.tabelle; ++t) {
        VoceSpesa v;
        v.descrizione = "CONSUNTIVO " + cifre_consuntivo(t, 3);
        v.categoria = "ORDINARIE";
        // The category is padded to 30 characters so that the description starts at a fixed
        // position in the combined field.
        v.categoria_descrizione = v.categoria.leftJustified(30) + v.descrizione;
        v.ambito = t % 4 == 0 ? AMBITO_SUPERCONDOMINIO : AMBITO_EDIFICIO;
        v.tabella = std::int16_t(t);
        // Odd tables split 70 to the owner and 30 to the tenant, even ones charge the owner alone;
        // the two shares add up to 100.
        v.percentuale_proprietario = t % 2 ? 70 : 100;
        v.percentuale_inquilino = 100 - v.percentuale_proprietario;
        v.criterio_subentro = t % 3 == 0 ? SUBENTRO_DATA_REGISTRAZIONE : SUBENTRO_PRO_RATA;
        if (VmxPut(h_spe, v.descrizione, v, 0) != 0) return false;
    }
    VoceSpesa individuale;
    individuale.descrizione = "CONSUNTIVO INDIVIDUALE";
    individuale.tipo = VOCE_INDIVIDUALE;
    individuale.percentuale_proprietario = 100;
    if (VmxPut(h_spe, individuale.descrizione, individuale, 0) != 0) return false;
    // Every building's weight in every table, where no other step wrote them.
    for (int b = 1; b <= c.numero_edifici; ++b) {
        RipartizioneEdificio r;
        QString ik, pk;
        // A building that already has a record keeps it whole, even if some tables have no weight
        // in it.
        if (VmxGet(h_ted, 0, 1, cifre_consuntivo(b, 2), ik, pk, r) == 0) continue;
        // Weights run from 10 to 49 and are indexed by table number from 1: building 1 has 18 in
        // table 1.
        for (int t = 1; t <= o.tabelle; ++t)
            r.quote[std::size_t(t)] = 10 + (b * 7 + t) % 40;
        if (VmxPut(h_ted, cifre_consuntivo(b, 2), r, 0) != 0) return false;
    }

    struct UnitaGiornale {
        QString chiave, edificio, proprietario, inquilino;
    };
    std::vector<UnitaGiornale> unita;
    {
        VmxBOF(h_edi, 0);
        QString ik, pk;
        Unita u;
        // After a takeover the new owner stands in for the old one, so movements name the current
        // owner whatever their date.
        while (VmxGet(h_edi, 0, 2, QString(), ik, pk, u) == 0)
            unita.push_back({pk, u.edificio, u.subentro_proprietario == 1 ? u.nuovo_proprietario : u.proprietario,
                             u.inquilino});
    }
    // Without units there is nobody to name: the items and weights stay, and the counter is left
    // as it was.
    if (unita.empty()) return true;

    QString ik, pk;
    Progressivo mc;
    if (VmxGet(h_pr, 0, 1, "mc", ik, pk, mc) != 0) mc.valore = 0;
    // The spacing of expenses, rounded down: 12000 movements with 5000 expenses give 2, so every
    // even movement is an expense until the quota is reached at movement 10000. The inner maximum
    // avoids a division by zero when no expenses are asked for.
    const int ogni_spesa = std::max(1, o.movimenti_consuntivo / std::max(1, o.spese_consuntivo));
    const QDate inizio(2024, 1, 1);
    const int giorni = int(inizio.daysTo(QDate(2024, 12, 31))) + 1;
    int spese = 0;
    for (int n = 1; n <= o.movimenti_consuntivo; ++n) {
        Movimento m;
        // Movement 1 falls on 1 January and the last no later than 31 December, in ascending
        // order. The product is taken in 64 bits because it grows with the number of movements.
        m.data = inizio.addDays(qint64(n - 1) * giorni / o.movimenti_consuntivo).toString("yyyyMMdd");
        // The large prime step scatters neighbouring movements: with 300 units, movements 1, 2 and
        // 3 use positions 119, 238 and 57.
        const UnitaGiornale& u = unita[std::size_t(n * 7919) % unita.size()];
        if (n % ogni_spesa == 0 && spese < o.spese_consuntivo) {
            ++spese;
            // Counts expenses rather than movements, so successive expenses go through the tables
            // in turn and return to table 1 after the last.
            const int t = 1 + (n / ogni_spesa) % o.tabelle;
            m.tipo = MOV_SPESA_DA_RIPARTIRE;
            m.voce = "CONSUNTIVO " + cifre_consuntivo(t, 3);
            m.edificio = cifre_consuntivo(1 + n % std::max<int>(1, c.numero_edifici), 2);
            // Amounts go from 50 to 299.75 in steps of a quarter.
            m.avere = 50 + (n % 1000) / 4.0;
        } else {
            m.unita = u.chiave;
            m.edificio = u.edificio;
            // Odd movements go to the tenant where there is one; person and side are chosen
            // together so that they agree.
            const bool inquilino = n % 2 && !u.inquilino.isEmpty();
            m.persona = inquilino ? u.inquilino : u.proprietario;
            m.lato = inquilino ? RUOLO_INQUILINO : RUOLO_PROPRIETARIO;
            // The cases share out the movements that are not expenses. Receipts and credits fill
            // `dare`, individual expenses and fund uses `avere`.
            switch (n % 5) {
            case 0:
            case 1:
                m.tipo = n % 10 == 1 ? MOV_INCASSO_ACCONTO : MOV_INCASSO;
                m.voce = "INCASSO";
                m.dare = 100 + n % 400;
                break;
            case 2:
                m.tipo = MOV_SPESA_INDIVIDUALE;
                m.voce = individuale.descrizione;
                m.avere = 10 + n % 90;
                break;
            case 3:
                m.tipo = MOV_ACCREDITO_INDIVIDUALE;
                m.voce = individuale.descrizione;
                m.dare = 5 + n % 45;
                break;
            default:
                // Now and then a credit by table, otherwise a fund's use (booked nowhere).
                m.unita.clear();
                m.persona.clear();
                // Movements 4 and 24 are credits by table, while 9, 14 and 19 are fund uses, where
                // no expense has taken the number.
                m.tipo = n % 20 == 4 ? MOV_ACCREDITO_DA_RIPARTIRE : MOV_UTILIZZO_FONDO;
                m.voce = "CONSUNTIVO " + cifre_consuntivo(1 + n % o.tabelle, 3);
                (m.tipo == MOV_UTILIZZO_FONDO ? m.avere : m.dare) = 20 + n % 80;
            }
        }
        m.voce_data = m.voce.leftJustified(30) + m.data;
        m.descrizione = "MOVIMENTO " + cifre_consuntivo(n, 6);
        if (VmxPut(h_mc, cifre_consuntivo(mc.valore + n, 8), m, 0) != 0) return false;
    }
    return VmxPut(h_pr, "mc", Progressivo{mc.valore + o.movimenti_consuntivo, ""}, 0) == 0;
}
