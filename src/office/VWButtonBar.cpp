/*
 * Builds a row of controls that show and change the format at a text document's caret. Control
 * flows one way through clicks, Return or a list choice, which merge a small character format or
 * an alignment into the document, and back through stato_cambiato, which makes aggiorna reread the
 * document and redraw the controls. The document is thus the source of what the bar shows, and
 * text typed in a box counts for nothing until applied. Until collega supplies a document, the
 * formatting handlers do nothing.
 */
#include "VWButtonBar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QToolButton>

#include "TestoDocumento.h"
#include "VWRuler.h"
#include "campo_numero.h"
#include "fuoco_rifiuti.h"
#include "utente.h"

namespace barra_pulsanti {
// The kinds of tab stop in the order the button offers them, with its caption.
const std::pair<QTextOption::TabType, const char*> TIPI[] = {{QTextOption::LeftTab, "L"},
                                                             {QTextOption::CenterTab, "C"},
                                                             {QTextOption::RightTab, "R"},
                                                             {QTextOption::DelimiterTab, "D"}};

// A box whose text is applied whole: Return hands it over, and leaving the
// box drops what was typed there, the box picking no entry of itself on the
// way out as an editable list otherwise does.
template <class Casella> class CasellaIntera : public Casella {
public:
    explicit CasellaIntera(QWidget* padre) : Casella(padre) {}
    // Both hooks are optional: with invio empty, Return goes to the base class, and with uscita
    // empty, leaving the box runs just the base handling.
    std::function<void()> invio;
    std::function<void()> uscita;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Return stops here when invio is set. Passed on to an editable combo box, it could also
        // add the typed text to the list and emit textActivated, applying the value a second time.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && invio) return invio();
        Casella::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        // Opening the box's own drop-down list also takes the focus, with PopupFocusReason; that
        // is not leaving, so the typed text stays.
        if (e->reason() != Qt::PopupFocusReason && uscita) uscita();
        // The line edit stays muted while the base class handles the loss of focus, since its
        // editingFinished signal is what makes an editable box pick an entry. The blocker must
        // therefore outlive the call below.
        const QSignalBlocker muta(this->lineEdit());
        Casella::focusOutEvent(e);
    }
};
} // namespace barra_pulsanti

VWButtonBar::VWButtonBar(QWidget* padre) : QWidget(padre) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    tabulazioni_ = pulsante("tabulazioniPulsante", "L", "Tabulazioni", false);
    l->addWidget(tabulazioni_);
    // The local pointer keeps the derived type, because invio and uscita, set further down, are
    // not reachable through carattere_ as a plain combo box.
    auto* carattere = new barra_pulsanti::CasellaIntera<QFontComboBox>(this);
    carattere_ = carattere;
    carattere_->setObjectName("carattereCombo");
    carattere_->setMaximumWidth(170);
    l->addWidget(carattere_);
    auto* dimensione = new barra_pulsanti::CasellaIntera<QComboBox>(this);
    dimensione_ = dimensione;
    dimensione_->setObjectName("dimensioneCombo");
    dimensione_->setEditable(true);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72})
        dimensione_->addItem(QString::number(s));
    l->addWidget(dimensione_);
    grassetto_ = pulsante("grassettoPulsante", "G", "Grassetto", true);
    corsivo_ = pulsante("corsivoPulsante", "C", "Corsivo", true);
    sottolineato_ = pulsante("sottolineatoPulsante", "S", "Sottolineato", true);
    QFont g = grassetto_->font();
    g.setBold(true);
    grassetto_->setFont(g);
    QFont c = corsivo_->font();
    c.setItalic(true);
    corsivo_->setFont(c);
    QFont s = sottolineato_->font();
    s.setUnderline(true);
    sottolineato_->setFont(s);
    sinistra_ = pulsante("sinistraPulsante", QString::fromUtf8("⇤"), "Allinea a sinistra", true);
    centro_ = pulsante("centroPulsante", QString::fromUtf8("↔"), "Centra", true);
    destra_ = pulsante("destraPulsante", QString::fromUtf8("⇥"), "Allinea a destra", true);
    giustifica_ = pulsante("giustificaPulsante", QString::fromUtf8("☰"), "Giustifica", true);
    // In an exclusive group, checking one button unchecks the others; aggiorna relies on this and
    // checks just the one that applies.
    auto* allineamenti = new QButtonGroup(this);
    for (QToolButton* b : {grassetto_, corsivo_, sottolineato_, sinistra_, centro_, destra_, giustifica_})
        l->addWidget(b);
    for (QToolButton* b : {sinistra_, centro_, destra_, giustifica_})
        allineamenti->addButton(b);
    allineamenti->setExclusive(true);
    l->addStretch();

    // The current kind is held by the ruler, and the button shows its caption. With RightTab, i
    // stops at 2 and the next is entry 3, "D"; from there (3 + 1) % 4 gives 0, back to "L". The
    // search has no end test, so the ruler's kind must be one of those in TIPI.
    connect(tabulazioni_, &QToolButton::clicked, this, [this] {
        if (!righello_) return;
        int i = 0;
        while (barra_pulsanti::TIPI[i].first != righello_->tipo_tabulazione())
            ++i;
        const auto& prossimo = barra_pulsanti::TIPI[(i + 1) % 4];
        righello_->imposta_tipo_tabulazione(prossimo.first);
        tabulazioni_->setText(prossimo.second);
    });
    // A name or a size is applied whole, on Return or a choice from the list
    // (the box's own change signals come with every key typed: "D" of
    // "DejaVu Sans Mono" would be a font).
    carattere->invio = [this] { applica_carattere(carattere_->currentText()); };
    dimensione->invio = [this] { applica_dimensione(dimensione_->currentText()); };
    // Leaving either box without applying puts the document's own values back in both.
    carattere->uscita = dimensione->uscita = [this] { aggiorna(); };
    prepara_campo_numero(dimensione_->lineEdit(), 3, 2, true);
    connect(carattere_, &QComboBox::textActivated, this, &VWButtonBar::applica_carattere);
    connect(dimensione_, &QComboBox::textActivated, this, &VWButtonBar::applica_dimensione);
    // clicked comes from the user's action and not from setChecked, so aggiorna can set these
    // buttons without writing a format back. The format carries the weight alone, leaving family,
    // size and the rest out of the merge.
    connect(grassetto_, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        if (testo_) testo_->unisci_formato(f);
    });
    connect(corsivo_, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        if (testo_) testo_->unisci_formato(f);
    });
    connect(sottolineato_, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        if (testo_) testo_->unisci_formato(f);
    });
    // AlignAbsolute keeps left and right physical; without it Qt swaps the two in right-to-left
    // paragraphs.
    const std::pair<QToolButton*, Qt::Alignment> allinea[] = {{sinistra_, Qt::AlignLeft | Qt::AlignAbsolute},
                                                              {centro_, Qt::AlignHCenter},
                                                              {destra_, Qt::AlignRight | Qt::AlignAbsolute},
                                                              {giustifica_, Qt::AlignJustify}};
    // The alignment is copied into each lambda, as the array ends with the constructor while the
    // connections live on.
    for (auto [b, a] : allinea)
        connect(b, &QToolButton::clicked, this, [this, a = a] {
            if (testo_) testo_->imposta_allineamento(a);
        });
}

void VWButtonBar::applica_carattere(const QString& nome) {
    if (aggiornando_ || !testo_) return;
    // The fonts the box lists are those the system has; a name is matched
    // whatever its capitals, and stored as the system spells it.
    const int i = carattere_->findText(nome.trimmed(), Qt::MatchFixedString);
    if (i < 0) return rifiuta(carattere_, "Carattere non disponibile: " + nome.trimmed());
    QTextCharFormat fmt;
    fmt.setFontFamilies({carattere_->itemText(i)});
    // The format has to be in the document before the focus leaves the box, because leaving it
    // redraws the box from the document.
    testo_->unisci_formato(fmt);
    testo_->dai_fuoco();
}

void VWButtonBar::applica_dimensione(const QString& testo) {
    if (aggiornando_ || !testo_) return;
    // "10,5" as the keypad types it, or "10.5".
    const double v = numero_decimale(testo);
    // Both ends are accepted: 1 and 999 pass, while 0.5 is refused.
    if (v < 1 || v > 999)
        return rifiuta(dimensione_, "Dimensione del carattere non valida: " + testo.trimmed());
    QTextCharFormat fmt;
    fmt.setFontPointSize(v);
    testo_->unisci_formato(fmt);
    testo_->dai_fuoco();
}

// The order matters: aggiorna rewrites the box with the document's value, which would undo a
// selection made earlier, so selectAll comes last and the next key typed replaces the whole value.
// The reason is built by the caller beforehand, while the rejected text is still at hand.
void VWButtonBar::rifiuta(QComboBox* box, const QString& motivo) {
    beep();
    messaggio(motivo, 48, "VelmoraWrite");
    aggiorna();
    fuoco_dopo_rifiuto(window(), motivo, box);
    box->lineEdit()->selectAll();
}

QToolButton* VWButtonBar::pulsante(const char* nome, const QString& testo, const QString& suggerimento,
                                   bool bistabile) {
    auto* b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(testo);
    b->setToolTip(suggerimento);
    b->setCheckable(bistabile);
    b->setAutoRaise(true);
    // Without focus on click, the caret stays in the text and formatting applies there without a
    // trip back from the bar.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(24, 24);
    return b;
}

// Call this once the bar is built; the final aggiorna shows the format at the caret without
// waiting for the first signal. A null ruler merely makes the tab button ignore clicks.
void VWButtonBar::collega(TestoDocumento* testo, VWRuler* righello) {
    testo_ = testo;
    righello_ = righello;
    connect(testo_, &TestoDocumento::stato_cambiato, this, &VWButtonBar::aggiorna);
    aggiorna();
}

void VWButtonBar::aggiorna() {
    if (!testo_) return;
    // While this is set, applica_carattere and applica_dimensione return at once, so a signal
    // raised by filling the boxes cannot change the document. It must be cleared on every way out
    // after this point.
    aggiornando_ = true;
    const QTextCharFormat f = testo_->formato_corrente();
    // Attributes the caret's format leaves unset come from the document's default font: text
    // marked just bold still shows a family and a size.
    const QFont font = f.font().resolve(testo_->documento()->defaultFont());
    carattere_->setCurrentFont(font);
    // A name typed and not applied goes: the box shows the entry it stands on.
    if (carattere_->currentIndex() >= 0)
        carattere_->setEditText(carattere_->itemText(carattere_->currentIndex()));
    // pointSizeF is -1 for a font sized in pixels, and the box then shows 12. A size of 10.5 is
    // shown as "10,5".
    dimensione_->setEditText(
        QString::number(font.pointSizeF() > 0 ? font.pointSizeF() : 12).replace('.', ','));
    grassetto_->setChecked(font.bold());
    corsivo_->setChecked(font.italic());
    sottolineato_->setChecked(font.underline());
    // The mask keeps AlignAbsolute along with the horizontal flags, so single bits are tested
    // instead of whole values: AlignRight with AlignAbsolute still checks destra_. Left, or no
    // horizontal flag, falls to the last branch.
    const Qt::Alignment a = testo_->cursore().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        centro_->setChecked(true);
    else if (a & Qt::AlignRight)
        destra_->setChecked(true);
    else if (a & Qt::AlignJustify)
        giustifica_->setChecked(true);
    else
        sinistra_->setChecked(true);
    aggiornando_ = false;
}
