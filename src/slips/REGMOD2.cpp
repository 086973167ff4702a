/*
 * Edits print templates: their paper, their size and the text, font size and bold flag of each
 * row. One row at a time is on screen: Spin1 holds its number, mostra_riga brings it from the row
 * arrays into the controls, and the controls' handlers write changes back to the same arrays.
 * carica_modulo fills the arrays from a stored template, registra saves them and anteprima prints
 * them unsaved. Rows count from 1, and caricamento_in_corso must be true while code, not the user,
 * changes RTESTA.
 */
#include "REGMOD2.h"

#include <QEvent>
#include <QFontDatabase>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QValidator>
#include <utility>

#include "ANTEP.h"
#include "Spinner.h"
#include "archivi.h"
#include "campo_importo.h"
#include "campo_numero.h"
#include "contesto.h"
#include "finestra.h"
#include "finestre.h"
#include "fuoco_finestra.h"
#include "fuoco_rifiuti.h"
#include "moduli.h"
#include "solo_cifre.h"
#include "ui_REGMOD2.h"
#include "utente.h"

REGISTRA_FINESTRA("p1", REGMOD2);

namespace {
// The rows a template typed here may use ("Righe:" takes two digits up to 50);
// the record holds RIGHE_MODULO.
constexpr int RIGHE_EDITOR = 50;
} // namespace

// The row box takes no more characters than the column count as the user
// types; a code inserted by the lists may make the row longer, as it always could.
class LimiteRiga : public QValidator {
public:
    using QValidator::QValidator;
    // Wide enough not to matter until a column count is entered or a template loaded.
    int limite = 32767;
    // A text exactly as long as the limit is accepted. Invalid makes QLineEdit refuse the
    // keystroke, while setText does not pass through this refusal, which is how inserted codes can
    // exceed the limit.
    State validate(QString& testo, int&) const override {
        return testo.size() <= limite ? Acceptable : Invalid;
    }
};

namespace regmod2 {
// Column c sits at index c - 1 and shows the tens digit only: column 10 gets 1 at index 9, column
// 100 gets 0, column 150 gets 5 at the last index.
QString righello_decine() {
    QString r(150, ' ');
    for (int c = 10; c <= 150; c += 10)
        r[c - 1] = QChar('0' + (c / 10) % 10);
    return r;
}
// Ten digits repeated 15 times give the same 150 columns as the tens ruler, so the two line up.
QString righello_unita() {
    return QString("1234567890").repeated(15);
}
} // namespace regmod2

REGMOD2::REGMOD2(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGMOD2>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    QFont fisso("Courier New", 9);
    fisso.setStyleHint(QFont::TypeWriter);
    for (QWidget* w :
         {static_cast<QWidget*>(ui->List1), static_cast<QWidget*>(ui->List2), static_cast<QWidget*>(ui->Lab1),
          static_cast<QWidget*>(ui->LAB2), static_cast<QWidget*>(ui->RTESTA)})
        w->setFont(fisso);
    // The canvas holds all 150 columns, scrolled into view.
    ui->telaWidget->resize(twip_in_pixel(17000), ui->telaWidget->sizeHint().height());
    for (QWidget* w : {static_cast<QWidget*>(ui->Lab1), static_cast<QWidget*>(ui->LAB2),
                       static_cast<QWidget*>(ui->RTESTA)})
        w->setMinimumWidth(twip_in_pixel(15800));
    ui->Lab1->setText(regmod2::righello_decine());
    ui->LAB2->setText(regmod2::righello_unita());
    ui->Lab1->setStyleSheet("background: lightgray");
    ui->LAB2->setStyleSheet("background: lightgray");
    // The window is the Qt parent of the validator and deletes it; limite_ only points to it.
    limite_ = new LimiteRiga(this);
    ui->RTESTA->setValidator(limite_);
    // Whole numbers of three and two digits, and a length of two digits and one decimal.
    prepara_campo_numero(ui->text2, 3);
    // "Righe:" takes no number above the editor's rows, as it is typed.
    accetta_solo(ui->text3, "[0-4]?[0-9]|50");
    prepara_campo_numero(ui->text1, 2, 1);

    // An unused row holds a single blank, not an empty string; mostra_riga relies on this to show
    // it as empty.
    for (int r = 0; r <= RIGHE_MODULO; ++r) {
        testo_righe[std::size_t(r)] = " ";
        dimensione_righe[std::size_t(r)] = rec_param.dimensione_carattere;
    }
    for (int d = 8; d <= 72; ++d)
        ui->combo2->addItem(QString::number(d));
    ui->combo2->setCurrentText(QString::number(rec_param.dimensione_carattere));
    riempi_nomi();
    ui->combo1->setCurrentIndex(-1);
    ui->combo1->lineEdit()->setMaxLength(40);
    for (const CodiceModulo& c : codici_modulo()) {
        ui->List1->addItem(voce_codice(c));
        ui->List2->addItem(voce_codice(c));
    }
    ui->List2->hide();
    // Only row 1 can be reached until a row count is entered or a template loaded.
    ui->Spin1->imposta_minimo(1);
    ui->Spin1->imposta_massimo(1);
    ui->Spin1->imposta_valore(1);
    ui->Label1->setText("1");
    // The length belongs to continuous paper; carta_scelta enables it when Option2 is checked.
    ui->text1->setEnabled(false);
    ui->Label6->setEnabled(false);

    ui->combo1->lineEdit()->installEventFilter(this);
    ui->text2->installEventFilter(this);
    ui->text3->installEventFilter(this);
    connect(ui->combo1, &QComboBox::activated, this, [this] { carica_modulo(); });
    connect(ui->RTESTA, &QLineEdit::textChanged, this, &REGMOD2::testo_cambiato);
    connect(ui->Spin1, &Spinner::valore_cambiato, this, &REGMOD2::mostra_riga);
    // activated comes only from a choice by the user, so mostra_riga can set the size without it
    // being written back.
    connect(ui->combo2, &QComboBox::activated, this, [this] {
        dimensione_righe[std::size_t(riga_corrente())] = ui->combo2->currentText().toDouble();
    });
    // toggled also fires when mostra_riga sets the box. It then writes the flag just shown to the
    // row held by Spin1, so Spin1 must already be on that row.
    connect(ui->Check1, &QCheckBox::toggled, this,
            [this](bool g) { grassetto_righe[std::size_t(riga_corrente())] = g ? 1 : 0; });
    connect(ui->Option1, &QRadioButton::toggled, this, &REGMOD2::carta_scelta);
    connect(ui->CSCmdBtn1, &QToolButton::clicked, this, &REGMOD2::scambia_elenchi);
    for (QListWidget* l : {ui->List1, ui->List2})
        connect(l, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* voce) { inserisci_codice(voce->text()); });
    connect(ui->command1, &QPushButton::clicked, this, &REGMOD2::registra);
    connect(ui->command4, &QPushButton::clicked, this, &REGMOD2::elimina);
    connect(ui->command6, &QPushButton::clicked, this, &REGMOD2::anteprima);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGMOD2::~REGMOD2() = default;

int REGMOD2::riga_corrente() const {
    return ui->Spin1->valore();
}

// Empty or non-numeric text gives 0, which the callers treat as no value entered.
int REGMOD2::valore(const QString& testo) const {
    return testo.trimmed().toInt();
}

// Leaving the name box loads the template of that name, and leaving the column or row count
// applies the new limit. The event still goes on to the field itself.
bool REGMOD2::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        if (oggetto == ui->combo1->lineEdit()) carica_modulo();
        if (oggetto == ui->text2) lascia_colonne();
        if (oggetto == ui->text3) lascia_righe();
    }
    return QWidget::eventFilter(oggetto, evento);
}

// Rereads the names from the archive. Clearing the box would lose the typed name, and adding items
// to an empty box selects the first, so the text is saved, the selection removed and the text put
// back.
void REGMOD2::riempi_nomi() {
    const QString testo = ui->combo1->currentText();
    ui->combo1->clear();
    ui->combo1->addItems(nomi_moduli());
    ui->combo1->setCurrentIndex(-1);
    ui->combo1->setEditText(testo);
}

void REGMOD2::mostra_riga(int r) {
    ui->Label1->setText(QString::number(r));
    // An empty row is kept as the single blank it is stored as, but shows
    // empty: what is typed there starts at column 1, under the ruler's 1.
    const QString& testo = testo_righe[std::size_t(r)];
    // The old value is put back instead of false, because carica_modulo calls this with the flag
    // already set and needs it to stay set.
    const bool caricamento = std::exchange(caricamento_in_corso, true);
    ui->RTESTA->setText(testo == QLatin1String(" ") ? QString() : testo);
    caricamento_in_corso = caricamento;
    ui->combo2->setCurrentText(QString::number(int(dimensione_righe[std::size_t(r)])));
    ui->Check1->setChecked(grassetto_righe[std::size_t(r)] == 1);
}

void REGMOD2::testo_cambiato(const QString& testo) {
    // Without this test, showing an unused row would replace its stored blank with an empty
    // string.
    if (!caricamento_in_corso) testo_righe[std::size_t(riga_corrente())] = testo;
}

// Applies the column count to the row box. Too large a count is refused and leaves the old limit
// standing; a row already longer than the new limit is not cut.
bool REGMOD2::lascia_colonne() {
    const int c = valore(ui->text2->text());
    if (c > COLONNE_MASSIME) {
        beep();
        metti_fuoco(ui->text2);
        return false;
    }
    // With no count entered the row box takes one character, never none.
    limite_->limite = c == 0 ? 1 : c;
    return true;
}

bool REGMOD2::lascia_righe() {
    const int r = valore(ui->text3->text());
    if (r > RIGHE_EDITOR) {
        beep();
        metti_fuoco(ui->text3);
        return false;
    }
    // A zero count leaves the spinner's range alone. Lowering the count only puts the later rows
    // out of reach: their text stays in the arrays and is saved with the rest.
    if (r > 0) ui->Spin1->imposta_massimo(r);
    return true;
}

// Connected to Option1 alone, which toggles both when single sheets are chosen and when they are
// left. A single sheet has no length, so the field goes back to 0.
void REGMOD2::carta_scelta() {
    const bool continuo = ui->Option2->isChecked();
    ui->text1->setEnabled(continuo);
    ui->Label6->setEnabled(continuo);
    if (!continuo) ui->text1->setText("0");
}

// elenco_per_codice remembers which list is visible: 0 for List1, 1 for List2. Each call swaps
// them.
void REGMOD2::scambia_elenchi() {
    const bool per_codice = elenco_per_codice == 0;
    ui->List1->setVisible(!per_codice);
    ui->List2->setVisible(per_codice);
    elenco_per_codice = per_codice ? 1 : 0;
}

// Replaces everything on screen with the stored template of the name in the box. It runs both when
// a name is picked and when the name box is left.
void REGMOD2::carica_modulo() {
    const QString nome = ui->combo1->currentText();
    if (nome.isEmpty()) return;
    Modulo m;
    // A name without a template keeps the rows on screen: saved under the new
    // name they make a copy of the template shown.
    if (!leggi_modulo(nome, m)) return;
    ui->text2->setText(QString::number(m.colonne));
    ui->text3->setText(QString::number(m.righe));
    // Italian format with one decimal, so a length of 12 shows as "12,0".
    ui->text1->setText(QLocale(QLocale::Italian).toString(m.lunghezza, 'f', 1));
    if (m.tipo == MODULO_CONTINUO)
        ui->Option2->setChecked(true);
    else
        ui->Option1->setChecked(true);
    // Called directly because picking an option that was already checked emits no signal.
    carta_scelta();
    // Written once more after the paper type is settled, since carta_scelta puts "0" in the field
    // whenever Option2 is not checked.
    if (m.tipo == MODULO_CONTINUO)
        ui->text1->setText(QLocale(QLocale::Italian).toString(m.lunghezza, 'f', 1));
    if (m.orientamento == ORIENTAMENTO_ORIZZONTALE)
        ui->Option3->setChecked(true);
    else
        ui->Option4->setChecked(true);
    // Set here because the limit otherwise changes only when the user leaves the column field.
    limite_->limite = m.colonne == 0 ? 1 : m.colonne;
    // All the rows of the record are copied, even past m.righe, so raising the row count later
    // brings back what they hold. Sizes lose their decimals: 9.5 becomes 9.
    for (int r = 1; r <= RIGHE_MODULO; ++r) {
        testo_righe[std::size_t(r)] = m.testo[std::size_t(r)];
        dimensione_righe[std::size_t(r)] = int(m.dimensione[std::size_t(r)]);
        grassetto_righe[std::size_t(r)] = m.grassetto[std::size_t(r)];
    }
    caricamento_in_corso = true;
    ui->Spin1->imposta_massimo(std::max<int>(1, m.righe));
    ui->Spin1->imposta_valore(1);
    // Shown directly, so that row 1 is refreshed even if the spinner was already on it.
    mostra_riga(1);
    caricamento_in_corso = false;
}

void REGMOD2::inserisci_codice(const QString& voce) {
    // The code goes at the end of the row, wherever the cursor is. The change of text reaches
    // testo_cambiato, which stores it in the row.
    ui->RTESTA->setText(ui->RTESTA->text() + inserimento_codice(voce));
}

// Saves the rows on screen under the name in the box. Everything is checked and an overwrite
// confirmed before the record is built, and the editor is emptied only after the save succeeds.
void REGMOD2::registra() {
    const QString nome = ui->combo1->currentText();
    // Each refusal beeps and puts the focus in the field to mend; a click on
    // "&Registra" right after typing too many columns or rows is refused here
    // too, since leaving the field could not stop the click.
    const auto rifiuta = [](QWidget* campo) {
        beep();
        metti_fuoco(campo);
    };
    if (nome.isEmpty()) return rifiuta(ui->combo1);
    const int colonne = valore(ui->text2->text());
    if (colonne == 0 || colonne > COLONNE_MASSIME) return rifiuta(ui->text2);
    const int righe = valore(ui->text3->text());
    if (righe == 0 || righe > RIGHE_EDITOR) return rifiuta(ui->text3);
    const double lunghezza = valore_campo_numero(ui->text1);
    // Only continuous paper needs a length; for single sheets 0 is stored whatever the field says.
    if (ui->Option2->isChecked() && lunghezza == 0) {
        beep();
        const QString testo = "Non è stata inserita la lunghezza del modulo";
        messaggio(testo, 48, "Errore");
        fuoco_dopo_rifiuto(this, testo, ui->text1);
        return;
    }
    Modulo esistente;
    // Kept for later use too: a new name must be added to the list at the end, while an
    // overwritten one is already there.
    const bool esiste = leggi_modulo(nome, esistente);
    const QString sovrascrivi = "Il modulo risulta già registrato con lo stesso nome. Vuoi sovrascrivere?";
    // The answer 7 leaves both the stored template and the rows on screen as they are.
    if (esiste && messaggio(sovrascrivi, 292, "") == 7) {
        fuoco_dopo_rifiuto(this, sovrascrivi, nullptr);
        return;
    }

    Modulo m;
    m.colonne = std::int16_t(colonne);
    m.righe = std::int16_t(righe);
    m.lunghezza = ui->Option2->isChecked() ? lunghezza : 0;
    m.tipo = ui->Option1->isChecked() ? MODULO_FOGLIO_SINGOLO : MODULO_CONTINUO;
    m.orientamento = ui->Option3->isChecked() ? ORIENTAMENTO_ORIZZONTALE : ORIENTAMENTO_VERTICALE;
    // Every row of the record is written, not just the first m.righe, and an emptied row goes back
    // to the single blank that stands for an unused one.
    for (int r = 1; r <= RIGHE_MODULO; ++r) {
        QString& t = testo_righe[std::size_t(r)];
        if (t.isEmpty()) t = " ";
        m.testo[std::size_t(r)] = t;
        m.dimensione[std::size_t(r)] = dimensione_righe[std::size_t(r)];
        m.grassetto[std::size_t(r)] = std::int16_t(grassetto_righe[std::size_t(r)]);
    }
    // A template that did not land keeps its rows on screen for another try.
    if (!registra_modulo(nome, m)) return;
    azzera();
    // Cut to 40 characters, the most the name box lets the user type.
    if (!esiste) ui->combo1->addItem(nome.left(40));
    // Adding to an empty list would choose the name again.
    ui->combo1->setCurrentIndex(-1);
    ui->combo1->setEditText(QString());
    ui->combo1->setFocus();
}

// Returns the editor to an empty template with one reachable row. Font sizes, paper type and
// orientation are left as they were.
void REGMOD2::azzera() {
    for (int r = 0; r <= RIGHE_MODULO; ++r)
        testo_righe[std::size_t(r)] = " ";
    ui->combo1->setCurrentIndex(-1);
    ui->combo1->setEditText(QString());
    ui->text2->clear();
    ui->text3->clear();
    ui->Spin1->imposta_massimo(1);
    ui->Spin1->imposta_valore(1);
    ui->Label1->setText("1");
    // Clearing the box would otherwise store an empty string in row 1 over the blank just put
    // there.
    caricamento_in_corso = true;
    ui->RTESTA->clear();
    caricamento_in_corso = false;
    limite_->limite = 1;
    // With signals on, unticking the box would run the handler that writes the bold flag of the
    // current row.
    ui->Check1->blockSignals(true);
    ui->Check1->setChecked(false);
    ui->Check1->blockSignals(false);
}

void REGMOD2::elimina() {
    const QString nome = ui->combo1->currentText();
    if (nome.isEmpty()) return;
    if (messaggio("Conferma cancellazione del modulo selezionato", 292, "") == 7) return;
    const std::int16_t stato = elimina_modulo(nome);
    // A template that is not found counts as deleted, since the outcome is the same; any other
    // status is a failure.
    if (stato != vmx::VMX_OK && stato != vmx::VMX_NON_TROVATO) {
        // The template is still there: say so and keep it on screen.
        stato_archivi = stato;
        errore_archivi(6, 23, 1490);
        return;
    }
    azzera();
    ui->combo2->setCurrentText(QString::number(rec_param.dimensione_carattere));
    // The list is read again so that the deleted name disappears; azzera has already emptied the
    // text, so nothing is carried over.
    riempi_nomi();
    ui->combo1->setEditText(QString());
    ui->combo1->setFocus();
}

// Prints the rows from the arrays to the preview, so changes show before they are saved.
// Orientation, paper and preview mode are set before the document begins.
void REGMOD2::anteprima() {
    utente().clessidra(true);
    VSPrinter& p = ANTEP::istanza()->componente();
    p.imposta_orientamento(ui->Option3->isChecked() ? 1 : 0);
    p.imposta_carta_a4();
    p.imposta_anteprima(true);
    p.inizia_documento();
    p.imposta_carattere(font_stampa);
    p.imposta_dimensione(dimensione_font);
    // The smaller of the two numbers keeps the index inside the arrays. With no row count entered
    // the loop does not run and the document has no rows.
    for (int r = 1; r <= std::min(valore(ui->text3->text()), RIGHE_MODULO); ++r) {
        p.imposta_dimensione(dimensione_righe[std::size_t(r)]);
        p.imposta_grassetto(grassetto_righe[std::size_t(r)] == 1);
        p.scrivi(testo_righe[std::size_t(r)]);
    }
    p.imposta_grassetto(false);
    // The hourglass goes off before the preview opens, as the user has to work in that window.
    utente().clessidra(false);
    p.fine_documento();
    utente().modale(*ANTEP::istanza());
    // Comes last because p belongs to the ANTEP instance and the modal window is that instance.
    ANTEP::scarica();
}
