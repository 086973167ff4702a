#include "MESSAGG.h"
#include "sfondo.h"

#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

#include "finestra.h"
#include "misure_finestra.h"
#include "ui_MESSAGG.h"
#include "utente.h"

QString messaggio_testo;
int messaggio_stile = 0;
QString messaggio_titolo;
int messaggio_risposta = 0;
bool messaggio_esc_annulla = false;

MESSAGG::Aspetto MESSAGG::aspetto(int stile) {
    switch (stile) {
    case 16:
        return {false, 1, 4};
    case 64:
        return {false, 1, 2};
    case 4:
    case 36:
        return {true, 2, 3};
    case 292:
        return {true, 3, 3};
    case 308:
        return {true, 3, 1};
    case 65:
        return {true, 2, 1};
    default:
        return {false, 1, 1}; // 48, 49 and any code the box does not know
    }
}

MESSAGG::Misure MESSAGG::misure(int w) {
    Misure m;
    if (w < 6750)
        m = {4785, 960, 480, 3375, 1665, 1050, 2385, false};
    else if (w < 18000)
        m = {6795, 960, 300, 5295, 2670, 2062, 3397, false};
    else if (w < 27000)
        m = {9015, 960, 360, 7575, 3780, 3172, 4507, false};
    else
        m = {11235, 960, 240, 9855, 4890, 4282, 5617, false};
    if (w < 2800) {
        m.label_sinistra = 1;
        m.label_larghezza = 4780;
        m.centrato = true;
    }
    return m;
}

namespace {
// Set while a box is built only to measure a text: it neither beeps nor
// touches the answer or the pointer.
bool solo_misura = false;
} // namespace

bool MESSAGG::mostra_intero(const QString& testo, int stile, const QString& titolo) {
    const QString t = std::exchange(messaggio_testo, testo);
    const int s = std::exchange(messaggio_stile, stile);
    const QString ti = std::exchange(messaggio_titolo, titolo);
    solo_misura = true;
    bool intero = false;
    {
        const MESSAGG box;
        const QLabel* l = box.ui->Label1;
        intero = l->heightForWidth(l->width()) <= l->height();
    }
    solo_misura = false;
    messaggio_testo = t;
    messaggio_stile = s;
    messaggio_titolo = ti;
    return intero;
}

MESSAGG::MESSAGG(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::MESSAGG>()) {
    ui->setupUi(this);
    applica_sfondo(this);
    QFont f("MS Sans Serif");
    f.setPointSizeF(9.75);
    setFont(f);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(36, 36));
    ui->Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(36, 36));
    ui->Image3->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(36, 36));
    ui->Image4->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(36, 36));
    connect(ui->command1, &QPushButton::clicked, this, [this] { rispondi(1); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { rispondi(6); });
    connect(ui->Command3, &QPushButton::clicked, this, [this] { rispondi(7); });

    if (!solo_misura) {
        beep();
        messaggio_risposta = 0;
        // The caller's hourglass gives way to the normal pointer while the box is up.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    esc_annulla_ = messaggio_esc_annulla;

    QString testo = messaggio_testo;
    testo.replace("\r\n", "\n").replace('\r', '\n');
    ui->Label1->setText(testo);
    ui->Label2->setText(testo);
    setWindowTitle(messaggio_titolo.isEmpty() ? QApplication::applicationName() : messaggio_titolo);

    Aspetto a = aspetto(messaggio_stile);
    ui->command1->setVisible(!a.due_pulsanti);
    ui->Command2->setVisible(a.due_pulsanti);
    ui->Command3->setVisible(a.due_pulsanti);
    if (messaggio_stile == 65) {
        ui->Command2->setText("OK");
        ui->Command3->setText("Annulla");
    }
    if (messaggio_stile == 292 || messaggio_stile == 308) {
        setTabOrder(ui->Command3, ui->command1);
        setTabOrder(ui->command1, ui->Command2);
    }
    QPushButton* iniziale = a.pulsante_iniziale == 1   ? ui->command1
                            : a.pulsante_iniziale == 2 ? ui->Command2
                                                       : ui->Command3;
    for (QPushButton* b : {ui->command1, ui->Command2, ui->Command3}) {
        b->setAutoDefault(true);
        b->setDefault(b == iniziale);
    }
    iniziale->setFocus();

    // The one-line width of the text (its longest line) chooses the size.
    QFontMetrics fm(ui->Label2->font());
    int px = 0;
    for (const QString& riga : testo.split('\n'))
        px = std::max(px, fm.horizontalAdvance(riga));
    int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    larghezza_testo_ = qRound(px * 1440.0 / dpi);
    ui->Label2->resize(px, ui->Label2->height());

    Misure m = misure(larghezza_testo_);
    const int bordo = 4785 - 4665; // the design's frame: box width minus client width
    // A title wider than the box takes the next width the text would take,
    // and beyond the widest the box grows: the title is shown whole.
    const int titolo = larghezza_titolo(this, windowTitle());
    for (int soglia : {6750, 18000, 27000})
        if (twip_in_pixel(m.larghezza_box - bordo) < titolo && larghezza_testo_ < soglia) m = misure(soglia);
    // A text that would not show whole at that width (a long file name
    // wrapping its first line) takes the next width: the box keeps its height.
    for (int soglia : {6750, 18000, 27000}) {
        const Misure piu = misure(soglia);
        if (piu.larghezza_box <= m.larghezza_box) continue;
        if (ui->Label1->heightForWidth(twip_in_pixel(m.label_larghezza)) <= twip_in_pixel(1335)) break;
        m = piu;
    }
    setFixedSize(std::max(twip_in_pixel(m.larghezza_box - bordo), titolo), twip_in_pixel(2145));
    ui->Label1->setGeometry(twip_in_pixel(m.label_sinistra), twip_in_pixel(m.label_alto),
                            twip_in_pixel(m.label_larghezza), twip_in_pixel(1335));
    ui->Label1->setAlignment(m.centrato ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    ui->command1->move(twip_in_pixel(m.ok_sinistra), ui->command1->y());
    ui->Command2->move(twip_in_pixel(m.si_sinistra), ui->Command2->y());
    ui->Command3->move(twip_in_pixel(m.no_sinistra), ui->Command3->y());

    QLabel* icone[] = {ui->Image1, ui->Image2, ui->Image3, ui->Image4};
    for (int i = 0; i < 4; ++i)
        icone[i]->setVisible(i + 1 == a.icona);

    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = s->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

MESSAGG::~MESSAGG() = default;

void MESSAGG::rispondi(int risposta) {
    messaggio_risposta = risposta;
    done(QDialog::Accepted);
}

void MESSAGG::keyPressEvent(QKeyEvent* e) {
    // Esc presses "OK" of a one-button box and "NO"/"Annulla" of a two-button
    // one, the safe answer of every question the program asks; a question that
    // can be withdrawn closes with no answer instead.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (esc_annulla_)
            done(QDialog::Rejected);
        else
            (ui->command1->isVisibleTo(this) ? ui->command1 : ui->Command3)->click();
        return;
    }
    QDialog::keyPressEvent(e);
}
