// Documents and their files: the native layout byte for byte, the formats by
// extension, the save dialog's proposal, the minutes' redirect, the questions
// about unsaved changes and what a failed load or save leaves.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextTable>
#include <QtEndian>

#include "cartelle.h"
#include "contesto.h"
#include "documenti.h"
#include "prova_office.h"

namespace {

// A file that cannot be opened marks the test as failed but does not stop it: the caller goes on
// with an empty array, so those that index into the bytes check the size first.
QByteArray leggi(const QString& f) {
    QFile file(f);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
    return file.readAll();
}

// ASSERT needs a function returning void, and it leaves only this helper: after a failed open the
// calling test still runs on.
void scrivi_byte(const QString& f, const QByteArray& b) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << f.toStdString();
    file.write(b);
}

// Four bytes, lowest first, whatever the machine's own order: 23 becomes 17 00 00 00 in
// hexadecimal.
QByteArray intero32(std::int32_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The page as the native file holds it: six 32-bit numbers, the four margins and then height
// before width, and two closing zero bytes, 6 * 4 + 2 = 26 in all. The member `formato` is not
// written from `p`, so a page built with another value there still gives zeros.
QByteArray record_pagina(const PaginaDocumento& p) {
    QByteArray b;
    for (std::int32_t v : {p.margine_sinistro, p.margine_superiore, p.margine_destro, p.margine_inferiore,
                           p.altezza, p.larghezza})
        b += intero32(v);
    b += QByteArray(2, '\0');
    return b;
}

// The flag for the minutes and the page record are globals that outlive a window, so the fixture
// puts them back; otherwise one test's redirect or page would reach the next.
class Documenti : public OfficeTest {
protected:
    Documenti() { flag_verbale = 0; }
    ~Documenti() override {
        flag_verbale = 0;
        pagina_documento = PaginaDocumento{};
    }
    QString file(const QString& nome) const { return cartella_dati + nome; }
    // A word processor holding "Lettera" and a field, changed and unsaved.
    std::unique_ptr<VXWRITE> scrittore(const QString& testo = "Lettera ") {
        // The text goes in through the document itself, which is enough to set testo_variato to 1:
        // a later open, new or close on this window therefore asks about saving.
        auto w = std::make_unique<VXWRITE>();
        scrivi(*w->VisualWriter1()->documento(), testo, "[Cap]");
        return w;
    }
};

// Checks the layout by offsets: bytes 0 to 3 hold the number 23, bytes 4 to 29 the page record,
// and the document container runs from 30 to the end.
TEST_F(Documenti, IlFileNativoByteperByte) {
    auto w = scrittore();
    PaginaDocumento p{1000, 1100, 1200, 1300, 15000, 11000, 0};
    w->VisualWriter1()->imposta_pagina(p);
    u.file_scelti = {file("lettera.kdz")};
    ASSERT_TRUE(w->salva());
    const QByteArray b = leggi(file("lettera.kdz"));
    // Stops here when the file is too short, because the checks below index the bytes up to offset
    // 29 and then read from offset 30.
    ASSERT_GT(b.size(), 30);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(b.constData()), 23);
    EXPECT_EQ(b.mid(4, 26), record_pagina(p));
    // Offsets 28 and 29 are the last two bytes of the 26-byte record that starts at 4. They are
    // checked on their own so that they stay zero even if the helper above changes.
    EXPECT_EQ(b[28], '\0');
    EXPECT_EQ(b[29], '\0');
    // The document from offset 30 is read back whole by the component.
    QTextDocument d;
    ASSERT_TRUE(leggi_contenitore(b.mid(30), d));
    EXPECT_EQ(d.toPlainText(), "Lettera [Cap]");
    EXPECT_EQ(testi_campi(d), QStringList{"[Cap]"});
    EXPECT_EQ(w->windowTitle(), "VelmoraWrite (" + file("lettera.kdz") + ")");
    EXPECT_EQ(w->testo_variato, 0);
    EXPECT_EQ(percorso_documento, file("lettera.kdz"));
}

TEST_F(Documenti, UnFileConIntestazione20SiApreSuA4ConMargini1440) {
    QTextDocument d;
    scrivi(d, "Vecchio documento");
    // With the number 20 the container follows straight after the 4 header bytes, with no page
    // record between, so the page has to come from somewhere else.
    scrivi_byte(file("vecchio.kdz"), intero32(20) + contenitore_documento(d));
    auto w = scrittore();
    // A page unlike A4, so that a load which merely kept the window's page would be noticed. The
    // odd values in pagina_documento serve the same end: no default could match them.
    w->VisualWriter1()->imposta_pagina({500, 500, 500, 500, 10000, 8000, 0});
    pagina_documento = {1, 2, 3, 4, 5, 6, 2};
    u.file_scelti = {file("vecchio.kdz")};
    u.risposte = {7}; // not saving the letter on screen
    w->CSCmdBtn2_Click();
    EXPECT_EQ(w->VisualWriter1()->documento()->toPlainText(), "Vecchio documento");
    EXPECT_EQ(w->VisualWriter1()->pagina(), pagina_a4());
    EXPECT_EQ(pagina_documento, (PaginaDocumento{1, 2, 3, 4, 5, 6, 2})); // left as it was
    EXPECT_EQ(percorso_documento, file("vecchio.kdz"));
}

// The header here is 20, which in an ordinary open means no page record. With flag_verbale set the
// record is read all the same, and the container starts at offset 30 instead of 4.
TEST_F(Documenti, UnaMinutaDaiVerbaliLeggeLaPaginaQualunqueSiaLIntestazione) {
    QTextDocument d;
    scrivi(d, "Verbale di assemblea");
    const PaginaDocumento p{720, 720, 720, 720, 15840, 12240, 3};
    scrivi_byte(file("minuta.ver"), intero32(20) + record_pagina(p) + contenitore_documento(d));
    VXWRITE w;
    percorso_verbale = file("minuta.ver");
    // Both globals must be set before the click: the command takes the path from percorso_verbale
    // instead of asking, and clears the flag so that the next open shows its dialog again.
    flag_verbale = 1;
    w.CSCmdBtn2_Click();
    EXPECT_EQ(flag_verbale, 0);
    EXPECT_EQ(w.VisualWriter1()->documento()->toPlainText(), "Verbale di assemblea");
    // The 3 given to `p` never reached the file, since record_pagina closes with zero bytes; the
    // page comes back with 0 in that place.
    EXPECT_EQ(w.VisualWriter1()->pagina(), (PaginaDocumento{720, 720, 720, 720, 15840, 12240, 0}));
    PaginaDocumento atteso = p;
    atteso.formato = 0; // the record's own paper-size index
    EXPECT_EQ(pagina_documento, atteso);
    EXPECT_TRUE(u.titoli.isEmpty()); // no dialog
}

// Each bad file is opened over a good document already on screen. The text, path, caption and page
// must all stay those of prima.kdz, so a load may replace nothing until the whole file has proved
// readable.
TEST_F(Documenti, UnIntestazioneSconosciutaEUnFileChiusoLascianoIlDocumento) {
    struct CasoFile {
        const char* nome;
        QByteArray contenuto; // empty: no file
        const char* messaggio;
        const char* motivo = "";
    } casi[] = {{"zero.kdz", intero32(0) + QByteArray(40, 'x'), "Tipo di file errato: "},
                {"corto.kdz", QByteArray("ab"), "Tipo di file errato: "},
                {"manca.kdz", QByteArray(), "Impossibile aprire il file: ", " (non esiste)"},
                {"rotto.kdz", intero32(23) + QByteArray(26, '\0') + "non un documento",
                 "Impossibile caricare il file: "},
                {"rotto.rtf", QByteArray("questo non e' RTF"), "Impossibile caricare il file: "},
                {"manca.rtf", QByteArray(), "Impossibile caricare il file: ", " (non esiste)"},
                {"manca.htm", QByteArray(), "Impossibile caricare il file: ", " (non esiste)"},
                {"manca.txt", QByteArray(), "Impossibile caricare il file: ", " (non esiste)"}};
    // Saving first clears the changed state. Without it each open in the loop would ask about
    // saving before reaching the file, and the single expected message would not match.
    auto w = scrittore("Prima ");
    u.file_scelti = {file("prima.kdz")};
    ASSERT_TRUE(w->salva());
    const PaginaDocumento pagina = w->VisualWriter1()->pagina();
    for (const CasoFile& c : casi) {
        SCOPED_TRACE(c.nome);
        // An empty `contenuto` means the file is never created. That is how the "manca" cases get
        // their reason "(non esiste)", while the others exist and fail on their content.
        if (!c.contenuto.isEmpty()) scrivi_byte(file(c.nome), c.contenuto);
        u.messaggi.clear();
        u.file_scelti = {file(c.nome)};
        w->CSCmdBtn2_Click();
        // The list must hold exactly this one message; the check is an ASSERT because the next
        // line reads element 0.
        ASSERT_EQ(u.testi(), QStringList{c.messaggio + file(c.nome) + c.motivo});
        EXPECT_EQ(u.messaggi[0].stile, 48);
        EXPECT_EQ(w->VisualWriter1()->documento()->toPlainText(), "Prima [Cap]");
        EXPECT_EQ(percorso_documento, file("prima.kdz"));
        EXPECT_EQ(w->windowTitle(), "VelmoraWrite (" + file("prima.kdz") + ")");
        // Matters most for rotto.kdz: its header and its page record of zeros are well formed and
        // only the container fails, so a page applied before the container was read would show
        // here.
        EXPECT_EQ(w->VisualWriter1()->pagina(), pagina);
    }
}

// The extension alone decides, in upper or lower case. The two directions part on an unknown or
// absent extension: "a.doc" is opened as 1, the plain text format, but saved as 3, the native one.
TEST_F(Documenti, IFormatiPerEstensione) {
    struct CasoFormato {
        const char* nome;
        std::int16_t apertura, salvataggio;
    } casi[] = {{"a.kdz", 3, 3},  {"a.KDZ", 3, 3}, {"a.ver", 3, 3}, {"a.Ver", 3, 3},
                {"a.rtf", 5, 5},  {"a.RTF", 5, 5}, {"a.htm", 4, 4}, {"a.html", 4, 4},
                {"a.HTML", 4, 4}, {"a.txt", 1, 1}, {"a.doc", 1, 3}, {"a", 1, 3}};
    for (const CasoFormato& c : casi) {
        EXPECT_EQ(formato_apertura(c.nome), c.apertura) << c.nome;
        EXPECT_EQ(formato_salvataggio(c.nome), c.salvataggio) << c.nome;
    }
}

// Saves with one window and opens with another, so what is read can come only from the file.
// `campi` and `pagina` say whether that format brings back the merge fields and the page: plain
// text keeps the words "[Cap]" but no field.
TEST_F(Documenti, OgniFormatoSalvatoSiRiapre) {
    auto w = scrittore("Gentile ");
    w->VisualWriter1()->imposta_pagina({850, 900, 950, 1000, 16000, 11000, 0});
    struct CasoGiro {
        const char* nome;
        const char* testo;
        bool campi;
        bool pagina;
    } casi[] = {{"giro.kdz", "Gentile [Cap]", true, true},   {"giro.htm", "Gentile [Cap]", true, true},
                {"giro.html", "Gentile [Cap]", true, true},  {"giro.rtf", "Gentile [Cap]", true, true},
                {"giro.txt", "Gentile [Cap]", false, false}, {"giro.doc", nullptr, false, false}};
    for (const CasoGiro& c : casi) {
        SCOPED_TRACE(c.nome);
        u.file_scelti = {file(c.nome)};
        ASSERT_TRUE(w->salva());
        VXWRITE r;
        // The reader starts on A4, which differs from the page saved above, so the two pages can
        // be equal at the end only if the file carried the page.
        r.VisualWriter1()->imposta_pagina(pagina_a4());
        u.file_scelti = {file(c.nome)};
        r.CSCmdBtn2_Click();
        ASSERT_EQ(percorso_documento, file(c.nome));
        const QString letto = r.VisualWriter1()->documento()->toPlainText();
        if (c.testo) {
            EXPECT_EQ(letto, c.testo);
        } else {
            // Saved native, opened as plain text: the file's bytes as they are.
            EXPECT_TRUE(leggi(file(c.nome)).startsWith(intero32(23)));
            EXPECT_TRUE(letto.contains("VWDOC"));
        }
        EXPECT_EQ(testi_campi(*r.VisualWriter1()->documento()),
                  c.campi ? QStringList{"[Cap]"} : QStringList{});
        // Compared with the expected flag, so it checks both ways: .txt and .doc must leave the
        // reader's page different from the writer's.
        EXPECT_EQ(r.VisualWriter1()->pagina() == w->VisualWriter1()->pagina(), c.pagina);
        // The document path follows the last good load; the caption too.
        percorso_documento = file(c.nome);
    }
}

// Each save dialog adds one entry to u.proposti, so index 0 belongs to the first save and index 2
// to the third. The proposal comes from the path of the save before it: after lettera.rtf the
// dialog offers "lettera", and "altra" typed without an extension becomes altra.rtf.
TEST_F(Documenti, IlNomePropostoDalSalvataggio) {
    auto w = scrittore();
    u.file_scelti = {file("senza_estensione")};
    ASSERT_TRUE(w->salva());
    EXPECT_EQ(u.proposti.value(0), cartella_dati);            // a new document: no name, the data folder
    EXPECT_TRUE(QFile::exists(file("senza_estensione.kdz"))); // the default extension
    u.file_scelti = {file("lettera.rtf")};
    ASSERT_TRUE(w->salva());
    u.file_scelti = {file("altra")};
    ASSERT_TRUE(w->salva());
    EXPECT_EQ(u.proposti.value(2), file("lettera")); // the path without its extension
    EXPECT_TRUE(QFile::exists(file("altra.rtf")));   // and its extension as the default
    EXPECT_EQ(u.titoli.value(0), "Salva");
    // The default extension is the document's own, dot included, however
    // long; a document's name without one gives ".kdz", never its last letters.
    const struct {
        const char *documento, *proposto, *scritto;
    } casi[] = {{"pagina.html", "pagina", "www.html"},
                {"documento", "documento", "www.kdz"},
                {"00101.ISD ", "00101", "www.ISD "}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.documento);
        percorso_documento = file(c.documento);
        u.proposti.clear();
        u.file_scelti = {file("www")};
        ASSERT_TRUE(w->salva());
        EXPECT_EQ(u.proposti.value(0), file(c.proposto));
        EXPECT_TRUE(QFile::exists(file(c.scritto)));
        QFile::remove(file(c.scritto));
    }
}

// Any name ending in .ver, in either case, is written to the minutes' folder whatever folder was
// chosen, and percorso_documento follows the file to where it really went.
TEST_F(Documenti, UnVerbaleVaNellaCartellaDeiVerbali) {
    const QString verbali = cartella_minute();
    auto w = scrittore("Verbale ");
    // Chosen elsewhere: a notice, then the file of that name among the minutes.
    u.file_scelti = {file("Assemblea.VER")};
    ASSERT_TRUE(w->salva());
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].stile, 49);
    EXPECT_TRUE(u.messaggi[0].testo.startsWith("Il documento è stato chiesto di salvarlo come Verbale."));
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_TRUE(QFile::exists(verbali + "Assemblea.VER"));
    EXPECT_FALSE(QFile::exists(file("Assemblea.VER")));
    EXPECT_EQ(percorso_documento, verbali + "Assemblea.VER");
    // Already in the folder: no notice.
    u.messaggi.clear();
    u.file_scelti = {verbali + "Seconda.ver"};
    ASSERT_TRUE(w->salva());
    EXPECT_TRUE(u.messaggi.empty());
    // A minute of that name is not replaced unasked: "NO" keeps it.
    const QByteArray prima = leggi(verbali + "Seconda.ver");
    // The document is changed so that a replacement made in spite of the "NO" would alter the
    // bytes just read, and so that testo_variato has to stay 1 after the refusal.
    scrivi(*w->VisualWriter1()->documento(), " cambiato");
    u.file_scelti = {file("Seconda.ver")};
    // Two boxes in a row: 1 accepts the notice about the folder, then 7 answers "NO" to replacing
    // the minute already there.
    u.risposte = {1, 7};
    EXPECT_FALSE(w->salva());
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_EQ(u.messaggi[1].stile, 36);
    EXPECT_EQ(leggi(verbali + "Seconda.ver"), prima);
    EXPECT_EQ(w->testo_variato, 1);
    // A notice closed otherwise ends the save.
    u.file_scelti = {file("Terza.ver")};
    u.risposte = {0};
    EXPECT_FALSE(w->salva());
    EXPECT_FALSE(QFile::exists(verbali + "Terza.ver"));
}

// Saving an open minute: the dialog lists the minutes (their kind first), and
// the name it proposes, taking ".ver" after it, is a file replaced only when
// the user says so; a letter likewise, in its own kind.
TEST_F(Documenti, SalvareUnDocumentoApertoChiedePrimaDiSostituirlo) {
    const QString verbali = cartella_minute();
    const struct {
        QString file;
        const char* tipo;
    } casi[] = {{verbali + "ten.ver", "Verbale (*.ver)"},
                {file("lettera.kdz"), "VelmoraWrite (*.kdz)"},
                {file("pagina.htm"), "Hypertext Markup Language (*.htm *.html)"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        auto w = scrittore("Prima ");
        u.file_scelti = {c.file};
        ASSERT_TRUE(w->salva());
        const QByteArray salvato = leggi(c.file);
        scrivi(*w->VisualWriter1()->documento(), " dopo");
        // Drops the suffix and its dot: for "ten.ver" that is 3 + 1 characters, leaving "ten". The
        // program has to add the extension back by itself and only then find that the file exists.
        const QString proposto = c.file.chopped(QFileInfo(c.file).suffix().size() + 1);
        // "NO" must come before "SI": after a "SI" the file holds the new text, and the comparison
        // with `salvato` could no longer show that a refusal left it alone.
        for (const int risposta : {7, 6}) {
            u.messaggi.clear();
            u.filtri.clear();
            u.proposti.clear();
            u.risposte = {risposta};
            // The name proposed, accepted as it stands.
            u.file_scelti = {proposto};
            EXPECT_EQ(w->salva(), risposta == 6);
            EXPECT_EQ(u.proposti.value(0), proposto);
            EXPECT_TRUE(u.filtri.value(0).startsWith(c.tipo)) << u.filtri.value(0).toStdString();
            // Qt separates the kinds in a dialog's filter with ";;", so five parts mean that all
            // five kinds are still offered, only with the document's own kind moved to the front.
            EXPECT_EQ(u.filtri.value(0).split(";;").size(), 5);
            ASSERT_EQ(u.messaggi.size(), 1u);
            EXPECT_EQ(u.messaggi[0].testo, nome_leggibile(c.file) + " esiste già.\nSostituirlo?");
            EXPECT_EQ(u.messaggi[0].stile, 36);
            EXPECT_EQ(u.messaggi[0].titolo, "Salva");
            // One comparison for both answers: the bytes must be equal to the first save after 7
            // and must differ after 6.
            EXPECT_EQ(leggi(c.file) == salvato, risposta == 7);
        }
    }
}

// First a short document over a long file, then two saves that cannot succeed. Neither failure may
// clear the changed state or move percorso_documento away from lungo.kdz.
TEST_F(Documenti, UnSalvataggioFallitoOPiuCortoNonLasciaResti) {
    auto w = scrittore(QString(2000, 'x'));
    u.file_scelti = {file("lungo.kdz")};
    ASSERT_TRUE(w->salva());
    const qint64 lungo = QFileInfo(file("lungo.kdz")).size();
    // A shorter document leaves none of the old bytes.
    w->VisualWriter1()->documento()->setPlainText("corto");
    u.file_scelti = {file("lungo.kdz")};
    ASSERT_TRUE(w->salva());
    const QByteArray b = leggi(file("lungo.kdz"));
    EXPECT_LT(b.size(), lungo);
    QTextDocument d;
    // The container is read from offset 30 to the end of the file, so bytes left over from the
    // 2000-character document would be part of what the reader gets.
    ASSERT_TRUE(leggi_contenitore(b.mid(30), d));
    EXPECT_EQ(d.toPlainText(), "corto");
    // A path that cannot be written: the message, the document stays changed.
    QDir(cartella_dati).mkpath("cartella.kdz");
    // The save above cleared the changed state; this edit sets it again, so that the check after
    // the failures has something to lose.
    scrivi(*w->VisualWriter1()->documento(), " altro");
    EXPECT_EQ(w->testo_variato, 1);
    u.messaggi.clear();
    u.file_scelti = {file("cartella.kdz")};
    EXPECT_FALSE(w->salva());
    EXPECT_EQ(u.testi(), QStringList{"Il file " + file("cartella.kdz") +
                                     " non può essere scritto: è una cartella. Scegliere un altro nome."});
    u.messaggi.clear();
    // The path goes through the folder made above and back out to "nessuna", which does not exist.
    // The message repeats the file's path as chosen but names the missing folder in its resolved
    // form, without the "..".
    u.file_scelti = {file("cartella.kdz/../nessuna/x.rtf")};
    EXPECT_FALSE(w->salva());
    EXPECT_EQ(u.testi(), QStringList{"Impossibile scrivere il file " + file("cartella.kdz/../nessuna/x.rtf") +
                                     " (la cartella " + cartella_dati + "nessuna non esiste)"});
    EXPECT_EQ(w->testo_variato, 1);
    EXPECT_EQ(percorso_documento, file("lungo.kdz"));
}

// Each row is a command with the answers to the question, the names given to the file dialogs in
// order, and whether the command goes through. "SI" on an open needs two names, one for the save
// and one for the file to open; an empty name is a dialog cancelled.
TEST_F(Documenti, LeDomandeSulleModificheNonSalvate) {
    const QString domanda = "Il testo è stato variato.\n\rVuoi salvare?";
    struct CasoDomanda {
        const char* azione;
        std::deque<int> risposte;
        std::deque<QString> file;
        bool prosegue;
    } casi[] = {
        {"apri", {6}, {""}, false},              // "SI", the save cancelled: the document stays
        {"apri", {7}, {"ALTRO"}, true},          // "NO": the open goes on
        {"apri", {0}, {"ALTRO"}, false},         // Esc or the box closed: withdrawn
        {"apri", {6}, {"SALVA", "ALTRO"}, true}, // "SI" and saved
        {"nuovo", {6}, {""}, false},
        {"nuovo", {7}, {}, true},
        {"nuovo", {0}, {"ALTRO"}, false},
        {"chiudi", {6}, {""}, false},
        {"chiudi", {6}, {"cartella.kdz"}, false}, // a save that fails
        {"chiudi", {7}, {}, true},
        {"chiudi", {0}, {"ALTRO"}, false},
    };
    QDir(cartella_dati).mkpath("cartella.kdz");
    QTextDocument altro;
    scrivi(altro, "Altro documento");
    // The file behind "ALTRO" has to be a readable native document: the text on screen changes
    // only if the load succeeds, and that change is how the test sees that an open went on.
    scrivi_byte(file("altro.kdz"), file_nativo(altro, pagina_a4()));
    for (const CasoDomanda& c : casi) {
        SCOPED_TRACE(std::string(c.azione) + " " + std::to_string(c.risposte.front()));
        auto w = scrittore("Modificato ");
        ASSERT_EQ(w->testo_variato, 1);
        u.messaggi.clear();
        u.risposte = c.risposte;
        u.file_scelti.clear();
        // Turns the table's words into paths: "ALTRO" and "SALVA" stand for fixed files, an empty
        // string becomes a null QString for a cancelled dialog, and anything else is a name in the
        // data folder.
        for (const QString& f : c.file)
            u.file_scelti.push_back(f == "ALTRO"   ? file("altro.kdz")
                                    : f == "SALVA" ? file("salvato.kdz")
                                    : f.isEmpty()  ? QString()
                                                   : file(f));
        bool chiusa = false;
        if (QString(c.azione) == "apri") w->CSCmdBtn2_Click();
        if (QString(c.azione) == "nuovo") w->CSCmdBtn1_Click();
        if (QString(c.azione) == "chiudi") chiusa = w->close();
        ASSERT_FALSE(u.messaggi.empty());
        // Only the first message is examined, because the row whose save fails on cartella.kdz may
        // add its own message after the question.
        EXPECT_EQ(u.messaggi[0].testo, domanda);
        EXPECT_EQ(u.messaggi[0].stile, 36);
        EXPECT_EQ(u.messaggi[0].titolo, "VelmoraWrite");
        EXPECT_TRUE(u.messaggi[0].esc_annulla);
        // For open and new, going on means that the starting text "Modificato [Cap]" is no longer
        // there; closing is judged by what close() returned.
        const QString ora = w->VisualWriter1()->documento()->toPlainText();
        if (QString(c.azione) == "chiudi")
            EXPECT_EQ(chiusa, c.prosegue);
        else
            EXPECT_EQ(ora != "Modificato [Cap]", c.prosegue) << ora.toStdString();
        // A command that stopped, whether by Esc, a cancelled dialog or a failed save, must leave
        // the document marked as changed, so that the next attempt asks again.
        if (!c.prosegue) EXPECT_EQ(w->testo_variato, 1);
        // A withdrawn command shows no dialog at all.
        EXPECT_EQ(u.file_scelti.empty(), c.risposte.front() != 0);
    }
}

// testo_variato does not just latch at the first key: once the three characters are removed and
// the document is empty again it returns to 0, and closing asks nothing.
TEST_F(Documenti, UnTestoScrittoECancellatoSiChiudeSenzaDomanda) {
    VXWRITE w;
    scrivi(*w.VisualWriter1()->documento(), "abc");
    EXPECT_EQ(w.testo_variato, 1);
    w.VisualWriter1()->seleziona(0, 3);
    QTextCursor c = w.VisualWriter1()->cursore();
    c.removeSelectedText();
    EXPECT_EQ(w.testo_variato, 0);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(Documenti, IlDocumentoConImmaginiETabelleTornaIntero) {
    QTextDocument d;
    QTextCursor c(&d);
    c.insertText("Tabella:");
    QTextTable* t = c.insertTable(2, 3);
    // Cell (1, 2) is the last of the 2 by 3 table, so finding its text again shows that the table
    // was read through to its end.
    t->cellAt(1, 2).firstCursorPosition().insertText("ultima");
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QTextImageFormat f;
    // The name returned here ties the picture to the document: the image format carries only that
    // name, and the pixels are looked up by it.
    f.setName(aggiungi_immagine(d, img));
    // insertTable leaves the cursor in the first cell; without this move the picture would go
    // inside the table instead of after it.
    c.movePosition(QTextCursor::End);
    c.insertImage(f);
    // The format is passed explicitly and the name has no extension, so each pass overwrites the
    // same file and reads it back in the format just written.
    for (std::int16_t formato : {FORMATO_DOCUMENTO, FORMATO_HTML, FORMATO_RTF}) {
        SCOPED_TRACE(formato);
        ASSERT_EQ(scrivi_file_documento(file("ricco"), formato, d, pagina_a4()), EsitoFile::Fatto);
        QTextDocument letto;
        ASSERT_EQ(leggi_file_documento(file("ricco"), formato, false, letto).esito, EsitoFile::Fatto);
        QTextTable* lt = nullptr;
        QImage li;
        // Walking the blocks also visits those inside table cells, so one pass finds both things:
        // a block within a table gives the table, and a fragment with an image format gives the
        // picture's name.
        for (QTextBlock b = letto.begin(); b.isValid(); b = b.next()) {
            if (QTextCursor(b).currentTable()) lt = QTextCursor(b).currentTable();
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    li = immagine_documento(letto, it.fragment().charFormat().toImageFormat().name());
        }
        // Stops the test before the pointer is used; it is still null when no block of the
        // document read back lies in a table.
        ASSERT_NE(lt, nullptr);
        EXPECT_EQ(lt->rows(), 2);
        EXPECT_EQ(lt->columns(), 3);
        EXPECT_TRUE(letto.toPlainText().contains("ultima"));
        ASSERT_FALSE(li.isNull());
        EXPECT_EQ(li.size(), QSize(4, 3));
        // The colour must match exactly, not nearly, so a picture that came back with altered
        // pixels would fail even at the right size.
        EXPECT_EQ(li.pixelColor(1, 1), QColor(Qt::red));
    }
}

} // namespace
