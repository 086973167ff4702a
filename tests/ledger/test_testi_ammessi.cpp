// Every procedure that stores a text the user typed refuses one holding a
// control character (a line break, a NUL, an escape, a C1 code, a line
// separator) with one message, the data folder left byte for byte; a note of
// several lines keeps its line breaks.

#include <functional>

#include "agenda.h"
#include "archivi.h"
#include "controlli_ingresso.h"
#include "fornitori.h"
#include "fornitori_prova.h"
#include "gestioni.h"
#include "moduli.h"
#include "parametri.h"
#include "persone.h"
#include "registro_condomini.h"
#include "scadenzario_prova.h"
#include "scadenze_fornitori.h"
#include "scadenze_manuali.h"
#include "sollecito.h"
#include "spese.h"
#include "tabelle.h"
#include "unita.h"
#include "voci.h"

// All the cases run in one scene against one snapshot of the data folder. A case that stored
// something would therefore fail its own comparison and that of the cases after it, so the first
// failure reported is the one to look at.
TEST(TestiAmmessi, OgniTestoConUnCarattereDiControlloERifiutato) {
    ScadenzarioProva cond;
    UtenteDiProva& u = cond.utente;
    const QString fornitore = registra_fornitore_prova("Idraulica Srl");
    // Appended through a QString, the NUL counts as a character: "02", NUL and "123" make six.
    // Written inside a C string literal it would end the text at that point.
    const QChar nul(0);
    // A record already stored is the starting point, so only the one field changed in a copy can
    // be the reason for a refusal.
    const Persona rossi = record_di<Persona>(nome_file_gestione("pp"), cond.rossi);
    struct Caso {
        const char* nome;
        // Each procedure reports in its own way: an enum, a bool, a flag in a struct, a string or
        // a vmx code. The lambda reduces that to one bool, which lets the loop treat them alike.
        std::function<bool()> registra; // true when it stored
    } casi[] = {
        {"person named on two lines",
         [] { return registra_persona(dati_persona_prova("ROSSI\nLUCA")) == EsitoPersona::Fatto; }},
        {"person's telephone with a NUL",
         [&] {
             Persona p = rossi;
             p.telefono = "02" + QString(nul) + "123";
             return varia_persona(rossi.nominativo, p) == EsitoPersona::Fatto;
         }},
        {"unit's flat with a tab",
         [] {
             // The rows come from the file and only the first one's flat is altered, so the list
             // must hold at least one row.
             std::vector<RigaUnita> righe = carica_unita_edificio("01", 3);
             righe[0].interno = "1\t";
             return registra_unita_edificio("01", righe).registrato;
         }},
        {"supplier's town with an escape",
         [] {
             Fornitore f;
             f.nominativo = "Elettricista";
             f.citta = "Milano\x1b";
             return registra_fornitore(f) == EsitoFornitore::Fatto;
         }},
        {"item on two lines",
         [] {
             VoceSpesa v = record_di<VoceSpesa>(nome_file_condominio("spe"), "Pulizia");
             v.descrizione = "Pulizia\nscale";
             return registra_voce(v) == EsitoVoce::Registrata;
         }},
        {"table with a carriage return",
         [] {
             // An empty list or text coming back means that nothing was stored, hence the
             // negation.
             return !registra_tabella({"Scale\r", 1}).isEmpty();
         }},
        {"condominium's address on two lines",
         [] {
             // The change is made on a copy, so the working record rec_condo keeps its address for
             // the cases that follow.
             Condominio c = rec_condo;
             c.indirizzo = "Via\nRoma";
             return salva_condominio(c) == EsitoSalvataggio::Salvato;
         }},
        {"management described with DEL",
         [] {
             Gestione g = record_di<Gestione>(nome_file_gestione("ges"), "1");
             g.descrizione = "Gestione\x7f";
             return salva_gestione(g) == EsitoSalvataggio::Salvato;
         }},
        {"manual due with a vertical tab",
         [&] {
             DatiScadenzaManuale d;
             d.data = "15/03/2024";
             d.descrizione = "Rimborso\vspese";
             d.unita = "01001";
             d.persona = cond.rossi;
             d.importo = 25;
             return registra_scadenza_manuale(d) == EsitoScadenzaManuale::Registrata;
         }},
        {"expense with a C1 code",
         [] {
             Spesa s;
             s.data = "15/03/2024";
             s.voce = "Pulizia";
             // The code is built as a QChar because a lone byte 0x85 in a literal is not valid
             // UTF-8 and would not reach the procedure as U+0085.
             s.descrizione = "Pulizia" + QString(QChar(0x85));
             s.importo = Valuta::intero(10);
             return registra_spesa(s).registrata;
         }},
        {"supplier's due with a line separator",
         [&] {
             return registra_scadenza_fornitore(
                        fornitore, {"10/01/2024", "Fattura" + QString(QChar::LineSeparator) + "12", 100}) ==
                    EsitoScadenza::Fatto;
         }},
        {"agenda note with a NUL",
         [&] {
             NotaAgenda n;
             n.testo = "Chiamare" + QString(nul);
             return scrivi_nota(45000, "amministratore", n) == vmx::VMX_OK;
         }},
        {"template named on two lines", [] { return registra_modulo("Ricevuta\nbis", Modulo{}); }},
        {"parameters' prefix on two lines",
         [] {
             // scrivi_parametri takes no argument, so the text travels in rec_param_w. It is first
             // filled from rec_param, which leaves the prefix as the only difference.
             rec_param_w = rec_param;
             rec_param_w.prefisso = "0\n2";
             return scrivi_parametri();
         }},
    };
    // Taken after the supplier has been registered and before the first case, so the scene's own
    // writes are on both sides of the comparison.
    const auto cartella = contenuto_cartella(cartella_dati);
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        u.messaggi.clear();
        EXPECT_FALSE(caso.registra());
        // This must stop the test when no message was shown, since front() on an empty container
        // is undefined.
        ASSERT_FALSE(u.messaggi.empty());
        EXPECT_EQ(u.messaggi.front().testo, TESTO_NON_VALIDO);
        EXPECT_EQ(u.messaggi.size(), 1u) << u.testi().join('|').toStdString();
        EXPECT_TRUE(contenuto_cartella(cartella_dati) == cartella) << "something was written";
    }
    // The reminder's twelve lines: one with a form feed keeps the stored text.
    const auto testo_prima = rec_param.testo_sollecito;
    std::array<QString, 12> righe;
    righe.fill("Gentile condomino");
    righe[3] = "pagare\f";
    // The result is judged from the message, the record in memory and the folder: one bad line out
    // of twelve must hold back the other eleven too.
    u.messaggi.clear();
    salva_testo_sollecito(righe);
    EXPECT_EQ(u.testi(), QStringList{TESTO_NON_VALIDO});
    EXPECT_EQ(rec_param.testo_sollecito, testo_prima);
    EXPECT_TRUE(contenuto_cartella(cartella_dati) == cartella) << "something was written";

    // A note of several lines is a text like any other.
    Persona p = rossi;
    // The same characters are refused above in a name, a flat or a table; here they belong to the
    // text.
    p.note = "prima riga\r\nseconda\triga";
    u.messaggi.clear();
    EXPECT_EQ(varia_persona(rossi.nominativo, p), EsitoPersona::Fatto);
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    // Compared with the record read again from the file, so a line break turned into another kind
    // would show.
    EXPECT_EQ(record_di<Persona>(nome_file_gestione("pp"), cond.rossi).note, p.note);
}
