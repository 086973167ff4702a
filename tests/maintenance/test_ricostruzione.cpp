/*
 * Tests the rebuilding of the archive indexes at three levels: ricostruisci_righe, which yields
 * the result rows, ricostruisci_indici, which adds the closing message, and the VALL2 window,
 * which lists the rows. Some tests use the program's own index library on real databases, damaged
 * or removed beforehand. Others install LibreriaScriptata through imposta_libreria_indici, so that
 * statuses and texts can be chosen and the sequence of calls read back. The recurring number is
 * 23, one row for each file of tabella_ricostruzione; a file with both a bad status and a bad text
 * can add a second row.
 */
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <map>

#include "VALL2.h"
#include "archivi.h"
#include "contesto.h"
#include "fixture_manutenzione.h"
#include "libreria_indici.h"
#include "ricostruzione.h"

namespace {

// A scripted index library: per base name, the answers of the successive
// rebuilds (status, text); every call is recorded.
class LibreriaScriptata : public LibreriaIndici {
public:
    // Keyed by the name that base() returns. The answers are used up from the front, one for each
    // rebuild.
    std::map<QString, std::vector<std::pair<std::int16_t, QString>>> risposte;
    QStringList chiamate;

    // Reduces a path to its key by dropping the folder, the four-character extension and the
    // leading digits: "00101mc.isd" becomes "mc", "001tab.isd" becomes "tab" and "condo.isd" stays
    // "condo".
    static QString base(const QString& nome) {
        QString b = QFileInfo(nome).fileName();
        b.chop(4);
        while (!b.isEmpty() && b[0].isDigit())
            b.remove(0, 1);
        return b;
    }
    std::int16_t VTMakeMap(QString& nome, std::int32_t&, std::int32_t&) override {
        chiamate << "mappa " + base(nome);
        return 0;
    }
    std::int16_t VTRebuild(QString& nome, QString& testo, std::int32_t&, std::int32_t&,
                           std::int32_t&) override {
        chiamate << "ricostruisci " + base(nome);
        auto& r = risposte[base(nome)];
        // A file with no script, or whose script has run out, answers as a healthy one: status 0
        // and the text "-EOF-,", which the rebuild does not take for an error.
        if (r.empty()) {
            testo = "-EOF-,";
            return 0;
        }
        // The answer is copied out before the erase, which destroys the element it came from.
        const auto [stato, t] = r.front();
        r.erase(r.begin());
        testo = t;
        return stato;
    }
};

class Ricostruzione : public ManutenzioneTest {
protected:
    // Builds the full name that the rows show for a base name, for condominium 001 and year 01. A
    // base not in the table gives an empty string, and the expected row would then match nothing.
    QString nome(const char* base) const {
        for (const auto& r : tabella_ricostruzione())
            if (QString::fromLatin1(r.base) == base)
                return nome_file_ricostruzione(cartella_dati, "001", "01", r);
        return {};
    }
    LibreriaScriptata libreria;
};

} // namespace

TEST_F(Ricostruzione, ConLaLibreriaDelProgrammaVentitreRigheOk) {
    QStringList righe_viste;
    const EsitoRicostruzione e = ricostruisci_indici([&](const QString& r) { righe_viste << r; });
    ASSERT_EQ(e.righe.size(), 23) << e.righe.join('\n').toStdString();
    // The callback must receive the same rows, in the same order, as the result returned at the
    // end.
    EXPECT_EQ(righe_viste, e.righe);
    EXPECT_EQ(e.errori, 0) << e.righe.join('\n').toStdString();
    int i = 0;
    for (const auto& r : tabella_ricostruzione())
        EXPECT_EQ(e.righe[i++], "OK archivio " + nome_file_ricostruzione(cartella_dati, "001", "01", r));
    // Two names written out in full, so that the loop above does not merely compare
    // nome_file_ricostruzione with itself: a year's file starts with 00101, a condominium's with
    // 001.
    EXPECT_EQ(e.righe[9], "OK archivio " + cartella_dati + "00101mc.isd");
    EXPECT_EQ(e.righe[3], "OK archivio " + cartella_dati + "001tab.isd");
    EXPECT_EQ(u.testi(), QStringList{"La ricostruzione degli indici è stata effettuata"});
    EXPECT_EQ(u.messaggi[0].titolo, "");
    EXPECT_EQ(u.beep_suonati, 0);
    // The archives must be open again after the run, with the working record still loaded.
    EXPECT_NE(h_condo, 0);
    EXPECT_NE(h_pr, 0);
    EXPECT_EQ(rec_condo.descrizione, "Condominio Aurora");
    EXPECT_EQ(u.clessidra_livello, 0);
}

TEST_F(Ricostruzione, UnIndiceDavveroGuastoVieneRicostruito) {
    // The working handle on the database is closed before its index is damaged from outside.
    VmxClose(h_pr);
    guasta_indice(cartella_dati + "00101.ISD", "pp");
    // Confirms that the damage is real; otherwise the "ok" after the rebuild would prove nothing.
    ASSERT_NE(integrita_sqlite(cartella_dati + "00101.ISD"), "ok");
    riapri_contesto();
    const EsitoRicostruzione e = ricostruisci_indici();
    EXPECT_EQ(e.errori, 0) << e.righe.join('\n').toStdString();
    EXPECT_EQ(integrita_sqlite(cartella_dati + "00101.ISD"), "ok");
    // The name index finds the persons again.
    vmx::Handle h = 0;
    ASSERT_EQ(VmxOpen(nome_file_gestione("pp"), 0, 3, h, password_archivi), 0);
    Persona p;
    QString ik, pk;
    // Looks the person up by name through index 1 and expects the primary key back, which needs a
    // sound index and not just a file that passes the check.
    EXPECT_EQ(VmxGet(h, 1, 1, "ROSSI MARIO", ik, pk, p), 0);
    EXPECT_EQ(pk, "00051");
    VmxClose(h);
}

TEST_F(Ricostruzione, FileMancanteEDatabaseDanneggiato) {
    // The condominium's own database gone, the agenda not a database at all.
    QFile::remove(cartella_dati + "001.ISD");
    scrivi_tutto(cartella_dati + "gg.ISD", QByteArray(8192, 'x'));
    const EsitoRicostruzione e = ricostruisci_indici();
    for (const char* b : {"ted", "tab", "spe", "mra"}) {
        EXPECT_TRUE(e.righe.contains("ERRORE  13  su archivio " + nome(b))) << b;
        EXPECT_TRUE(e.righe.contains("ERRORE su archivio " + nome(b) + " archivio mancante")) << b;
    }
    EXPECT_TRUE(e.righe.contains("ERRORE  23  su archivio " + nome("gg")))
        << e.righe.join('\n').toStdString();
    // Each of the four files kept in 001.ISD counts twice, once for status 13 and once for its
    // text, which makes 8; the remaining 2 come from gg.
    EXPECT_EQ(e.errori, 10);
    EXPECT_FALSE(e.unita);
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo,
              "Ci sono errori negli archivi. Rilanciare di nuovo la ricostruzione degli indici e "
              "verificare se il problema si risolve.");
    EXPECT_EQ(u.messaggi[0].titolo, "Attenzione");
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_EQ(QFile(cartella_dati + "gg.ISD").size(), 8192) << "a damaged file is never written over";
}

TEST_F(Ricostruzione, StatiDellaLibreriaAttraversoIlSeam) {
    imposta_libreria_indici(&libreria);
    // Two answers because status 4 earns a second attempt: the first fails, the second succeeds,
    // and the file ends up as a single OK row.
    libreria.risposte["ges"] = {{4, "-EOF-,"}, {0, "-EOF-,"}};
    libreria.risposte["sd"] = {{1, "-EOF-,"}, {1, "-EOF-,"}};
    libreria.risposte["mc"] = {{11, "disco quasi pieno"}};
    libreria.risposte["bp"] = {{2, "doppio"}};
    libreria.risposte["condo"] = {{4, "-EOF-,"}, {0, "-EOF-,"}};
    const EsitoRicostruzione e = ricostruisci_righe(cartella_dati, "001", "01", false);
    // 23 files and one extra row: bp has both a bad status and a bad text and so takes two. The
    // errors add up likewise: sd 1, mc 1 and bp 2 make 4.
    EXPECT_EQ(e.righe.size(), 24);
    EXPECT_EQ(e.righe[0], "OK archivio " + nome("ges")) << "4 then 0: one line, no error";
    EXPECT_TRUE(e.righe.contains("ERRORE  1  su archivio " + nome("sd")));
    EXPECT_TRUE(e.righe.contains("ERRORE su archivio " + nome("mc") + " disco quasi pieno"));
    EXPECT_FALSE(e.righe.contains("ERRORE  11  su archivio " + nome("mc"))) << "11 alone is no error";
    EXPECT_TRUE(e.righe.contains("ERRORE  2  su archivio " + nome("bp")));
    EXPECT_TRUE(e.righe.contains("ERRORE su archivio " + nome("bp") + " doppio"));
    EXPECT_EQ(e.errori, 4);
    EXPECT_FALSE(e.unita);
    // The calls: a map before each rebuild, one more attempt on 1 and 4 only,
    // none before the registry's first.
    const QStringList& c = libreria.chiamate;
    EXPECT_EQ(c.mid(0, 4), QStringList({"mappa ges", "ricostruisci ges", "mappa ges", "ricostruisci ges"}));
    EXPECT_EQ(c.count("ricostruisci sd"), 2);
    EXPECT_EQ(c.count("ricostruisci bp"), 1) << "status 2: no retry";
    // The registry comes last and starts without a map; the map appears just before its second
    // attempt, after the status 4.
    EXPECT_EQ(c.mid(c.size() - 3), QStringList({"ricostruisci condo", "mappa condo", "ricostruisci condo"}));
    EXPECT_EQ(c.count("mappa condo"), 1);
}

TEST_F(Ricostruzione, UnTestoCattivoSuEdiChiedeDiVerificareGliEdifici) {
    imposta_libreria_indici(&libreria);
    struct CasoEdi {
        std::int16_t stato;
        const char* testo;
        bool frase_edifici;
        int errori;
    };
    const CasoEdi casi[] = {
        {0, "record 00001 illeggibile", true, 1}, {5, "-EOF-,", false, 1}, // the flag follows the text alone
    };
    for (const auto& c : casi) {
        u.messaggi.clear();
        // One answer is enough for a run, since neither status 0 nor 5 leads to a second attempt.
        // A retry would meet the healthy default and hide the error.
        libreria.risposte["edi"] = {{c.stato, c.testo}};
        const EsitoRicostruzione e = ricostruisci_indici();
        EXPECT_EQ(e.errori, c.errori);
        ASSERT_EQ(u.messaggi.size(), 1u);
        EXPECT_EQ(u.messaggi[0].testo.endsWith("Verificare anche la registrazione dati edificio."),
                  c.frase_edifici);
        EXPECT_EQ(u.messaggi[0].titolo, "Attenzione");
    }
}

TEST_F(Ricostruzione, LaProceduraRidottaControllaAncheLeUltimeUndiciRighe) {
    imposta_libreria_indici(&libreria);
    libreria.risposte["mra"] = {{4, "archivio in uso"}};
    libreria.risposte["condo"] = {{23, "danneggiato"}};
    libreria.risposte["edi"] = {{0, "rotto"}};
    // The last argument selects the reduced procedure, where status 4 is final: a second attempt
    // on mra would have found the healthy default and reported OK.
    const EsitoRicostruzione e = ricostruisci_righe(cartella_dati, "001", "01", true);
    EXPECT_FALSE(libreria.chiamate.join(' ').contains("mappa")) << "no map step";
    EXPECT_EQ(libreria.chiamate.count(), 23) << "one rebuild per row, no retry";
    EXPECT_EQ(e.righe.size(), 23);
    EXPECT_TRUE(e.righe.contains("ERRORE  4  su archivio " + nome("mra")));
    EXPECT_TRUE(e.righe.contains("ERRORE  23  su archivio " + nome("condo")));
    EXPECT_TRUE(e.righe.contains("OK archivio " + nome("edi")))
        << "the unit file's text is counted, not listed";
    EXPECT_TRUE(e.unita);
    // One error each for mra, condo and edi. The texts of mra and condo are neither listed nor
    // counted apart from their status, which is why the rows stay at 23.
    EXPECT_EQ(e.errori, 3);
}

TEST_F(Ricostruzione, LaFinestraElencaLeRigheERestaAperta) {
    VALL2 w;
    EXPECT_EQ(w.windowTitle(), "Ricostruzione indici archivi");
    EXPECT_EQ(controllo<QListWidget>(w, "List1")->font().family(), "Courier New");
    w.show();
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_EQ(controllo<QListWidget>(w, "List1")->count(), 23);
    // Rows are numbered from 0, so 22 is the last one: the registry, whose name carries neither
    // condominium nor year digits.
    EXPECT_EQ(controllo<QListWidget>(w, "List1")->item(22)->text(),
              "OK archivio " + cartella_dati + "condo.isd");
    EXPECT_TRUE(w.isVisible());
    // A second run starts afresh.
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_EQ(controllo<QListWidget>(w, "List1")->count(), 23);
    EXPECT_EQ(u.messaggi.size(), 2u);
}

TEST_F(Ricostruzione, ConVistaLaFinestraSiChiudeDopoUnaCorsaSenzaErrori) {
    // This value leads the window to the reduced procedure, as the absence of map calls at the end
    // shows, and makes it close by itself when there are no errors.
    versione_windows = "Vista";
    imposta_libreria_indici(&libreria);
    struct CasoVista {
        std::int16_t stato_tab;
        bool resta_aperta;
    };
    for (const CasoVista c : {CasoVista{0, false}, CasoVista{2, true}}) {
        // Assigned afresh for each case: status 0 gives a run without errors, status 2 an error on
        // tab that must keep the window open for its rows to be read.
        libreria.risposte["tab"] = {{c.stato_tab, "-EOF-,"}};
        VALL2 w;
        w.show();
        controllo<QPushButton>(w, "command1")->click();
        EXPECT_EQ(w.isVisible(), c.resta_aperta) << c.stato_tab;
        EXPECT_EQ(controllo<QListWidget>(w, "List1")->count(), 23);
    }
    EXPECT_FALSE(libreria.chiamate.join(' ').contains("mappa"));
}
