#include "grande_installazione.h"

#include "archivi.h"
#include "azione.h"
#include "contesto.h"

#include <QDate>
#include <tuple>

namespace {

QString cifre(int n, int larghezza) {
    return QStringLiteral("%1").arg(n, larghezza, 10, QChar('0'));
}

bool genera_condominio(const QString& codice, const Condominio& c, const OpzioniGrandeInstallazione& o) {
    codice_condominio = codice;
    codice_gestione = "01";
    for (auto crea : {+[] { return crea_archivio<Unita>(nome_file_gestione("edi")); },
                      +[] { return crea_archivio<Persona>(nome_file_gestione("pp")); },
                      +[] { return crea_archivio<Scadenza>(nome_file_gestione("sd")); },
                      +[] { return crea_archivio<Tabella>(nome_file_condominio("tab")); }})
        if (crea() != 0) return false;
    apri_edi();
    apri_pp();
    apri_tab();
    bool ok = true;
    {
        AzioneAtomica azione;
        int persona = 0;
        static const char* cognomi[] = {"ROSSI",   "BIANCHI", "VERDI",   "ESPOSITO", "ROMANO",
                                        "COLOMBO", "RICCI",   "MARINO",  "GRECO",    "BRUNO",
                                        "GALLO",   "CONTI",   "DE LUCA", "MANCINI"};
        auto nuova_persona = [&]() {
            Persona p;
            ++persona;
            p.nominativo = QString::fromLatin1(cognomi[persona % 14]) + " " + cifre(persona, 5);
            p.telefono = "051" + cifre(persona, 6);
            const QString k = cifre(persona, 5);
            VmxPut(h_pp, k, p, 0);
            return k;
        };
        for (int t = 1; t <= o.tabelle; ++t) {
            Tabella tab;
            tab.descrizione = "TABELLA " + cifre(t, 3);
            tab.tipo = std::int16_t(1 + t % 3);
            VmxPut(h_tab, cifre(t, 3), tab, 0);
        }
        for (int b = 1; b <= c.numero_edifici; ++b)
            for (int u = 1; u <= c.unita_per_edificio[b]; ++u) {
                Unita un;
                un.edificio = cifre(b, 2);
                un.descrizione = u % 10 == 0 ? "BOX" : "APPARTAMENTO";
                un.scala = QString(QChar('A' + (u / 40) % 4));
                un.piano = QString::number((u / 4) % 10);
                un.interno = QString::number(u);
                un.proprietario = nuova_persona();
                if (o.persone_ogni_unita > 1 && u % 2 == 0) un.inquilino = nuova_persona();
                un.persone = u % 5;
                for (int t = 1; t <= o.tabelle; ++t)
                    un.valori_tabelle[t] = (u * 7 + t) % 100 / 10.0;
                un.chiave_ordinamento =
                    un.edificio + un.scala.leftJustified(5) + un.piano.leftJustified(5) + un.interno;
                VmxPut(h_edi, un.edificio + cifre(u, 3), un, 0);
            }
        ok = azione.concludi();
    }
    chiudi_tab();
    chiudi_pp();
    chiudi_edi();
    return ok;
}

// The cash book, accounts and funds of condominium "001", management "01", with
// balances equal to the net of their movements, spread over the year 2024.
bool genera_tesoreria(const OpzioniGrandeInstallazione& o) {
    codice_condominio = "001";
    codice_gestione = "01";
    for (auto crea : {+[] { return crea_archivio<Progressivo>(nome_file_gestione("pr")); },
                      +[] { return crea_archivio<Cassa>(nome_file_gestione("cas")); },
                      +[] { return crea_archivio<MovimentoCassa>(nome_file_gestione("mca")); },
                      +[] { return crea_archivio<ContoCorrente>(nome_file_gestione("cc")); },
                      +[] { return crea_archivio<MovimentoConto>(nome_file_gestione("mcc")); },
                      +[] { return crea_archivio<Fondo>(nome_file_gestione("fon")); },
                      +[] { return crea_archivio<MovimentoFondo>(nome_file_gestione("mfo")); }})
        if (crea() != 0) return false;
    vmx::Handle pr = 0;
    VmxOpen(nome_file_gestione("pr"), 0, 3, pr, password_archivi);
    apri_cas();
    apri_mca();
    apri_cc();
    apri_mcc();
    apri_fon();
    apri_mfo();
    auto data = [](int i, int n) { return QDate(2024, 1, 1).addDays(i * 365 / std::max(1, n)).toString("yyyyMMdd"); };
    // Receipts two times in three, of varied amounts.
    auto importi = [](int i) { return std::pair<double, double>{i % 3 ? (i % 97) * 10.5 + 1 : 0, i % 3 ? 0 : (i % 89) * 12.25 + 1}; };
    bool ok = true;
    {
        AzioneAtomica azione;
        Cassa cassa{0, 5000, 0};
        for (int i = 0; i < o.movimenti_cassa; ++i) {
            MovimentoCassa m;
            m.data = data(i, o.movimenti_cassa);
            m.descrizione = (i % 3 ? "INCASSO RATA UNITA " : "PAGAMENTO FATTURA N. ") + QString::number(i);
            std::tie(m.dare, m.avere) = importi(i);
            cassa.saldo += m.dare - m.avere;
            VmxPut(h_mca, cifre(i + 1, 8), m, 0);
        }
        VmxPut(h_cas, "1", cassa, 0);
        int numero = 0;
        for (int c = 1; c <= o.conti; ++c) {
            ContoCorrente conto;
            conto.descrizione = "BANCA " + cifre(c, 2);
            conto.saldo_precedente = c * 1000;
            const QString codice = cifre(50 + c, 5);
            for (int i = 0; i < o.movimenti_per_conto; ++i) {
                MovimentoConto m;
                m.conto = codice;
                m.data = data(i, o.movimenti_per_conto);
                m.conto_data = codice + m.data;
                m.descrizione = "MOVIMENTO " + QString::number(i);
                std::tie(m.dare, m.avere) = importi(i + c);
                conto.saldo += m.dare - m.avere;
                VmxPut(h_mcc, cifre(++numero, 8), m, 0);
            }
            VmxPut(h_cc, codice, conto, 0);
        }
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
                VmxPut(h_mfo, cifre(++numero, 8), m, 0);
            }
            VmxPut(h_fon, fondo.nome, fondo, 0);
        }
        const std::pair<const char*, int> contatori[] = {
            {"conto", 50 + o.conti}, {"mca", o.movimenti_cassa}, {"mcc", o.conti * o.movimenti_per_conto},
            {"mfo", o.fondi * o.movimenti_per_fondo}, {"mc", 0}, {"sd", 0}, {"sf", 0}, {"mra", 0}, {"bp", 0}};
        for (const auto& [nome, valore] : contatori)
            VmxPut(pr, nome, Progressivo{valore, {}}, 0);
        ok = azione.concludi();
    }
    chiudi_mfo();
    chiudi_fon();
    chiudi_mcc();
    chiudi_cc();
    chiudi_mca();
    chiudi_cas();
    VmxClose(pr);
    return ok;
}

} // namespace

QString codice_supercondominio(const OpzioniGrandeInstallazione& o) {
    return cifre(o.condomini + 1, 3);
}

bool genera_grande_installazione(const OpzioniGrandeInstallazione& o) {
    std::vector<std::pair<QString, Condominio>> condomini;
    for (int n = 1; n <= o.condomini + 1; ++n) {
        Condominio c;
        const bool super = n == o.condomini + 1;
        c.descrizione = (super ? "SUPERCONDOMINIO " : "CONDOMINIO ") + cifre(n, 3);
        c.indirizzo = "VIA ROMA " + QString::number(n);
        c.citta = "BOLOGNA";
        c.usato = 1;
        c.attivo = 1;
        c.supercondominio = super ? 1 : 0;
        c.numero_edifici = std::int16_t(super ? o.edifici_super : 1);
        for (int b = 1; b <= c.numero_edifici; ++b) {
            c.nomi_edifici[b] = "EDIFICIO " + cifre(b, 2);
            c.unita_per_edificio[b] = std::int16_t(super ? o.unita_per_edificio : o.unita);
        }
        condomini.push_back({cifre(n, 3), c});
    }
    apri_condo();
    {
        AzioneAtomica azione;
        for (const auto& [codice, c] : condomini)
            VmxPut(h_condo, codice, c, 0);
        if (!azione.concludi()) return false;
    }
    for (const auto& [codice, c] : condomini)
        if (!genera_condominio(codice, c, o)) return false;
    if (o.movimenti_cassa + o.conti + o.fondi > 0 && !genera_tesoreria(o)) return false;
    return true;
}

bool scegli_condominio(const QString& codice) {
    if (!h_condo) apri_condo();
    QString ik, pk;
    if (VmxGet(h_condo, 0, 1, codice, ik, pk, rec_condo) != 0) return false;
    codice_condominio = codice;
    codice_gestione = "01";
    inizio_gestione = "20240101";
    fine_gestione = "20241231";
    return true;
}
