#include "AGENDA.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "EditorNota.h"
#include "VSPrinter.h"
#include "agenda.h"
#include "archivi.h"
#include "contesto.h"
#include "finestra.h"
#include "finestre.h"
#include "icone_strumenti.h"
#include "ingresso_campo.h"
#include "popup.h"
#include "porta_lettura.h"
#include "rtf.h"
#include "ui_AGENDA.h"
#include "utente.h"
#include "vmx_detentori.h"

REGISTRA_FINESTRA("v1", AGENDA);

namespace agenda_finestra {

const char* const MESI[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                            "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

// The calendar's month names in capitals, as the month button and its menu show them.
void nomi_mesi(QCalendarWidget* c) {
    auto* mese = c->findChild<QToolButton*>("qt_calendar_monthbutton");
    if (!mese) return;
    const int m = c->monthShown();
    mese->setText(MESI[m - 1]);
    if (QMenu* menu = mese->menu()) {
        const auto azioni = menu->actions();
        for (int i = 0; i < azioni.size() && i < 12; ++i)
            azioni[i]->setText(MESI[i]);
    }
}

// Qt's font dialog with a colour of its own beside it. It follows what the
// user chooses in it, so that only that is applied: a family brings the style
// the dialog finds for it (its first, when the family lacks the one shown),
// which the user did not choose.
class DialogoFontColore : public QDialog {
public:
    enum Scelta { FAMIGLIA = 1, DIMENSIONE = 2, STILE = 4, SOTTOLINEATO = 8, BARRATO = 16, COLORE = 32 };

    DialogoFontColore(const QFont& f, const QColor& colore, QWidget* padre)
        : QDialog(padre), colore_(colore) {
        setObjectName("CommonDialog1");
        setWindowTitle("Font e colore");
        font_ = new QFontDialog(f, this);
        font_->setOptions(QFontDialog::NoButtons);
        font_->setWindowFlags(Qt::Widget);
        visto_ = font_->currentFont();
        auto* pulsante = new QPushButton("Colore...", this);
        pulsante->setObjectName("coloreButton");
        auto* bottoni = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(font_);
        l->addWidget(pulsante);
        l->addWidget(bottoni);
        connect(font_, &QFontDialog::currentFontChanged, this, [this](const QFont& f) {
            if (riallineando_) return;
            if (f.family() != visto_.family()) {
                scelte_ |= FAMIGLIA;
                // A family without the style shown brings its first one (an
                // "Oblique" before its "Book"): the dialog shows the family's
                // own style of the weight and slant shown before, which is what
                // the text keeps; only a family without one applies the style it shows.
                if (f.weight() != visto_.weight() || f.italic() != visto_.italic()) {
                    const QString stile = stile_come(f.family(), visto_);
                    if (stile.isEmpty()) {
                        scelte_ |= STILE;
                    } else {
                        QFont g = f;
                        g.setStyleName(stile);
                        riallineando_ = true;
                        font_->setCurrentFont(g);
                        riallineando_ = false;
                    }
                }
            } else if (f.weight() != visto_.weight() || f.italic() != visto_.italic()) {
                scelte_ |= STILE;
            }
            const QFont mostrato = font_->currentFont();
            if (mostrato.pointSizeF() != visto_.pointSizeF()) scelte_ |= DIMENSIONE;
            if (mostrato.underline() != visto_.underline()) scelte_ |= SOTTOLINEATO;
            if (mostrato.strikeOut() != visto_.strikeOut()) scelte_ |= BARRATO;
            visto_ = mostrato;
        });
        connect(pulsante, &QPushButton::clicked, this, [this] {
            QColorDialog d(colore_, this);
            if (utente().modale(d) != QDialog::Accepted) return;
            colore_ = d.currentColor();
            scelte_ |= COLORE;
        });
        connect(bottoni, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(bottoni, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QFont carattere() const { return font_->currentFont(); }
    QColor colore() const { return colore_; }
    // What the user chose, as a format that sets that and nothing else.
    QTextCharFormat formato_scelto() const {
        const QFont f = carattere();
        QTextCharFormat n;
        if (scelte_ & FAMIGLIA) n.setFontFamilies({f.family()});
        if (scelte_ & DIMENSIONE) n.setFontPointSize(f.pointSizeF());
        if (scelte_ & STILE) {
            n.setFontWeight(f.weight());
            n.setFontItalic(f.italic());
        }
        if (scelte_ & SOTTOLINEATO) n.setFontUnderline(f.underline());
        if (scelte_ & BARRATO) n.setFontStrikeOut(f.strikeOut());
        if (scelte_ & COLORE) n.setForeground(colore_);
        return n;
    }
    QFontDialog* font_;

private:
    // The style of `famiglia` of the weight and slant of `come` (the plainest
    // name among several, "Book" before "Condensed"); empty when it has none.
    static QString stile_come(const QString& famiglia, const QFont& come) {
        QString scelto;
        for (const QString& s : QFontDatabase::styles(famiglia))
            if (QFontDatabase::italic(famiglia, s) == come.italic() &&
                QFontDatabase::weight(famiglia, s) == come.weight() &&
                (scelto.isEmpty() || s.size() < scelto.size()))
                scelto = s;
        return scelto;
    }

    QColor colore_;
    QFont visto_; // the font the dialog showed last
    int scelte_ = 0;
    bool riallineando_ = false; // the dialog is being set to the style kept
};

// The dialog's values for a selection: each one the selection has
// throughout, the caret's where it mixes values. Characters without a font of
// their own show in the note's.
void valori_selezione(const QTextEdit& e, QFont& carattere, QColor& colore) {
    const QTextCursor selezione = e.textCursor();
    const QTextDocument& d = *e.document();
    const auto font_di = [&d](const QTextCharFormat& f) { return f.font().resolve(d.defaultFont()); };
    carattere = font_di(e.currentCharFormat());
    colore = e.currentCharFormat().foreground().color();
    const int inizio = selezione.selectionStart(), fine = selezione.selectionEnd();
    std::vector<QTextCharFormat> formati;
    for (QTextBlock b = d.findBlock(inizio); b.isValid() && b.position() < fine; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.position() + fr.length() > inizio && fr.position() < fine)
                formati.push_back(fr.charFormat());
        }
    if (formati.empty()) return;
    const auto unico = [&](auto valore, auto imposta) {
        const auto primo = valore(formati.front());
        for (const QTextCharFormat& f : formati)
            if (valore(f) != primo) return;
        imposta(primo);
    };
    unico([&](const QTextCharFormat& f) { return font_di(f).family(); },
          [&](const QString& v) { carattere.setFamily(v); });
    unico([&](const QTextCharFormat& f) { return font_di(f).pointSizeF(); },
          [&](double v) { carattere.setPointSizeF(v); });
    unico([&](const QTextCharFormat& f) { return font_di(f).bold(); }, [&](bool v) { carattere.setBold(v); });
    unico([&](const QTextCharFormat& f) { return font_di(f).italic(); },
          [&](bool v) { carattere.setItalic(v); });
    unico([&](const QTextCharFormat& f) { return font_di(f).underline(); },
          [&](bool v) { carattere.setUnderline(v); });
    unico([&](const QTextCharFormat& f) { return font_di(f).strikeOut(); },
          [&](bool v) { carattere.setStrikeOut(v); });
    unico([](const QTextCharFormat& f) { return f.foreground().color(); },
          [&](const QColor& v) { colore = v; });
}

} // namespace agenda_finestra

using namespace agenda_finestra;

AGENDA::AGENDA(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::AGENDA>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    chiudi_con_esc(this);
    QCalendarWidget* c = ui->CSCalendar1;
    c->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    c->setFirstDayOfWeek(Qt::Sunday);
    c->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Digits typed on the calendar open no day box of its own: Esc closes the window.
    c->setDateEditEnabled(false);
    c->setDateRange(data_seriale(1), data_seriale(2958465));
    nomi_mesi(c);
    connect(c, &QCalendarWidget::currentPageChanged, this, [c] { nomi_mesi(c); });
    ui->HPScroll->setRange(PRIMO_GIORNO, ULTIMO_GIORNO);
    ui->HPScroll->setSingleStep(30);
    ui->HPScroll->setPageStep(30);
    const struct {
        QToolButton* b;
        const char* testo;
    } pulsanti[] = {{ui->XPButton203, "Aa"},     {ui->XPButton201, "\u21e4"}, {ui->XPButton202, "\u2194"},
                    {ui->XPButton204, "\u21e5"}, {ui->XPButton207, "\u25cf"}, {ui->XPButton2013, "\u25c0"},
                    {ui->XPButton2012, "\u25b6"}};
    for (const auto& p : pulsanti)
        p.b->setText(QString::fromUtf8(p.testo));
    ui->XPButton206->setIcon(icona_strumento(4));

    c->setSelectedDate(QDate::currentDate());
    apri_gg();
    giorno_corrente_ = giorno_seriale(QDate::currentDate());
    NotaAgenda n;
    carica(leggi_nota(giorno_corrente_, nome_utente, n) ? n.testo_rtf : QString());
    ui->HPScroll->setValue(giorno_corrente_);

    registrazione_.setParent(this);
    registrazione_.setObjectName("registrazione");
    registrazione_.setSingleShot(true);
    connect(&registrazione_, &QTimer::timeout, this, [this] { registra(false); });
    connect(c, &QCalendarWidget::selectionChanged, this, &AGENDA::cambio_giorno);
    connect(ui->HPScroll, &QScrollBar::valueChanged, this,
            [this](int giorno) { ui->CSCalendar1->setSelectedDate(data_seriale(giorno)); });
    connect(ui->RichTextBox1, &QTextEdit::textChanged, this, [this] {
        if (!caricamento_) modificata();
    });
    ui->RichTextBox1->installEventFilter(this);
    connect(ui->XPButton201, &QToolButton::clicked, this, [this] { allinea(Qt::AlignLeft); });
    connect(ui->XPButton202, &QToolButton::clicked, this, [this] { allinea(Qt::AlignHCenter); });
    connect(ui->XPButton204, &QToolButton::clicked, this, [this] { allinea(Qt::AlignRight); });
    connect(ui->XPButton203, &QToolButton::clicked, this, &AGENDA::font_e_colore);
    connect(ui->XPButton206, &QToolButton::clicked, this, &AGENDA::stampa);
    connect(ui->XPButton207, &QToolButton::clicked, this, &AGENDA::data_odierna);
    connect(ui->XPButton2012, &QToolButton::clicked, this, [this] { cerca(true); });
    connect(ui->XPButton2013, &QToolButton::clicked, this, [this] { cerca(false); });
}

AGENDA::~AGENDA() {
    if (!chiusa_) chiudi_gg();
}

void AGENDA::carica(const QString& rtf) {
    caricamento_ = true;
    ui->RichTextBox1->setReadOnly(sola_lettura_);
    QTextDocument& nota = *ui->RichTextBox1->document();
    // The photos of the day before are no longer this note's.
    chiavi_.clear();
    immagini_registrate_.clear();
    bool letta = false;
    if (rtf.contains(QLatin1String("\\pict"))) {
        // A note of photos takes a while to read: the wait says what it is.
        LetturaLunga lettura = LetturaLunga::in_corso(QStringLiteral("Lettura della nota in corso…"));
        letta = rtf_in_documento(rtf_con_immagini(rtf, &immagini_registrate_), nota, nullptr,
                                 lettura.avanzamento());
    } else {
        letta = !rtf.isEmpty() && rtf_in_documento(rtf.toLatin1(), nota);
    }
    if (!letta) {
        ui->RichTextBox1->clear();
        // The pictures went with the text.
        azzera_immagini(nota);
    }
    ui->RichTextBox1->adatta_immagini_nota();
    // Each day's note starts afresh: nothing of the day left (a picture's format, bold) carries over.
    ui->RichTextBox1->cursore_all_inizio();
    caricamento_ = false;
    // What is shown is what the file holds.
    registrazione_.stop();
    versione_registrata_ = versione_;
    rifiuto_ = 0;
    rifiuto_detto_ = false;
}

void AGENDA::modificata() {
    ++versione_;
    tasti_dall_ultima_ = true;
    // A moment after the first change, so that the key is on screen first and
    // the keys of a word go together.
    programma(250);
}

void AGENDA::programma(int minimo_ms) {
    // About once a second while the typing goes on, early enough for the
    // write to land within the second of the key that waits longest.
    constexpr qint64 PASSO_MS = 900;
    if (registrazione_.isActive() || !da_registrare()) return;
    const qint64 passati = ultima_registrazione_.isValid() ? ultima_registrazione_.elapsed() : PASSO_MS;
    registrazione_.start(int(std::max<qint64>(minimo_ms, PASSO_MS - passati)));
}

bool AGENDA::registragg() {
    return registra(false);
}

QString AGENDA::chiave_immagine(const QByteArray& dati) {
    // The bytes a note keeps of a photo are the same at each write: their key
    // is worked out once. Kept here with them, the bytes at that address stay
    // those bytes.
    auto it = chiavi_.constFind(dati.constData());
    if (it == chiavi_.cend() || it->first.size() != dati.size())
        it = chiavi_.insert(dati.constData(), {dati, chiave_immagine_nota(dati)});
    const QString& chiave = it->second;
    if (!immagini_registrate_.contains(chiave) &&
        std::none_of(immagini_nuove_.begin(), immagini_nuove_.end(),
                     [&](const auto& n) { return n.first == chiave; }))
        immagini_nuove_.emplace_back(chiave, dati);
    return chiave;
}

bool AGENDA::registra(bool attendi) {
    registrazione_.stop();
    // A note shown read-only (a hit without a day) is never written. A write's
    // error boxes take the focus from the note and give it back: that is
    // neither a change nor a leave, and must not write (and fail) again.
    if (!da_registrare() || ui->RichTextBox1->isReadOnly()) return !da_registrare();
    if (scrivendo_) return false;
    const std::uint64_t versione = versione_;
    const bool tasti = std::exchange(tasti_dall_ultima_, false);
    NotaAgenda n;
    immagini_nuove_.clear();
    // A note the memory cannot hold as RTF stays pending, said once.
    if (!entro_la_memoria(QStringLiteral("Memoria insufficiente: la nota non è stata registrata."), [&] {
            n.testo = ui->RichTextBox1->toPlainText();
            n.testo_rtf = QString::fromLatin1(rtf_nota(
                *ui->RichTextBox1->document(), [this](const QByteArray& d) { return chiave_immagine(d); }));
        })) {
        rifiuto_ = vmx::VMX_MEMORIA;
        rifiuto_detto_ = true;
        return false;
    }
    ultima_registrazione_.restart();
    scrivendo_ = true;
    // Typing waits for nobody long: a moment for another's read to end (a
    // colleague's list, a backup), and a file held longer is tried again later.
    struct AttesaBreve {
        const int ordinaria = vmx::VmxAttesa();
        explicit AttesaBreve(bool breve) {
            if (breve) vmx::VmxImpostaAttesa(std::min(ordinaria, ATTESA_BREVE_MS));
        }
        ~AttesaBreve() { vmx::VmxImpostaAttesa(ordinaria); }
    };
    std::int16_t esito = vmx::VMX_MEMORIA;
    // The photos' bytes are megabytes: memory that runs out leaves the note pending, said.
    const bool in_memoria =
        entro_la_memoria(QStringLiteral("Memoria insufficiente: la nota non è stata registrata."), [&] {
            const AttesaBreve attesa(!attendi);
            if (immagini_nuove_.empty()) {
                esito = registra_nota(giorno_corrente_, nome_utente, n, immagini_nuove_);
                return;
            }
            // A photo new to the file takes a moment to store: said while it lasts.
            const LetturaLunga foto =
                LetturaLunga::in_corso(QStringLiteral("Registrazione della nota in corso…"));
            esito = registra_nota(giorno_corrente_, nome_utente, n, immagini_nuove_);
        });
    scrivendo_ = false;
    if (!in_memoria) rifiuto_detto_ = true;
    if (esito == vmx::VMX_OK) {
        for (const auto& foto : immagini_nuove_)
            immagini_registrate_.insert(foto.first);
        immagini_nuove_.clear();
        versione_registrata_ = versione;
        rifiuto_ = 0;
        rifiuto_detto_ = false;
        programma(0);
        return !da_registrare();
    }
    immagini_nuove_.clear();
    rifiuto_ = esito;
    // A text no record may hold has been said.
    if (esito == vmx::VMX_ARGOMENTO_NON_VALIDO) rifiuto_detto_ = true;
    if (esito == vmx::VMX_SOLA_LETTURA) {
        // Every write would be refused again: the refusal said once, the note
        // goes back to what is stored and is read from now on. (After the
        // editor is done with the key that changed it.)
        if (!sola_lettura_) {
            sola_lettura_ = true;
            stato_archivi = esito;
            errore_archivi(4, 21, 1289);
        }
        ui->RichTextBox1->setReadOnly(true);
        QMetaObject::invokeMethod(
            this,
            [this] {
                NotaAgenda salvata;
                carica(leggi_nota(giorno_corrente_, nome_utente, salvata) ? salvata.testo_rtf : QString());
            },
            Qt::QueuedConnection);
        return false;
    }
    if (attendi) return false; // the leave asks what to do
    // Said once, when the typing pauses: a box that comes up under the
    // fingers takes the keys meant for the note. Tried again meanwhile.
    if (!rifiuto_detto_ && !tasti) {
        rifiuto_detto_ = true;
        if (esito == vmx::VMX_OCCUPATO) {
            const vmx::Occupato o = vmx::VmxUltimoOccupato();
            messaggio("Archivio in uso: " + QDir::toNativeSeparators(QString::fromStdString(o.database)) +
                          QChar(13) + "È tenuto aperto " +
                          QString::fromLocal8Bit(vmx::descrivi_detentori(o.detentori)) +
                          ": finché resta aperto la nota non vi si registra. Resta com'è scritta e sarà "
                          "registrata appena l'archivio sarà libero.",
                      48, "Agenda");
        } else {
            stato_archivi = esito;
            errore_archivi(4, 21, 1289);
        }
    }
    if (!registrazione_.isActive()) registrazione_.start(1000);
    return false;
}

QString AGENDA::motivo_rifiuto() const {
    switch (rifiuto_) {
    case vmx::VMX_OCCUPATO: {
        const vmx::Occupato o = vmx::VmxUltimoOccupato();
        return "l'archivio " + QFileInfo(QString::fromStdString(o.database)).fileName() +
               " è tenuto aperto " + QString::fromLocal8Bit(vmx::descrivi_detentori(o.detentori));
    }
    case vmx::VMX_FILE_MANCANTE:
        return QStringLiteral("l'archivio dell'agenda non è aperto");
    case vmx::VMX_DISCO_PIENO:
        return QStringLiteral("il disco è pieno");
    case vmx::VMX_MEMORIA:
        return QStringLiteral("la memoria non basta");
    case vmx::VMX_ARGOMENTO_NON_VALIDO:
        return QStringLiteral("contiene caratteri che un archivio non può tenere");
    default:
        return "l'archivio dell'agenda ha risposto con l'errore " + QString::number(rifiuto_);
    }
}

bool AGENDA::lascia_nota() {
    if (registra(true) || !da_registrare() || ui->RichTextBox1->isReadOnly()) return true;
    // Never lost unsaid: the user lets it go, or stays with it, told why
    // (and not told again by the writes that follow).
    rifiuto_detto_ = true;
    const QString giorno = data_seriale(giorno_corrente_).toString("dd/MM/yyyy");
    if (messaggio("La nota del " + giorno + " non è stata registrata: " + motivo_rifiuto() +
                      ". Lasciarla senza registrarla?",
                  292, "Agenda") != 6) {
        programma(1000);
        return false;
    }
    versione_registrata_ = versione_;
    return true;
}

void AGENDA::cambio_giorno() {
    const int giorno = giorno_seriale(ui->CSCalendar1->selectedDate());
    if (giorno != giorno_corrente_ && !lascia_nota()) {
        // The note not written stays, on its own day.
        const QSignalBlocker quieto(ui->CSCalendar1);
        ui->CSCalendar1->setSelectedDate(data_seriale(giorno_corrente_));
        ui->CSCalendar1->showSelectedDate();
        return;
    }
    giorno_corrente_ = giorno;
    NotaAgenda n;
    carica(leggi_nota(giorno_corrente_, nome_utente, n) ? n.testo_rtf : QString());
}

void AGENDA::data_odierna() {
    if (!lascia_nota()) return;
    ui->CSCalendar1->setSelectedDate(QDate::currentDate());
    ui->CSCalendar1->showSelectedDate();
    ui->HPScroll->setValue(giorno_seriale(QDate::currentDate()));
}

void AGENDA::allinea(Qt::Alignment allineamento) {
    formatta([this, allineamento] { ui->RichTextBox1->setAlignment(allineamento); });
}

void AGENDA::formatta(const std::function<void()>& cambio) {
    if (ui->RichTextBox1->isReadOnly()) {
        beep();
        return;
    }
    // The editor reports a format as a change of its text: it is one change.
    caricamento_ = true;
    cambio();
    caricamento_ = false;
    modificata();
}

void AGENDA::font_e_colore() {
    if (ui->RichTextBox1->isReadOnly()) {
        beep();
        return;
    }
    QTextEdit* e = ui->RichTextBox1;
    QFont carattere;
    QColor colore;
    valori_selezione(*e, carattere, colore);
    DialogoFontColore d(carattere, colore, this);
    if (utente().modale(d) != QDialog::Accepted) return;
    // Only what the user chose changes, character by character: a word in
    // italics stays so when the family or the size of the note changes.
    const QTextCharFormat nuovo = d.formato_scelto();
    if (nuovo.properties().isEmpty()) return;
    formatta([e, &nuovo] { e->mergeCurrentCharFormat(nuovo); });
}

void AGENDA::cerca(bool avanti) {
    const QString testo = ui->text1->text();
    if (testo.isEmpty()) return;
    const EsitoRicercaAgenda e =
        cerca_agenda(giorno_seriale(ui->CSCalendar1->selectedDate()), nome_utente, testo, avanti);
    if (!e.trovato) {
        beep();
        messaggio("Fine ricerca", 64, "Agenda");
        return;
    }
    // The note shown gives way to the hit: written first.
    if (!lascia_nota()) return;
    const bool senza_giorno = e.giorno <= 0;
    if (!senza_giorno) {
        ui->CSCalendar1->setSelectedDate(data_seriale(e.giorno));
        ui->CSCalendar1->showSelectedDate();
        // A day outside the bar's range stops at its end: that must not move
        // the calendar off the hit, or the note would be written under that end.
        const QSignalBlocker quieta(ui->HPScroll);
        ui->HPScroll->setValue(e.giorno);
    }
    carica(e.nota.testo_rtf);
    // A note without a day cannot be shown on the calendar: it is shown but never written under the day
    // shown.
    ui->RichTextBox1->setReadOnly(senza_giorno || sola_lettura_);
    QTextCursor c(ui->RichTextBox1->document());
    c.setPosition(e.inizio);
    c.setPosition(std::min(e.inizio + int(testo.size()), ui->RichTextBox1->document()->characterCount() - 1),
                  QTextCursor::KeepAnchor);
    ui->RichTextBox1->setTextCursor(c);
}

void AGENDA::stampa() {
    VSPrinter p;
    p.imposta_carattere(font_stampa);
    p.imposta_dimensione(dimensione_font);
    p.imposta_anteprima(false);
    p.inizia_documento();
    p.imposta_grassetto(true);
    p.scrivi(QString());
    p.scrivi("Data: " + ui->CSCalendar1->selectedDate().toString("dd/MM/yyyy"));
    p.scrivi(QString());
    p.imposta_grassetto(false);
    if (!ui->RichTextBox1->document()->isEmpty()) p.scrivi_testo_ricco(*ui->RichTextBox1->document());
    p.fine_documento();
}

bool AGENDA::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->RichTextBox1) {
        if (e->type() == QEvent::FocusIn) giorno_corrente_ = giorno_seriale(ui->CSCalendar1->selectedDate());
        // Another window taking the focus (a message box, a menu, another
        // program) is not leaving the note: the system may tell it late,
        // after a failed write's boxes have closed.
        if (e->type() == QEvent::FocusOut && !fuoco_da_altra_finestra(static_cast<QFocusEvent*>(e)))
            registragg();
    }
    return QWidget::eventFilter(o, e);
}

void AGENDA::closeEvent(QCloseEvent* e) {
    if (!lascia_nota()) {
        e->ignore();
        return;
    }
    chiudi_gg();
    chiusa_ = true;
    QWidget::closeEvent(e);
}
