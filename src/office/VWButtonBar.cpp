#include "VWButtonBar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QToolButton>

#include "TestoDocumento.h"
#include "VWRuler.h"
#include "campo_numero.h"

namespace barra_pulsanti {
// The kinds of tab stop in the order the button offers them, with its caption.
const std::pair<QTextOption::TabType, const char*> TIPI[] = {{QTextOption::LeftTab, "L"},
                                                             {QTextOption::CenterTab, "C"},
                                                             {QTextOption::RightTab, "R"},
                                                             {QTextOption::DelimiterTab, "D"}};
} // namespace barra_pulsanti

VWButtonBar::VWButtonBar(QWidget* padre) : QWidget(padre) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    tabulazioni_ = pulsante("tabulazioniPulsante", "L", "Tabulazioni", false);
    l->addWidget(tabulazioni_);
    carattere_ = new QFontComboBox(this);
    carattere_->setObjectName("carattereCombo");
    carattere_->setMaximumWidth(170);
    l->addWidget(carattere_);
    dimensione_ = new QComboBox(this);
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
    auto* allineamenti = new QButtonGroup(this);
    for (QToolButton* b : {grassetto_, corsivo_, sottolineato_, sinistra_, centro_, destra_, giustifica_})
        l->addWidget(b);
    for (QToolButton* b : {sinistra_, centro_, destra_, giustifica_})
        allineamenti->addButton(b);
    allineamenti->setExclusive(true);
    l->addStretch();

    connect(tabulazioni_, &QToolButton::clicked, this, [this] {
        if (!righello_) return;
        int i = 0;
        while (barra_pulsanti::TIPI[i].first != righello_->tipo_tabulazione())
            ++i;
        const auto& prossimo = barra_pulsanti::TIPI[(i + 1) % 4];
        righello_->imposta_tipo_tabulazione(prossimo.first);
        tabulazioni_->setText(prossimo.second);
    });
    connect(carattere_, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (aggiornando_ || !testo_) return;
        QTextCharFormat fmt;
        fmt.setFontFamilies({f.family()});
        testo_->unisci_formato(fmt);
        testo_->dai_fuoco();
    });
    connect(dimensione_, &QComboBox::textActivated, this, [this](const QString& t) {
        // "10,5" as the keypad types it, or "10.5".
        const double v = numero_decimale(t);
        if (aggiornando_ || !testo_ || v <= 0) return;
        QTextCharFormat fmt;
        fmt.setFontPointSize(v);
        testo_->unisci_formato(fmt);
        testo_->dai_fuoco();
    });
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
    const std::pair<QToolButton*, Qt::Alignment> allinea[] = {{sinistra_, Qt::AlignLeft | Qt::AlignAbsolute},
                                                              {centro_, Qt::AlignHCenter},
                                                              {destra_, Qt::AlignRight | Qt::AlignAbsolute},
                                                              {giustifica_, Qt::AlignJustify}};
    for (auto [b, a] : allinea)
        connect(b, &QToolButton::clicked, this, [this, a = a] {
            if (testo_) testo_->imposta_allineamento(a);
        });
}

QToolButton* VWButtonBar::pulsante(const char* nome, const QString& testo, const QString& suggerimento,
                                   bool bistabile) {
    auto* b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(testo);
    b->setToolTip(suggerimento);
    b->setCheckable(bistabile);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(24, 24);
    return b;
}

void VWButtonBar::collega(TestoDocumento* testo, VWRuler* righello) {
    testo_ = testo;
    righello_ = righello;
    connect(testo_, &TestoDocumento::stato_cambiato, this, &VWButtonBar::aggiorna);
    aggiorna();
}

void VWButtonBar::aggiorna() {
    if (!testo_) return;
    aggiornando_ = true;
    const QTextCharFormat f = testo_->formato_corrente();
    const QFont font = f.font().resolve(testo_->documento()->defaultFont());
    carattere_->setCurrentFont(font);
    dimensione_->setEditText(
        QString::number(font.pointSizeF() > 0 ? font.pointSizeF() : 12).replace('.', ','));
    grassetto_->setChecked(font.bold());
    corsivo_->setChecked(font.italic());
    sottolineato_->setChecked(font.underline());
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
