#include "grande_installazione.h"

#include "archivi.h"
#include "azione.h"
#include "contesto.h"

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
