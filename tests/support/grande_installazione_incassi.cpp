/*
 * Fills the accounts of a supercondominium with a year of incomes. The items are written first,
 * because the journal picks its lines' names from them. Then come the instalments, kept in memory
 * with their keys, and last the journal, which pays them in that same order. Payment entries go
 * into the same file as the instalments and share their numbering. Both counters are read once,
 * advanced in memory and stored at the very end, so a run that fails part-way leaves records
 * behind but the counters as they were.
 */
#include "grande_installazione_incassi.h"

#include <QDate>
#include <algorithm>
#include <vector>

#include "archivi.h"
#include "grande_installazione.h"

namespace grande_installazione_incassi_cpp {

QString cifre_incassi(int n, int larghezza) {
    return QStringLiteral("%1").arg(n, larghezza, 10, QChar('0'));
}

// The value a counter holds (0 when missing).
int valore(const QString& contatore) {
    // The key found is compared with the one asked for, so landing on another record counts as a
    // missing counter.
    QString ik, pk;
    Progressivo p;
    return VmxGet(h_pr, 0, 1, contatore, ik, pk, p) == 0 && pk == contatore ? p.valore : 0;
}

// What the journal needs to pay an instalment without reading it again: the key for the payment's
// reference, the person, unit and role, and the amount.
struct RataScritta {
    QString chiave, persona, unita;
    std::int16_t ruolo;
    double importo;
};

} // namespace grande_installazione_incassi_cpp

bool incassi_grande_installazione(const Condominio& c, const OpzioniGrandeInstallazione& o) {
    using namespace grande_installazione_incassi_cpp;
    // Any other kind of condominium, or a journal of no lines, is a success with nothing written.
    if (c.supercondominio != 1 || o.movimenti_incassi <= 0) return true;
    bool ok = true;
    // Credit items by table and individual ones, and the expense items the journal names.
    const int tabelle = std::max(1, o.tabelle);
    QStringList accrediti, individuali, spese;
    for (int v = 1; v <= 30; ++v) {
        VoceSpesa voce;
        // Items 1 to 20 are credits by table and 21 to 30 individual ones, which have table 0 and
        // a 60/40 split between owner and tenant.
        const bool individuale = v > 20;
        voce.descrizione = (individuale ? "ACCREDITO INDIVIDUALE " : "ACCREDITO ") + cifre_incassi(v, 2);
        voce.categoria = v % 3 ? "PROVENTI" : "RIMBORSI";
        voce.categoria_descrizione = voce.categoria.leftJustified(30) + voce.descrizione;
        voce.tabella = std::int16_t(individuale ? 0 : 1 + v % tabelle);
        voce.tipo = individuale ? VOCE_ACCREDITO_INDIVIDUALE : VOCE_ACCREDITO;
        voce.percentuale_proprietario = individuale ? 60 : 100;
        voce.percentuale_inquilino = individuale ? 40 : 0;
        (individuale ? individuali : accrediti) << voce.descrizione;
        ok = ok && VmxPut(h_spe, voce.descrizione, voce, 0) == 0;
        // The copy keeps the credit's percentages, but the table is worked out again because
        // individual credits carry 0. With 3 tables, item 20 falls in table 1 + 20 % 3 = 3.
        VoceSpesa spesa = voce;
        spesa.descrizione = "SPESA INCASSI " + cifre_incassi(v, 2);
        spesa.categoria = "ORDINARIE";
        spesa.categoria_descrizione = spesa.categoria.leftJustified(30) + spesa.descrizione;
        spesa.tabella = std::int16_t(1 + v % tabelle);
        spesa.tipo = VOCE_ORDINARIA;
        spese << spesa.descrizione;
        ok = ok && VmxPut(h_spe, spesa.descrizione, spesa, 0) == 0;
    }

    // The instalments, monthly, of each unit's owner and (where there is one) tenant, in turn.
    int sd = valore("sd");
    std::vector<Unita> unita;
    QStringList chiavi_unita;
    {
        QString ik, pk;
        Unita un;
        // Units and keys are gathered in step, so one index serves both lists below.
        VmxBOF(h_edi, 0);
        while (VmxGet(h_edi, 0, 2, QString(), ik, pk, un) == 0) {
            unita.push_back(un);
            chiavi_unita << pk;
        }
    }
    // The instalments and individual credits take a remainder by the number of units, which must
    // not be zero.
    if (unita.empty()) return false;
    std::vector<RataScritta> rate;
    for (int r = 0; ok && int(rate.size()) < o.rate_incassi; ++r) {
        // One round (giro) visits every unit once. Odd rounds go to the tenant, or again to the
        // owner where there is none, and two rounds share a month. With 10 units, r = 25 gives
        // unit index 5 in round 2: the owner, in month 1 + 2 / 2 % 12 = 2. After 24 rounds the
        // months start again from January.
        const std::size_t i = std::size_t(r) % unita.size();
        const int giro = r / int(unita.size());
        const bool inquilino = giro % 2 == 1 && !unita[i].inquilino.isEmpty();
        Scadenza s;
        s.unita = chiavi_unita[qsizetype(i)];
        s.persona = inquilino ? unita[i].inquilino : unita[i].proprietario;
        s.ruolo = inquilino ? RUOLO_INQUILINO : RUOLO_PROPRIETARIO;
        s.data = "2024" + cifre_incassi(1 + giro / 2 % 12, 2) + "01";
        s.persona_data = s.persona + s.data;
        s.unita_data = s.unita + s.data;
        s.data_riferimento = s.data;
        s.descrizione = "RATA " + QString::number(1 + giro / 2 % 12);
        s.tipo = TIPO_RATA_PREVENTIVO;
        // Amounts run from 80 to 140 in steps of 5.
        s.dare = 80 + r % 13 * 5;
        s.saldata = r < o.incassi_giornale ? 1 : 0;
        // The counter holds the last number used, so it is raised before the key is made: from 41
        // the next key is "00000042".
        const QString k = cifre_incassi(++sd, 8);
        ok = ok && VmxPut(h_sd, k, s, 0) == 0;
        rate.push_back({k, s.persona, s.unita, s.ruolo, s.dare});
    }

    // The journal over the year: receipts paying the instalments in order
    // (every tenth an advance), credits of both kinds, expenses in between.
    int mc = valore("mc");
    const QDate inizio(2024, 1, 1);
    const int n = o.movimenti_incassi;
    // Capped at the instalments written, so that the index into them below stays in range.
    const int incassi = std::min(o.incassi_giornale, int(rate.size()));
    int pagate = 0, accreditati = 0;
    for (int i = 0; ok && i < n; ++i) {
        Movimento m;
        m.data = inizio.addDays(qint64(i) * 366 / n).toString("yyyyMMdd");
        m.descrizione = "MOVIMENTO " + cifre_incassi(i + 1, 6);
        // Receipts and credits spread evenly among the expenses.
        const bool incasso = pagate < incassi && qint64(pagate) * n <= qint64(i) * incassi;
        // Each kind is due when its share done is not ahead of the share of lines gone by,
        // compared by products to avoid fractions. With 10 lines and 4 receipts, the receipts fall
        // at i = 0, 3, 5 and 8. A receipt wins when both are due; the credit stays due and takes
        // the next line free of receipts.
        const bool accredito = !incasso && accreditati < o.accrediti_giornale &&
                               qint64(accreditati) * n <= qint64(i) * o.accrediti_giornale;
        if (incasso) {
            const RataScritta& r = rate[std::size_t(pagate++)];
            // The count has already been raised here, so the 10th, 20th and so on are advances,
            // for half the instalment.
            const bool acconto = pagate % 10 == 0;
            Scadenza p;
            p.data = m.data;
            p.persona = r.persona;
            p.persona_data = r.persona + m.data;
            p.unita = r.unita;
            p.unita_data = r.unita + m.data;
            p.descrizione = acconto ? "ACCONTO" : "RATA";
            p.tipo = TIPO_PAGAMENTO;
            p.ruolo = r.ruolo;
            p.avere = acconto ? r.importo / 2 : r.importo;
            p.data_pagamento = m.data;
            p.saldata = 1;
            // Two links are kept: the payment points to the instalment it pays, and the journal
            // line below points to the payment, not to the instalment.
            p.riferimento = r.chiave;
            p.acconto = acconto ? 1 : 0;
            const QString k = cifre_incassi(++sd, 8);
            ok = ok && VmxPut(h_sd, k, p, 0) == 0;
            m.tipo = acconto ? MOV_INCASSO_ACCONTO : MOV_INCASSO;
            m.persona = r.persona;
            m.unita = r.unita;
            m.lato = r.ruolo;
            m.dare = p.avere;
            m.scadenza = k;
            m.descrizione = "Incasso " + r.persona;
        } else if (accredito) {
            // Credits alternate, starting with one to distribute. The count is raised before it
            // picks item, amount and unit: the first credit takes "ACCREDITO 02" for 11, the
            // second "ACCREDITO INDIVIDUALE 23" for 12.
            const bool individuale = accreditati++ % 2 == 1;
            m.tipo = individuale ? MOV_ACCREDITO_INDIVIDUALE : MOV_ACCREDITO_DA_RIPARTIRE;
            m.voce = individuale ? individuali[accreditati % individuali.size()]
                                 : accrediti[accreditati % accrediti.size()];
            m.dare = 10 + accreditati % 50;
            if (individuale) {
                const std::size_t u = std::size_t(accreditati) % unita.size();
                m.unita = chiavi_unita[qsizetype(u)];
                // The tenant gets the credit where the unit has one, and the role must follow the
                // same choice.
                m.persona = unita[u].inquilino.isEmpty() ? unita[u].proprietario : unita[u].inquilino;
                m.lato = unita[u].inquilino.isEmpty() ? RUOLO_PROPRIETARIO : RUOLO_INQUILINO;
            }
        } else {
            // Expenses fill the lines left over, with the amount in "avere", whereas receipts and
            // credits use "dare".
            m.tipo = MOV_SPESA_DA_RIPARTIRE;
            m.voce = spese[i % spese.size()];
            m.avere = 50 + i % 400;
            m.pagato = 1;
        }
        // Receipts have no item, so for them this is the date alone.
        m.voce_data = m.voce + m.data;
        ok = ok && VmxPut(h_mc, cifre_incassi(++mc, 8), m, 0) == 0;
    }
    return ok && VmxPut(h_pr, "sd", Progressivo{sd, ""}, 0) == 0 && VmxPut(h_pr, "mc", Progressivo{mc, ""}, 0) == 0;
}
