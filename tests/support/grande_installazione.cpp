#include "grande_installazione.h"

#include "archivi.h"
#include "azione.h"
#include "contesto.h"
#include "grande_installazione_fornitori.h"
#include "registro_condomini.h"
#include "utente.h"

#include <QDate>
#include <tuple>

namespace {

QString cifre(int n, int larghezza) {
    return QStringLiteral("%1").arg(n, larghezza, 10, QChar('0'));
}

// ------------------------------------------------------------ steps

bool tabelle(const Condominio&, const OpzioniGrandeInstallazione& o) {
    for (int t = 1; t <= o.tabelle; ++t) {
        Tabella tab;
        tab.descrizione = "TABELLA " + cifre(t, 3);
        tab.tipo = std::int16_t(1 + t % 3);
        if (VmxPut(h_tab, cifre(t, 3), tab, 0) != 0) return false;
    }
    // The table counter, as the registrations would leave it.
    Condominio c = rec_condo;
    c.ultima_tabella = std::int16_t(o.tabelle);
    return VmxPut(h_condo, codice_condominio, c, 0) == 0;
}

bool persone_e_unita(const Condominio& c, const OpzioniGrandeInstallazione& o) {
    static const char* cognomi[] = {"ROSSI",  "BIANCHI", "VERDI", "ESPOSITO", "ROMANO", "COLOMBO", "RICCI",
                                    "MARINO", "GRECO",   "BRUNO", "GALLO",    "CONTI",  "DE LUCA", "MANCINI"};
    // Codes follow the counter "conto" of a new condominium (50).
    int persona = 50;
    bool ok = true;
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
            un.scala = QString(QChar('A' + (u / 40) % 4));
            un.piano = QString::number((u / 4) % 10);
            un.interno = QString::number(u);
            un.proprietario = nuova_persona();
            if (o.persone_ogni_unita > 1 && u % o.inquilino_ogni == 0) un.inquilino = nuova_persona();
            un.persone = u % 5;
            for (int t = 1; t <= o.tabelle; ++t)
                un.valori_tabelle[t] = (u * 7 + t) % 100 / 10.0;
            un.chiave_ordinamento =
                un.edificio + un.scala.leftJustified(5) + un.piano.leftJustified(5) + un.interno;
            ok = ok && VmxPut(h_edi, un.edificio + cifre(u, 3), un, 0) == 0;
        }
    return ok && VmxPut(h_pr, "conto", Progressivo{persona, ""}, 0) == 0;
}

// The cash book, the accounts and the funds, each balance the net of its
// movements, the movements spread over the year 2024.
bool tesoreria(const Condominio&, const OpzioniGrandeInstallazione& o) {
    if (o.movimenti_cassa + o.conti + o.fondi == 0) return true;
    auto data = [](int i, int n) { return QDate(2024, 1, 1).addDays(i * 365 / std::max(1, n)).toString("yyyyMMdd"); };
    // Receipts two times in three, of varied amounts.
    auto importi = [](int i) {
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
            std::tie(m.dare, m.avere) = importi(i + c);
            cc.saldo += m.dare - m.avere;
            ok = ok && VmxPut(h_mcc, cifre(++numero, 8), m, 0) == 0;
        }
        ok = ok && VmxPut(h_cc, codice, cc, 0) == 0;
    }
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

using Passo = bool (*)(const Condominio&, const OpzioniGrandeInstallazione&);
// In order: a step may use the records of the steps before it.
const Passo passi[] = {&tabelle, &persone_e_unita, &tesoreria, &fornitori_grande_installazione};

// Every file of the current condominium and of its year, in the shared handles.
void apri_file_condominio() {
    for (auto apri : {&apri_ges, &apri_ted, &apri_edi, &apri_tab, &apri_spe, &apri_pp, &apri_ff, &apri_bp,
                      &apri_bs, &apri_mc, &apri_sd, &apri_sf, &apri_mra, &apri_cc, &apri_mcc, &apri_cas,
                      &apri_mca, &apri_fon, &apri_mfo})
        apri();
    VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi);
}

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
    bool ok = stato_archivi == 0;
    if (ok) {
        AzioneAtomica azione;
        for (Passo passo : passi)
            ok = ok && passo(rec_condo, o);
        ok = azione.concludi() && ok;
    }
    chiudi_file_condominio();
    return ok;
}

} // namespace

QString codice_supercondominio(const OpzioniGrandeInstallazione& o) {
    return cifre(o.condomini + 1, 3);
}

bool genera_grande_installazione(const OpzioniGrandeInstallazione& o) {
    // Nothing is asked of anybody: a message shown is a failure.
    Utente* prima = &utente();
    UtenteScriptato silenzioso;
    imposta_utente(&silenzioso);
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
        Gestione g;
        g.descrizione = "GESTIONE 2024";
        g.data_inizio = "20240101";
        g.data_fine = "20241231";
        // Four instalments: a year is created only with its instalment plan.
        g.numero_rate = 4;
        for (const auto& [n, data] : {std::pair{1, "31/01/2024"}, std::pair{2, "30/04/2024"},
                                      std::pair{3, "31/07/2024"}, std::pair{4, "31/10/2024"}})
            g.date_rate[std::size_t(n)] = data;
        QString codice;
        if (crea_condominio(c, g, &codice) != EsitoCreazione::Creato || codice != cifre(n, 3)) return false;
        if (!genera_condominio(codice, o)) return false;
    }
    return silenzioso.messaggi.empty();
}

bool scegli_condominio(const QString& codice) {
    if (!h_condo) apri_condo();
    QString ik, pk;
    if (VmxGet(h_condo, 0, 1, codice, ik, pk, rec_condo) != 0 || pk != codice) return false;
    codice_condominio = codice;
    codice_gestione = "01";
    inizio_gestione = "20240101";
    fine_gestione = "20241231";
    return true;
}
