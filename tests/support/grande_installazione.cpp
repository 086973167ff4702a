/*
 * Writes a large set of condominiums straight into the archives, the supercondominium last. Each
 * is created through the program's own procedure, then selected and filled by a fixed list of
 * steps inside one atomic action, and its later years are opened afterwards. The steps share the
 * open file handles, the current condominium's record and the counters kept in h_pr; "conto" above
 * all is read, advanced and written back by one step after another. The values in the steps here
 * come from loop indexes, so the same options give the same records.
 */
#include "grande_installazione.h"

#include "archivi.h"
#include "condominio_prova.h"
#include "gestioni.h"
#include "azione.h"
#include "contesto.h"
#include "creazione_condominio.h"
#include "grande_installazione_bilanci_fornitori.h"
#include "grande_installazione_contatori.h"
#include "grande_installazione_fornitori.h"
#include "grande_installazione_consuntivo.h"
#include "grande_installazione_incassi.h"
#include "grande_installazione_straordinari.h"
#include "registro_condomini.h"
#include "utente.h"

#include <QDate>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Padding makes keys sort as text in numeric order, as long as the number fits: cifre(7, 3) is
// "007", but cifre(1000, 3) is "1000", since nothing is cut.
QString cifre(int n, int larghezza) {
    return QStringLiteral("%1").arg(n, larghezza, 10, QChar('0'));
}

// ------------------------------------------------------------ steps

bool tabelle(const Condominio&, const OpzioniGrandeInstallazione& o) {
    for (int t = 1; t <= o.tabelle; ++t) {
        Tabella tab;
        tab.descrizione = "TABELLA " + cifre(t, 3);
        // The types cycle through 1 to 3: table 1 gets 2, table 2 gets 3, table 3 gets 1.
        tab.tipo = std::int16_t(1 + t % 3);
        if (VmxPut(h_tab, cifre(t, 3), tab, 0) != 0) return false;
    }
    // The table counter, as the registrations would leave it.
    Condominio c = rec_condo;
    // The counter is set on a copy of the record, so this step leaves rec_condo itself as it was
    // read.
    c.ultima_tabella = std::int16_t(o.tabelle);
    return VmxPut(h_condo, codice_condominio, c, 0) == 0;
}

bool persone_e_unita(const Condominio& c, const OpzioniGrandeInstallazione& o) {
    const bool super = c.supercondominio == 1;
    static const char* cognomi[] = {"ROSSI",  "BIANCHI", "VERDI", "ESPOSITO", "ROMANO", "COLOMBO", "RICCI",
                                    "MARINO", "GRECO",   "BRUNO", "GALLO",    "CONTI",  "DE LUCA", "MANCINI"};
    // Codes follow the counter "conto" of a new condominium (50).
    int persona = 50;
    bool ok = true;
    // Takes the next number, writes the person and returns the key; the first is "00051", named
    // BRUNO since 51 % 14 is 9. The 14 must match the length of cognomi. After a failure ok stays
    // false and nothing more is written, though keys are still handed out.
    auto nuova_persona = [&]() {
        Persona p;
        ++persona;
        p.nominativo = QString::fromLatin1(cognomi[persona % 14]) + " " + cifre(persona, 5);
        p.telefono = "051" + cifre(persona, 6);
        const QString k = cifre(persona, 5);
        ok = ok && VmxPut(h_pp, k, p, 0) == 0;
        return k;
    };
    for (int b = 1; b <= c.numero_edifici; ++b)
        for (int u = 1; u <= c.unita_per_edificio[b]; ++u) {
            Unita un;
            un.edificio = cifre(b, 2);
            un.descrizione = u % 10 == 0 ? "BOX" : "APPARTAMENTO";
            // Staircases change every 40 units and start again after D: units 1 to 39 are on A, 40
            // to 79 on B, 160 on A again.
            un.scala = QString(QChar('A' + (u / 40) % 4));
            un.piano = QString::number((u / 4) % 10);
            un.interno = QString::number(u);
            un.proprietario = nuova_persona();
            // inquilino_ogni is used as a divisor only when more than one person per unit is asked
            // for, and must not be zero then.
            if (o.persone_ogni_unita > 1 && u % o.inquilino_ogni == 0) un.inquilino = nuova_persona();
            // Co-owners are numbered from 1 and stop at 50, whatever the option says.
            for (int k = 1; k <= o.comproprietari && k <= 50; ++k)
                un.comproprietari[k] = nuova_persona();
            un.persone = u % 5;
            // The remainder is taken on integers before the division, giving 0 to 9.9 in tenths:
            // unit 3 in table 2 gets 23 / 10.0 = 2.3.
            for (int t = 1; t <= o.tabelle; ++t)
                un.valori_tabelle[t] = (u * 7 + t) % 100 / 10.0;
            // Staircase and floor are padded to five characters so that the parts after them line
            // up when keys are compared as text.
            un.chiave_ordinamento =
                un.edificio + un.scala.leftJustified(5) + un.piano.leftJustified(5) + un.interno;
            // The key is building and unit number, "01003" for the third unit of the first
            // building; preventivo builds the same key to find units again.
            ok = ok && VmxPut(h_edi, un.edificio + cifre(u, 3), un, 0) == 0;
        }
    // These persons belong to no unit; they only lengthen the list of persons of the
    // supercondominium.
    for (int i = 0; super && i < o.persone_extra_super; ++i)
        nuova_persona();
    // Later steps number new persons, accounts and suppliers from this value, so it must hold the
    // last code used.
    return ok && VmxPut(h_pr, "conto", Progressivo{persona, ""}, 0) == 0;
}

// The cash book, the accounts and the funds, each balance the net of its
// movements, the movements spread over the year 2024.
bool tesoreria(const Condominio&, const OpzioniGrandeInstallazione& o) {
    if (o.movimenti_cassa + o.conti + o.fondi == 0) return true;
    // i stays below n, so the offset is at most 364 days: movement 6 of 12 falls 182 days on, on
    // 20240701. The max keeps the divisor from being zero.
    auto data = [](int i, int n) { return QDate(2024, 1, 1).addDays(i * 365 / std::max(1, n)).toString("yyyyMMdd"); };
    // Receipts two times in three, of varied amounts.
    auto importi = [](int i) {
        // The pair is dare, then avere: i = 4 gives 43 received, i = 3 gives 37.75 paid. The added
        // 1 keeps the amount from being zero.
        return i % 3 ? std::pair<double, double>{(i % 97) * 10.5 + 1, 0} : std::pair<double, double>{0, (i % 89) * 12.25 + 1};
    };
    bool ok = true;
    Cassa cassa{0, 5000, 0};
    for (int i = 0; i < o.movimenti_cassa; ++i) {
        MovimentoCassa m;
        m.data = data(i, o.movimenti_cassa);
        m.descrizione = (i % 3 ? "INCASSO RATA N. " : "PAGAMENTO FATTURA N. ") + QString::number(i);
        std::tie(m.dare, m.avere) = importi(i);
        cassa.saldo += m.dare - m.avere;
        ok = ok && VmxPut(h_mca, cifre(i + 1, 8), m, 0) == 0;
    }
    ok = ok && VmxPut(h_cas, "1", cassa, 0) == 0;
    // Account codes follow the persons' in the counter "conto".
    QString ci, cp;
    Progressivo conto;
    // preventivo runs earlier and may have advanced this counter for incoming owners, so it is
    // read again here rather than worked out from the number of units.
    ok = ok && VmxGet(h_pr, 0, 1, "conto", ci, cp, conto) == 0;
    int numero = 0;
    for (int c = 1; c <= o.conti; ++c) {
        ContoCorrente cc;
        cc.descrizione = "BANCA " + cifre(c, 2);
        cc.saldo_precedente = c * 1000;
        const QString codice = cifre(++conto.valore, 5);
        for (int i = 0; i < o.movimenti_per_conto; ++i) {
            MovimentoConto m;
            m.conto = codice;
            m.data = data(i, o.movimenti_per_conto);
            m.conto_data = codice + m.data;
            m.descrizione = "MOVIMENTO " + QString::number(i);
            // Adding the account number shifts the pattern, so that accounts differ: the first
            // movement is 11.5 received on account 1 and 37.75 paid on account 3.
            std::tie(m.dare, m.avere) = importi(i + c);
            cc.saldo += m.dare - m.avere;
            // Movement numbers run on across the accounts: with ten each, the second account
            // starts at 00000011.
            ok = ok && VmxPut(h_mcc, cifre(++numero, 8), m, 0) == 0;
        }
        ok = ok && VmxPut(h_cc, codice, cc, 0) == 0;
    }
    // Kept aside because numero starts again from zero for the funds, while the counter "mcc"
    // needs the accounts' total.
    const int movimenti_conto = numero;
    numero = 0;
    for (int f = 1; f <= o.fondi; ++f) {
        Fondo fondo;
        fondo.nome = "FONDO " + cifre(f, 2);
        fondo.saldo_precedente = f * 100;
        for (int i = 0; i < o.movimenti_per_fondo; ++i) {
            MovimentoFondo m;
            m.fondo = fondo.nome;
            m.data = data(i, o.movimenti_per_fondo);
            m.fondo_data = m.fondo + m.data;
            m.descrizione = "QUOTA " + QString::number(i);
            std::tie(m.dare, m.avere) = importi(i + f);
            fondo.saldo += m.dare - m.avere;
            ok = ok && VmxPut(h_mfo, cifre(++numero, 8), m, 0) == 0;
        }
        ok = ok && VmxPut(h_fon, fondo.nome, fondo, 0) == 0;
    }
    const std::pair<const char*, int> contatori[] = {
        {"conto", conto.valore}, {"mca", o.movimenti_cassa}, {"mcc", movimenti_conto}, {"mfo", numero}};
    for (const auto& [nome, valore] : contatori)
        ok = ok && VmxPut(h_pr, nome, Progressivo{valore, {}}, 0) == 0;
    return ok;
}

bool scadenze(const Condominio&, const OpzioniGrandeInstallazione& o) {
    if (!o.scadenzario) return true;
    int numero = 0;
    bool ok = true;
    // The record comes by value, so the combined keys filled in here do not reach the caller's
    // copy. The key returned is what a payment uses to point to its instalment.
    const auto scrivi = [&](Scadenza s) {
        s.persona_data = s.persona + s.data;
        s.unita_data = s.unita + s.data;
        if (s.tipo != TIPO_PAGAMENTO) s.data_riferimento = s.data;
        const QString k = cifre(++numero, 8);
        ok = ok && VmxPut(h_sd, k, s, 0) == 0;
        return k;
    };
    // The units just written, in key order.
    QString ik, pk;
    Unita un;
    int n = 0;
    // Testing ok first stops the walk as soon as a write has failed. Without the advances option
    // each unit yields 20 records: a balance, 8 instalments, 9 payments, a manual due and an
    // interest charge.
    while (ok && VmxGet(h_edi, 0, 2, QString(), ik, pk, un) == 0) {
        ++n;
        Scadenza base;
        base.unita = pk;
        base.persona = un.proprietario;
        base.ruolo = RUOLO_PROPRIETARIO;

        // Every tenth unit opens with a credit of 50, the others with a debt of 80.
        Scadenza saldo = base;
        saldo.data = "20240101";
        saldo.descrizione = "Saldo precedente gestione";
        saldo.tipo = TIPO_SALDO_PREC_PROPRIETARIO;
        (n % 10 == 0 ? saldo.avere : saldo.dare) = n % 10 == 0 ? 50 : 80;
        scrivi(saldo);

        const double importo = 100 + n % 7 * 10;
        const bool acconti = o.acconti_per_rata > 0;
        // The instalment number becomes the month of its date, hence the limit of 12; without the
        // advances option there are always 8.
        const int rate = acconti ? std::clamp(o.rate_scadenzario, 1, 12) : 8;
        for (int r = 1; r <= rate; ++r) {
            Scadenza rata = base;
            // From the fifth instalment on the tenant is charged, where the unit has one; the
            // earlier ones stay with the owner.
            if (r > 4 && !un.inquilino.isEmpty()) {
                rata.persona = un.inquilino;
                rata.ruolo = RUOLO_INQUILINO;
            }
            rata.data = "2024" + cifre(r, 2) + "28";
            rata.descrizione = "Rata " + QString::number(r);
            rata.tipo = TIPO_RATA_PREVENTIVO;
            rata.dare = importo;
            // This flag must agree with the payments written below: with advances only the last
            // instalment stays open, otherwise the seventh and eighth do.
            rata.saldata = acconti ? (r < rate ? 1 : 0) : (r <= 6 ? 1 : 0);
            const QString chiave = scrivi(rata);
            // Six in full, then two advances on the seventh and one on the eighth.
            std::vector<double> pagamenti = r <= 6   ? std::vector<double>{importo}
                                            : r == 7 ? std::vector<double>{30, 30}
                                                     : std::vector<double>{40};
            // The last instalment gets one advance fewer, so part of it remains due: with 3
            // advances on 120, the others get three payments of 40 and the last only two. With a
            // single advance the last gets no payment.
            if (acconti)
                pagamenti.assign(std::size_t(o.acconti_per_rata - (r == rate ? 1 : 0)), importo / o.acconti_per_rata);
            for (double p : pagamenti) {
                // Copying the instalment keeps its unit, person and role; the amount due and the
                // settled flag must then be cleared.
                Scadenza pag = rata;
                // A payment falls on the 5th of the following month, "20240205" for the first; the
                // twelfth has no following month within the year and takes its last day.
                pag.data = r < 12 ? "2024" + cifre(r + 1, 2) + "05" : QString("20241231");
                pag.descrizione = "Pagamento rata " + QString::number(r);
                pag.tipo = TIPO_PAGAMENTO;
                pag.dare = 0;
                pag.avere = p;
                pag.saldata = 0;
                pag.riferimento = chiave;
                pag.acconto = acconti ? (o.acconti_per_rata > 1 ? 1 : 0) : (r <= 6 ? 0 : 1);
                scrivi(pag);
            }
        }
        Scadenza manuale = base;
        manuale.data = "20240615";
        manuale.descrizione = "Spese legali";
        manuale.tipo = TIPO_SCADENZA_MANUALE;
        manuale.dare = 25.5;
        scrivi(manuale);
        Scadenza mora = base;
        mora.data = "20240910";
        mora.descrizione = "Interessi mora";
        mora.tipo = TIPO_ADDEBITO_INDIVIDUALE;
        mora.dare = 3.2;
        mora.interessi_mora = 1;
        scrivi(mora);
    }
    return ok && VmxPut(h_pr, "sd", Progressivo{numero, ""}, 0) == 0;
}

bool preventivo(const Condominio& c, const OpzioniGrandeInstallazione& o) {
    // Rows pick their table with a remainder by o.tabelle, which must not be zero. Leaving here
    // also skips the changes of owner below.
    if (o.righe_preventivo <= 0 || o.tabelle <= 0) return true;
    bool ok = true;
    const bool super = c.supercondominio != 0;
    for (int t = 1; t <= o.tabelle; ++t) {
        VoceSpesa v;
        v.descrizione = "VOCE " + cifre(t, 3);
        v.categoria = t % 2 ? "ORDINARIE" : "MANUTENZIONI";
        v.categoria_descrizione = v.categoria.leftJustified(30) + v.descrizione;
        // Every fourth item of a supercondominium concerns the whole of it. The rows below repeat
        // the t % 4 test to leave their building empty in the same cases, so the two must change
        // together.
        v.ambito = super && t % 4 == 0 ? AMBITO_SUPERCONDOMINIO : AMBITO_EDIFICIO;
        v.tabella = std::int16_t(t);
        v.tipo = VOCE_ORDINARIA;
        v.percentuale_proprietario = t % 3 ? 70 : 100;
        v.percentuale_inquilino = 100 - v.percentuale_proprietario;
        ok = ok && VmxPut(h_spe, v.descrizione, v, 0) == 0;
    }
    if (super)
        for (int b = 1; b <= c.numero_edifici; ++b) {
            RipartizioneEdificio r;
            // Each building's share lies between 10 and 49: building 1 in table 2 gets 10 + 9 =
            // 19.
            for (int t = 1; t <= o.tabelle; ++t)
                r.quote[std::size_t(t)] = 10 + (b * 7 + t) % 40;
            ok = ok && VmxPut(h_ted, cifre(b, 2), r, 0) == 0;
        }
    for (int i = 0; i < o.righe_preventivo; ++i) {
        const int t = 1 + i % o.tabelle;
        RigaPreventivo r;
        r.descrizione = "RIGA " + cifre(i + 1, 4);
        r.voce = "VOCE " + cifre(t, 3);
        // Row i = 200 gets 1000 + 7400 % 5000 + 0.5 = 3400.5.
        r.importo = 1000 + (i * 37) % 5000 + 0.5;
        if (super && t % 4 != 0) r.edificio = cifre(1 + i % c.numero_edifici, 2);
        ok = ok && VmxPut(h_bp, cifre(i, 5), r, 0) == 0;
    }
    QString ik, pk;
    // Must come before the loop below, whose step is subentri_ogni: with zero it would never end.
    if (o.subentri_ogni <= 0) return ok;
    // The incoming owners are new persons, numbered after the others.
    Progressivo conto;
    ok = ok && VmxGet(h_pr, 0, 1, "conto", ik, pk, conto) == 0;
    for (int b = 1; b <= c.numero_edifici; ++b)
        for (int u = o.subentri_ogni; u <= c.unita_per_edificio[b]; u += o.subentri_ogni) {
            const QString k = cifre(b, 2) + cifre(u, 3);
            Unita un;
            // The unit is read and written back whole, so its other fields survive. The outgoing
            // owner stays in proprietario, which scadenze charges later.
            if (VmxGet(h_edi, 0, 1, k, ik, pk, un) != 0) return false;
            Persona p;
            p.nominativo = "SUBENTRANTE " + cifre(++conto.valore, 5);
            ok = ok && VmxPut(h_pp, cifre(conto.valore, 5), p, 0) == 0;
            un.subentro_proprietario = 1;
            un.data_subentro_proprietario = "20240701";
            un.nuovo_proprietario = cifre(conto.valore, 5);
            ok = ok && VmxPut(h_edi, k, un, 0) == 0;
        }
    return ok && VmxPut(h_pr, "conto", conto, 0) == 0;
}

// The supercondominium's items, suppliers and journal (see movimenti_giornale).
bool giornale(const Condominio& c, const OpzioniGrandeInstallazione& o) {
    if (c.supercondominio != 1 || o.movimenti_giornale <= 0) return true;
    // Two of the items asked for are individual and the rest go by table: 12 gives SPESA 01 to 10
    // and SPESA INDIVIDUALE 11 and 12. With 2 or fewer asked for, there is one item per table, at
    // least one, plus the two.
    const int voci_tabellari = o.voci_giornale > 2 ? o.voci_giornale - 2 : std::max(1, o.tabelle);
    for (int v = 1; v <= voci_tabellari + 2; ++v) {
        VoceSpesa voce;
        const bool individuale = v > voci_tabellari;
        voce.descrizione = (individuale ? "SPESA INDIVIDUALE " : "SPESA ") + cifre(v, 2);
        voce.categoria = "Ordinarie";
        voce.categoria_descrizione = voce.categoria + voce.descrizione;
        voce.ambito = std::int16_t(v % 2 ? AMBITO_EDIFICIO : AMBITO_SUPERCONDOMINIO);
        voce.tabella = std::int16_t(individuale ? 0 : 1 + (v - 1) % std::max(1, o.tabelle));
        voce.tipo = individuale ? VOCE_INDIVIDUALE : VOCE_ORDINARIA;
        voce.percentuale_proprietario = individuale ? 50 : 100;
        voce.percentuale_inquilino = individuale ? 50 : 0;
        if (VmxPut(h_spe, voce.descrizione, voce, 0) != 0) return false;
    }
    // Supplier codes follow the persons' on the counter "conto".
    QString ik, pk;
    Progressivo conto;
    if (VmxGet(h_pr, 0, 1, "conto", ik, pk, conto) != 0) return false;
    std::vector<QString> fornitori;
    for (int f = 1; f <= o.fornitori; ++f) {
        Fornitore forn;
        forn.nominativo = "FORNITORE " + cifre(f, 3);
        fornitori.push_back(cifre(++conto.valore, 5));
        if (VmxPut(h_ff, fornitori.back(), forn, 0) != 0) return false;
    }
    if (VmxPut(h_pr, "conto", conto, 0) != 0) return false;
    const QDate inizio(2024, 1, 1);
    const int giorni = inizio.daysTo(QDate(2024, 12, 31)) + 1;
    for (int n = 1; n <= o.movimenti_giornale; ++n) {
        Movimento m;
        // The 366 days of 2024 are shared out evenly, the first movement on 1 January. The product
        // is taken in 64 bits because it could overflow an int with millions of movements.
        m.data = inizio.addDays(qint64(n - 1) * giorni / o.movimenti_giornale).toString("yyyyMMdd");
        // Of every ten movements one is a receipt, two are individual expenses and seven are
        // expenses to share out.
        switch (n % 10) {
        case 0:
            m.tipo = MOV_INCASSO;
            m.voce = "INCASSO";
            m.dare = 100 + n % 400;
            break;
        case 1:
        case 2:
            m.tipo = n % 10 == 1 ? MOV_SPESA_INDIVIDUALE : MOV_SPESA_INDIVIDUALE_COLLETTIVA;
            // The name must match an item written above; the first individual one is numbered just
            // after those by table.
            m.voce = "SPESA INDIVIDUALE " + cifre(voci_tabellari + 1, 2);
            m.avere = 10 + n % 90;
            break;
        default:
            m.tipo = MOV_SPESA_DA_RIPARTIRE;
            m.voce = "SPESA " + cifre(1 + n % voci_tabellari, 2);
            // Suppliers take turns: with three of them, movement 7 goes to index 1, the second.
            if (!fornitori.empty()) m.fornitore = fornitori[std::size_t(n) % fornitori.size()];
            m.avere = 50 + (n % 1000) / 4.0;
        }
        // Remainders 3 to 6 index altri from zero, and 7 to 9 stay shared expenses. The supplier
        // and both amounts are cleared first, since the switch has already filled them; a fund use
        // keeps its item and goes to avere, the other three to dare.
        if (o.tutti_i_tipi && n % 10 >= 3 && n % 10 <= 6) {
            // In place of some expenses: an advance, a credit by table, an individual credit, a fund use.
            static constexpr std::int16_t altri[] = {MOV_INCASSO_ACCONTO, MOV_ACCREDITO_DA_RIPARTIRE,
                                                     MOV_ACCREDITO_INDIVIDUALE, MOV_UTILIZZO_FONDO};
            m.tipo = altri[n % 10 - 3];
            m.fornitore.clear();
            m.dare = m.avere = 0;
            if (m.tipo != MOV_UTILIZZO_FONDO) m.voce = "ACCREDITO";
            (m.tipo == MOV_UTILIZZO_FONDO ? m.avere : m.dare) = 20 + n % 80;
        }
        // Built only now because the block above may have replaced the item.
        m.voce_data = m.voce + m.data;
        m.descrizione = "MOVIMENTO " + cifre(n, 6);
        m.pagato = 1;
        if (VmxPut(h_mc, cifre(n, 8), m, 0) != 0) return false;
    }
    return VmxPut(h_pr, "mc", Progressivo{o.movimenti_giornale, ""}, 0) == 0;
}

using Passo = bool (*)(const Condominio&, const OpzioniGrandeInstallazione&);
// In order: a step may use the records of the steps before it.
const Passo passi[] = {&tabelle,  &persone_e_unita, &preventivo, &tesoreria,
                       &giornale, &scadenze,        &fornitori_grande_installazione,
                       &straordinari_grande_installazione, &bilanci_fornitori_grande_installazione,
                       &contatori_grande_installazione,    &consuntivo_grande_installazione, &incassi_grande_installazione};

// Every file of the current condominium and of its year, in the shared handles.
void apri_file_condominio() {
    for (auto apri : {&apri_ges, &apri_ted, &apri_edi, &apri_tab, &apri_spe, &apri_pp, &apri_ff, &apri_bp,
                      &apri_bs, &apri_mc, &apri_sd, &apri_sf, &apri_mra, &apri_cc, &apri_mcc, &apri_cas,
                      &apri_mca, &apri_fon, &apri_mfo})
        apri();
    // This file holds the counters and is opened by name for the current year, so
    // codice_condominio and codice_gestione must already be set.
    VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi);
}

// The list mirrors the one in apri_file_condominio; a file added there must be added here too.
void chiudi_file_condominio() {
    for (auto chiudi : {&chiudi_ges, &chiudi_ted, &chiudi_edi, &chiudi_tab, &chiudi_spe, &chiudi_pp,
                        &chiudi_ff, &chiudi_bp, &chiudi_bs, &chiudi_mc, &chiudi_sd, &chiudi_sf, &chiudi_mra,
                        &chiudi_cc, &chiudi_mcc, &chiudi_cas, &chiudi_mca, &chiudi_fon, &chiudi_mfo})
        chiudi();
    VmxClose(h_pr);
}

bool genera_condominio(const QString& codice, const OpzioniGrandeInstallazione& o) {
    if (!scegli_condominio(codice)) return false;
    apri_file_condominio();
    // Checked once after all the opens; when it is not zero the steps are skipped, but the files
    // are still closed below.
    bool ok = stato_archivi == 0;
    if (ok) {
        AzioneAtomica azione;
        // After the first failure the remaining steps are not called, as they would build on
        // incomplete records.
        for (Passo passo : passi)
            ok = ok && passo(rec_condo, o);
        // concludi stands first so that it is called even when a step has failed; the other order
        // would skip it.
        ok = azione.concludi() && ok;
    }
    chiudi_file_condominio();
    // The later years, each from the one before; the context goes back to "01".
    for (int g = 2; ok && g <= o.gestioni; ++g) {
        const QString anno = QString::number(2023 + g);
        // apri_gestione_successiva works on the current year, so the previous one is made current:
        // for g = 2 that is "01", and the new year is 2025.
        codice_gestione = cifre(g - 1, 2);
        ok = apri_gestione_successiva("GESTIONE " + anno, anno + "0101", anno + "1231");
    }
    codice_gestione = "01";
    return ok;
}

} // namespace

QString codice_supercondominio(const OpzioniGrandeInstallazione& o) {
    // The supercondominium is created after all the others, so with 20 condominiums its code is
    // "021".
    return cifre(o.condomini + 1, 3);
}

bool genera_grande_installazione(const OpzioniGrandeInstallazione& o) {
    // Nothing is asked of anybody: a message shown is a failure.
    Utente* prima = &utente();
    UtenteScriptato silenzioso;
    imposta_utente(&silenzioso);
    // The destructor puts the former user back on every return, early ones included. Being
    // declared after silenzioso it is destroyed first, so the program is never left pointing to a
    // user that is gone.
    struct Ripristino {
        Utente* u;
        ~Ripristino() { imposta_utente(u); }
    } ripristino{prima};
    if (!h_condo) apri_condo();
    for (int n = 1; n <= o.condomini + 1; ++n) {
        const bool super = n == o.condomini + 1;
        Condominio c;
        c.descrizione = (super ? "SUPERCONDOMINIO " : "CONDOMINIO ") + cifre(n, 3);
        c.indirizzo = "VIA ROMA " + QString::number(n);
        c.citta = "BOLOGNA";
        if (super) {
            std::vector<std::pair<QString, int>> edifici;
            for (int b = 1; b <= o.edifici_super; ++b)
                edifici.push_back({"EDIFICIO " + cifre(b, 2), b == 1 && o.unita_primo_edificio
                                                                  ? o.unita_primo_edificio
                                                                  : o.unita_per_edificio});
            imposta_edifici_super(c, edifici);
        } else {
            imposta_edifici_semplice(c, o.unita);
            c.nomi_edifici[1] = "EDIFICIO 01";
        }
        // A year as the creation window takes it, with its instalment plan.
        Gestione g = dati_gestione_prova("GESTIONE 2024", 2024);
        if (o.rate > 0) {
            // Each instalment falls on the first of its own month, so there can be no more than
            // 12; date_rate is filled from index 1.
            g.numero_rate = std::int16_t(std::min(o.rate, 12));
            g.date_rate = {};
            for (int i = 1; i <= g.numero_rate; ++i)
                g.date_rate[std::size_t(i)] = "01/" + cifre(i, 2) + "/2024";
        }
        QString codice;
        // The code must equal the position in the loop, because codice_supercondominio relies on
        // it; archives that already hold condominiums would make this fail.
        if (crea_condominio(c, g, &codice) != EsitoCreazione::Creato || codice != cifre(n, 3)) return false;
        if (!genera_condominio(codice, o)) return false;
    }
    return silenzioso.messaggi.empty();
}

bool scegli_condominio(const QString& codice) {
    if (!h_condo) apri_condo();
    QString ik, pk;
    // The key found is compared with the one asked for, and the context changes only after a
    // match. rec_condo is filled by the read itself, so after a failure it should not be relied
    // on.
    if (VmxGet(h_condo, 0, 1, codice, ik, pk, rec_condo) != 0 || pk != codice) return false;
    codice_condominio = codice;
    codice_gestione = "01";
    inizio_gestione = "20240101";
    fine_gestione = "20241231";
    return true;
}
