#include "VSPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "documento_testo.h"
#include "file_utente.h"
#include "porta_lettura.h"
#include "stampanti.h"
#include "utente.h"

namespace {

// Documents are laid out at a fixed resolution, whatever they are shown or
// printed on, so that the preview breaks lines and pages as the printer does.
constexpr double DPI_IMPAGINAZIONE = 1200;
constexpr double UNITA_PER_PUNTO = DPI_IMPAGINAZIONE / 72;

double mm_in_punti(double mm) {
    return mm * 72 / 25.4;
}

QPaintDevice& dispositivo_impaginazione() {
    static QImage immagine = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(DPI_IMPAGINAZIONE / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return immagine;
}

// Line breaks inside one written text start new lines of the same paragraph.
QString testo_da_impaginare(QString testo) {
    testo.replace("\r\n", QChar(QChar::LineSeparator));
    testo.replace(QChar('\n'), QChar(QChar::LineSeparator));
    testo.replace(QChar('\r'), QChar(QChar::LineSeparator));
    return testo;
}

QFont carattere_di(const RigaStampa& r) {
    QFont f(r.carattere);
    f.setPointSizeF(r.dimensione);
    f.setBold(r.grassetto);
    // Resolved for the layout resolution, so metrics match on every device.
    return QFont(f, &dispositivo_impaginazione());
}

// The font of a line resolved once for as long as lines keep it, with what a
// fixed-pitch font needs for measuring a plain line without shaping it: a
// year's journal is thousands of such lines.
struct CarattereRisolto {
    QString nome;
    double dimensione = -1;
    bool grassetto = false;
    QFont font;
    bool fisso = false;
    double avanzamento = 0; // layout units per character
    double passo = 0;       // line spacing, layout units
};

const CarattereRisolto& carattere_risolto(const RigaStampa& r) {
    static CarattereRisolto c;
    if (c.nome == r.carattere && c.dimensione == r.dimensione && c.grassetto == r.grassetto) return c;
    c.nome = r.carattere;
    c.dimensione = r.dimensione;
    c.grassetto = r.grassetto;
    c.font = carattere_di(r);
    QFontMetricsF metriche(c.font, &dispositivo_impaginazione());
    const double larghezza_m = metriche.horizontalAdvance(QChar('M'));
    c.fisso = QFontInfo(c.font).fixedPitch() && larghezza_m == metriche.horizontalAdvance(QChar('i')) &&
              larghezza_m == metriche.horizontalAdvance(QStringLiteral("0123456789")) / 10;
    c.avanzamento = larghezza_m;
    c.passo = metriche.lineSpacing();
    return c;
}

// The width (layout units) of a line of plain Latin-1 characters in a fixed-pitch font; none otherwise.
std::optional<double> larghezza_semplice(const CarattereRisolto& c, const QString& testo) {
    if (!c.fisso) return std::nullopt;
    for (QChar ch : testo) {
        const ushort u = ch.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u > 0xff) return std::nullopt;
    }
    return c.avanzamento * double(testo.size());
}

// Lays a paragraph out in lines of the given width (layout units); returns the line pitch.
double impagina(QTextLayout& layout, double larghezza) {
    QFontMetricsF m(layout.font(), &dispositivo_impaginazione());
    QTextOption opzioni;
    opzioni.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opzioni);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(larghezza);
        l.setPosition(QPointF(0, y));
        y += m.lineSpacing();
    }
    layout.endLayout();
    return m.lineSpacing();
}

std::shared_ptr<QTextDocument> nuovo_testo_ricco(const QFont& carattere, double larghezza) {
    // Rich text may name pictures by their paths: read through the door.
    std::shared_ptr<QTextDocument> doc = std::make_shared<DocumentoProtetto>();
    doc->documentLayout()->setPaintDevice(&dispositivo_impaginazione());
    doc->setDefaultFont(carattere);
    doc->setDocumentMargin(0);
    doc->setTextWidth(larghezza);
    return doc;
}

// Draws the share of a rich text from `inizio`, `altezza` high (layout
// units), with its top at the painter's origin. Only the lines inside it are
// drawn: a line of the page before or after, though clipped away, would stay
// in the file's text, found and copied twice. A paragraph cut by the share's
// edge is drawn line by line, as the layout would draw a line above the share too.
void disegna_fetta(QPainter& pittore, const QTextDocument& doc, double inizio, double altezza) {
    const QRectF fetta(0, inizio, doc.textWidth(), altezza);
    const double fine = fetta.bottom(), tolleranza = 1;
    pittore.translate(0, -inizio);
    pittore.setClipRect(fetta);
    QAbstractTextDocumentLayout* impaginazione = doc.documentLayout();
    double alto = inizio, basso = fine; // what the layout draws of the rest
    std::vector<QTextBlock> tagliati;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        const QTextBlock b = it.currentBlock();
        if (!b.isValid() || !b.layout()) continue;
        const QRectF posto = impaginazione->blockBoundingRect(b);
        if (posto.top() >= fine) break;
        const bool sopra = posto.top() < inizio - tolleranza && posto.bottom() > inizio + tolleranza;
        const bool sotto = posto.top() < fine - tolleranza && posto.bottom() > fine + tolleranza;
        if (sopra) alto = std::max(alto, posto.bottom());
        if (sotto) basso = std::min(basso, posto.top());
        if (sopra || sotto) tagliati.push_back(b);
    }
    if (basso - alto > 2 * tolleranza) {
        QAbstractTextDocumentLayout::PaintContext contesto;
        contesto.clip = QRectF(0, alto + tolleranza, fetta.width(), basso - alto - 2 * tolleranza);
        impaginazione->draw(&pittore, contesto);
    }
    for (const QTextBlock& b : tagliati) {
        const QTextLayout& layout = *b.layout();
        for (int k = 0; k < layout.lineCount(); ++k) {
            const QTextLine linea = layout.lineAt(k);
            const QRectF riga = linea.rect().translated(layout.position());
            if (riga.top() >= inizio - tolleranza && riga.bottom() <= fine + tolleranza)
                linea.draw(&pittore, layout.position());
        }
    }
}

bool leggi_mm(const QString& testo, double& mm) {
    static const QRegularExpression forma(R"(^\s*(\d+(?:\.\d+)?)\s*(?:mm)?\s*$)",
                                          QRegularExpression::CaseInsensitiveOption);
    auto m = forma.match(testo);
    if (!m.hasMatch()) return false;
    mm = m.captured(1).toDouble();
    return true;
}

} // namespace

VSPrinter::VSPrinter(QObject* padre) : QObject(padre) {}
VSPrinter::~VSPrinter() = default;

bool VSPrinter::imposta_margine_alto(const QString& testo) {
    return leggi_mm(testo, margine_alto_);
}
bool VSPrinter::imposta_margine_sinistro(const QString& testo) {
    return leggi_mm(testo, margine_sinistro_);
}

bool VSPrinter::documento_vuoto() const {
    return aperto_ && pagine_.size() == 1 && pagine_.back().righe.empty();
}

void VSPrinter::imposta_orientamento(int orientamento) {
    orientamento_ = orientamento == 1 ? 1 : 0;
    if (documento_vuoto()) orientamento_documento_ = orientamento_;
}

bool VSPrinter::imposta_carta(double larghezza_mm, double altezza_mm) {
    // Written as a negated test so that NaN is refused too.
    if (!(larghezza_mm > 0 && altezza_mm > 0 && larghezza_mm <= 5000 && altezza_mm <= 5000)) return false;
    carta_ = QSizeF(larghezza_mm, altezza_mm);
    if (documento_vuoto()) {
        carta_documento_ = carta_;
        y_ = mm_in_punti(margine_alto_);
    }
    return true;
}

void VSPrinter::imposta_dimensione(double punti) {
    if (punti > 0) dimensione_ = punti;
}

bool VSPrinter::azione(int codice) {
    switch (codice) {
    case NUOVO_DOCUMENTO:
        inizia_documento();
        return true;
    case NUOVA_PAGINA:
        nuova_pagina();
        return true;
    case FINE_DOCUMENTO:
        return fine_documento();
    case STAMPA_DOCUMENTO:
        return stampa_documento();
    default:
        return false;
    }
}

QSizeF VSPrinter::formato_pagina() const {
    const QSizeF carta(mm_in_punti(carta_documento_.width()), mm_in_punti(carta_documento_.height()));
    return orientamento_documento_ == 1 ? carta.transposed() : carta;
}

void VSPrinter::inizia_documento() {
    pagine_.clear();
    orientamento_documento_ = orientamento_;
    carta_documento_ = carta_;
    aperto_ = true;
    pagina_mostrata_ = 1;
    apri_pagina();
}

void VSPrinter::apri_pagina() {
    pagine_.emplace_back();
    // Room for a page of a report's lines without growing line by line.
    pagine_.back().righe.reserve(80);
    y_ = mm_in_punti(margine_alto_);
    emit pagina_nuova();
}

void VSPrinter::nuova_pagina() {
    if (aperto_) apri_pagina();
}

double VSPrinter::spazio_restante(double basso_mm) const {
    return formato_pagina().height() - mm_in_punti(basso_mm) - y_;
}

bool VSPrinter::fine_documento() {
    if (!aperto_) return true;
    aperto_ = false;
    // A page break as the last step would only print a blank sheet.
    if (pagine_.size() > 1 && pagine_.back().righe.empty() && pagine_.back().celle.empty())
        pagine_.pop_back();
    emit documento_finito();
    if (!anteprima_) return stampa_documento();
    return true;
}

double VSPrinter::larghezza_testo(const QString& testo) const {
    RigaStampa r;
    r.carattere = carattere_;
    r.dimensione = dimensione_;
    r.grassetto = grassetto_;
    const CarattereRisolto& carattere = carattere_risolto(r);
    if (const auto l = larghezza_semplice(carattere, testo)) return *l / UNITA_PER_PUNTO;
    return QFontMetricsF(carattere.font, &dispositivo_impaginazione()).horizontalAdvance(testo) /
           UNITA_PER_PUNTO;
}

double VSPrinter::larghezza_riga() const {
    return formato_pagina().width() - mm_in_punti(margine_sinistro_) - mm_in_punti(MARGINE_DESTRO_MM);
}

int VSPrinter::righe_per_pagina() const {
    RigaStampa r;
    r.carattere = carattere_;
    r.dimensione = dimensione_;
    r.grassetto = grassetto_;
    const double passo = carattere_risolto(r).passo / UNITA_PER_PUNTO;
    return std::max(0, int(std::floor(altezza_pagina() / passo + 1e-9)));
}

RigaStampa VSPrinter::nuova_riga() {
    if (!aperto_) inizia_documento();
    RigaStampa r;
    r.carattere = carattere_;
    r.dimensione = dimensione_;
    r.grassetto = grassetto_;
    r.x = mm_in_punti(margine_sinistro_);
    return r;
}

void VSPrinter::metti_riga(RigaStampa&& r) {
    if (r.altezza > spazio_restante() && !pagine_.back().righe.empty()) apri_pagina();
    r.y = y_;
    y_ += r.altezza;
    pagine_.back().righe.push_back(std::move(r));
}

void VSPrinter::scrivi(const QString& testo) {
    RigaStampa r = nuova_riga();
    r.testo = testo;
    const double larghezza = formato_pagina().width() - r.x - mm_in_punti(MARGINE_DESTRO_MM);
    const CarattereRisolto& carattere = carattere_risolto(r);
    const auto semplice = larghezza_semplice(carattere, testo);
    if (semplice && *semplice <= std::max(1.0, larghezza) * UNITA_PER_PUNTO) {
        r.altezza = carattere.passo / UNITA_PER_PUNTO;
    } else {
        QTextLayout layout(testo_da_impaginare(testo), carattere.font, &dispositivo_impaginazione());
        const double passo = impagina(layout, std::max(1.0, larghezza) * UNITA_PER_PUNTO);
        r.altezza = layout.lineCount() * passo / UNITA_PER_PUNTO;
    }
    metti_riga(std::move(r));
}

void VSPrinter::scrivi_una_riga(const QString& testo) {
    RigaStampa r = nuova_riga();
    r.una_riga = true;
    const CarattereRisolto& carattere = carattere_risolto(r);
    // Line breaks would make it more than one line.
    QString riga = testo;
    for (QChar& c : riga)
        if (c == '\n' || c == '\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = ' ';
    const double spazio = std::max(0.0, formato_pagina().width() - r.x) * UNITA_PER_PUNTO;
    if (const auto semplice = larghezza_semplice(carattere, riga)) {
        if (*semplice > spazio) riga.truncate(qsizetype(std::ceil(spazio / carattere.avanzamento - 1e-9)));
    } else {
        const QFontMetricsF m(carattere.font, &dispositivo_impaginazione());
        if (m.horizontalAdvance(riga) > spazio) {
            // The characters that start inside the paper: n fit while the first n - 1 do.
            qsizetype si = 0, no = riga.size() + 1;
            while (no - si > 1) {
                const qsizetype k = (si + no) / 2;
                (m.horizontalAdvance(riga.left(k - 1)) < spazio ? si : no) = k;
            }
            if (si > 0 && si < riga.size() && riga[si - 1].isHighSurrogate()) ++si;
            riga.truncate(si);
        }
    }
    r.testo = riga;
    r.altezza = carattere.passo / UNITA_PER_PUNTO;
    metti_riga(std::move(r));
}

bool VSPrinter::scrivi_tabella(const TabellaStampa& t, const QStringList& testi) {
    if (t.colonne <= 0 || t.righe <= 0 || t.allineamento < 0 || t.allineamento > 8) return false;
    if (testi.size() > qint64(t.colonne) * t.righe) return false;
    if (!aperto_) inizia_documento();
    auto& celle = pagine_.back().celle;
    const int totale = t.bordi ? t.colonne * t.righe : int(testi.size());
    for (int i = 0; i < totale; ++i) {
        const int r = i / t.colonne;
        const int c = i % t.colonne;
        CellaStampa cella;
        cella.rettangolo =
            QRectF((t.sinistra_twip + c * t.larghezza_twip) / 20, (t.alto_twip + r * t.altezza_twip) / 20,
                   t.larghezza_twip / 20, t.altezza_twip / 20);
        cella.testo = i < testi.size() ? testi[i] : QString();
        cella.carattere = t.carattere;
        cella.allineamento = t.allineamento;
        cella.bordo = t.bordi;
        celle.push_back(std::move(cella));
    }
    return true;
}

double VSPrinter::altezza_pagina(double basso_mm) const {
    return formato_pagina().height() - mm_in_punti(margine_alto_) - mm_in_punti(basso_mm);
}

double VSPrinter::margine_basso_ricco() const {
    // As much paper below the rich text as above it and beside it.
    return std::max(MARGINE_BASSO_MM, margine_alto_);
}

double VSPrinter::larghezza_testo_ricco() const {
    return std::max(1.0, formato_pagina().width() - 2 * mm_in_punti(margine_sinistro_));
}

QSizeF VSPrinter::spazio_immagini() const {
    // Rich text laid out on a device of its own takes a picture's size as pixels at 96 dpi.
    return QSizeF(larghezza_testo_ricco(), std::max(1.0, altezza_pagina(margine_basso_ricco()))) *
           (96.0 / 72.0);
}

void VSPrinter::scrivi_testo_ricco(const QString& html) {
    const RigaStampa base = nuova_riga();
    auto doc = nuovo_testo_ricco(carattere_di(base), 1);
    if (Qt::mightBeRichText(html))
        doc->setHtml(html);
    else
        doc->setPlainText(html);
    impagina_testo_ricco(std::move(doc), base);
}

void VSPrinter::scrivi_testo_ricco(const QTextDocument& testo) {
    const RigaStampa base = nuova_riga();
    // The text whole, so that its first paragraph keeps its own format too,
    // with its pictures and the font it shows in.
    auto doc = nuovo_testo_ricco(QFont(testo.defaultFont(), &dispositivo_impaginazione()), 1);
    copia_immagini(testo, *doc);
    QTextCursor(doc.get()).insertFragment(QTextDocumentFragment(&testo));
    impagina_testo_ricco(std::move(doc), base);
}

void VSPrinter::impagina_testo_ricco(std::shared_ptr<QTextDocument> doc, const RigaStampa& base) {
    doc->setTextWidth(larghezza_testo_ricco() * UNITA_PER_PUNTO);
    // A picture larger than a page is fitted to it, with room for its line below it.
    const double riga = QFontMetricsF(doc->defaultFont(), &dispositivo_impaginazione()).lineSpacing();
    adatta_immagini(*doc, spazio_immagini() - QSizeF(0, riga / UNITA_PER_PUNTO * 96.0 / 72.0));

    // What goes on the pages: each paragraph and each table of the text, with
    // where it may be cut when it is taller than a page (between its lines).
    struct Pezzo {
        double alto = 0, basso = 0; // layout units
        std::vector<double> tagli;
    };
    const QAbstractTextDocumentLayout* impaginazione = doc->documentLayout();
    // Between two lines the cut is at the second's top, after the last at the
    // paragraph's bottom: nothing of it is left over for a page of its own.
    const auto linee = [&](const QTextBlock& b, std::vector<double>& tagli) {
        const QRectF posto = impaginazione->blockBoundingRect(b);
        for (int k = 1; b.layout() && k < b.layout()->lineCount(); ++k)
            tagli.push_back(posto.top() + b.layout()->lineAt(k).y());
        tagli.push_back(posto.bottom());
    };
    std::vector<Pezzo> pezzi;
    for (auto it = doc->rootFrame()->begin(); !it.atEnd(); ++it) {
        Pezzo p;
        if (QTextFrame* f = it.currentFrame()) {
            const QRectF r = impaginazione->frameBoundingRect(f);
            p.alto = r.top();
            p.basso = r.bottom();
            for (QTextBlock b = f->firstCursorPosition().block();
                 b.isValid() && b.position() < f->lastPosition(); b = b.next())
                linee(b, p.tagli);
            std::sort(p.tagli.begin(), p.tagli.end());
        } else {
            const QRectF r = impaginazione->blockBoundingRect(it.currentBlock());
            p.alto = r.top();
            p.basso = r.bottom();
            linee(it.currentBlock(), p.tagli);
        }
        pezzi.push_back(std::move(p));
    }
    const auto metti = [&](double inizio, double altezza) {
        RigaStampa r = base;
        r.ricco = doc;
        r.inizio_ricco = inizio / UNITA_PER_PUNTO;
        r.altezza = altezza / UNITA_PER_PUNTO;
        r.y = y_;
        y_ += r.altezza;
        pagine_.back().righe.push_back(std::move(r));
    };

    // Each page shows the whole paragraphs that fit on it (the document drawn
    // from the first one's top, cut at the last one's bottom), so no paragraph
    // is drawn, even cut, on two pages.
    const double basso = margine_basso_ricco();
    const double pagina_intera = altezza_pagina(basso) * UNITA_PER_PUNTO;
    size_t i = 0;
    while (i < pezzi.size()) {
        const double spazio = spazio_restante(basso) * UNITA_PER_PUNTO;
        size_t j = i;
        while (j + 1 < pezzi.size() && pezzi[j + 1].basso - pezzi[i].alto <= spazio)
            ++j;
        if (pezzi[j].basso - pezzi[i].alto <= spazio) {
            metti(pezzi[i].alto, pezzi[j].basso - pezzi[i].alto);
            i = j + 1;
            if (i < pezzi.size()) apri_pagina();
            continue;
        }
        const Pezzo& p = pezzi[i];
        if (!pagine_.back().righe.empty() && p.basso - p.alto <= pagina_intera) {
            apri_pagina();
            continue;
        }
        // One taller than a page is cut between its lines anyway: it goes on
        // in slices from where it stands, not from a new page.
        const double margine = 0.001 * UNITA_PER_PUNTO;
        double inizio = p.alto;
        while (inizio < p.basso - margine) {
            const double resta = spazio_restante(basso) * UNITA_PER_PUNTO;
            double fine = inizio;
            for (double t : p.tagli)
                if (t > inizio + margine && t - inizio <= resta) fine = std::max(fine, t);
            if (fine <= inizio && !pagine_.back().righe.empty()) {
                apri_pagina(); // not a line of it fits under what the page holds
                continue;
            }
            if (fine <= inizio)
                fine =
                    std::min(p.basso, inizio + std::max(resta, UNITA_PER_PUNTO)); // a line taller than a page
            metti(inizio, fine - inizio);
            inizio = fine;
            if (inizio < p.basso - margine) apri_pagina();
        }
        ++i;
    }
}

void VSPrinter::imposta_pagina_mostrata(int pagina) {
    pagina = std::clamp(pagina, 1, std::max(1, numero_pagine()));
    if (pagina == pagina_mostrata_) return;
    pagina_mostrata_ = pagina;
    emit pagina_mostrata_cambiata(pagina);
}

bool VSPrinter::imposta_zoom(int per_cento) {
    if (per_cento < ZOOM_MINIMO || per_cento > ZOOM_MASSIMO) return false;
    if (per_cento != zoom_) {
        zoom_ = per_cento;
        emit zoom_cambiato(zoom_);
    }
    return true;
}

void VSPrinter::disegna_pagina(QPainter& pittore, int pagina, double dpi) const {
    if (pagina < 1 || pagina > numero_pagine()) return;
    pittore.save();
    pittore.scale(dpi / DPI_IMPAGINAZIONE, dpi / DPI_IMPAGINAZIONE);
    pittore.setPen(Qt::black);
    for (const RigaStampa& r : pagine_[pagina - 1].righe) {
        const QPointF posizione(r.x * UNITA_PER_PUNTO, r.y * UNITA_PER_PUNTO);
        if (r.ricco) {
            pittore.save();
            pittore.translate(posizione);
            disegna_fetta(pittore, *r.ricco, r.inizio_ricco * UNITA_PER_PUNTO, r.altezza * UNITA_PER_PUNTO);
            pittore.restore();
            continue;
        }
        if (r.una_riga) {
            // The paper's edge cuts the last character as it cuts the line.
            const double carta = (formato_pagina().width() - r.x) * UNITA_PER_PUNTO;
            QTextLayout layout(r.testo, carattere_di(r), &dispositivo_impaginazione());
            QTextOption opzioni;
            opzioni.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(opzioni);
            layout.beginLayout();
            if (QTextLine l = layout.createLine(); l.isValid()) {
                l.setLineWidth(std::max(1.0, carta));
                l.setPosition(QPointF(0, 0));
            }
            layout.endLayout();
            pittore.save();
            pittore.setClipRect(QRectF(posizione, QSizeF(std::max(0.0, carta), r.altezza * UNITA_PER_PUNTO)),
                                Qt::IntersectClip);
            layout.draw(&pittore, posizione);
            pittore.restore();
            continue;
        }
        const double larghezza = formato_pagina().width() - r.x - mm_in_punti(MARGINE_DESTRO_MM);
        QTextLayout layout(testo_da_impaginare(r.testo), carattere_di(r), &dispositivo_impaginazione());
        impagina(layout, std::max(1.0, larghezza) * UNITA_PER_PUNTO);
        layout.draw(&pittore, posizione);
    }
    for (const CellaStampa& c : pagine_[pagina - 1].celle) {
        const QRectF r(c.rettangolo.x() * UNITA_PER_PUNTO, c.rettangolo.y() * UNITA_PER_PUNTO,
                       c.rettangolo.width() * UNITA_PER_PUNTO, c.rettangolo.height() * UNITA_PER_PUNTO);
        if (c.bordo) pittore.drawRect(r);
        if (c.testo.isEmpty()) continue;
        static constexpr Qt::Alignment orizzontale[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        // Laid out at the layout resolution like every line, so the label's
        // text has its point size on screen, on paper and in a PDF alike; the
        // first line starts at the cell's exact corner, and what does not fit
        // is cut.
        QTextLayout layout(testo_da_impaginare(c.testo), QFont(c.carattere, &dispositivo_impaginazione()),
                           &dispositivo_impaginazione());
        QTextOption opzioni(orizzontale[c.allineamento % 3]);
        opzioni.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(opzioni);
        const double passo = QFontMetricsF(layout.font(), &dispositivo_impaginazione()).lineSpacing();
        layout.beginLayout();
        double altezza = 0;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(r.width());
            l.setPosition(QPointF(0, altezza));
            altezza += passo;
        }
        layout.endLayout();
        const int verticale = c.allineamento / 3; // 0 top, 1 bottom, 2 middle
        const double y = verticale == 0   ? r.top()
                         : verticale == 1 ? r.bottom() - altezza
                                          : r.top() + (r.height() - altezza) / 2;
        pittore.save();
        pittore.setClipRect(r);
        layout.draw(&pittore, QPointF(r.left(), y));
        pittore.restore();
    }
    pittore.restore();
}

bool VSPrinter::stampa(QPrinter& stampante) const {
    stampante.setFullPage(true);
    const QPageSize carta =
        carta_documento_ == QSizeF(LARGHEZZA_A4_MM, ALTEZZA_A4_MM)
            ? QPageSize(QPageSize::A4)
            : QPageSize(carta_documento_, QPageSize::Millimeter, "Personalizzato", QPageSize::ExactMatch);
    stampante.setPageLayout(
        QPageLayout(carta, orientamento_documento_ == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0)));
    QPainter pittore;
    if (!pittore.begin(&stampante)) return false;
    for (int p = 1; p <= numero_pagine(); ++p) {
        if (p > 1 && !stampante.newPage()) return false;
        disegna_pagina(pittore, p, stampante.resolution());
    }
    return pittore.end();
}

bool VSPrinter::esporta_pdf(const QString& percorso) const {
    // Into a file only this process holds, put in place once read back whole.
    ScritturaFile file(percorso);
    if (!file.pronta() || file.provvisorio().isEmpty()) return false;
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(file.provvisorio());
    if (!stampa(stampante)) {
        file.fallita(QStringLiteral("la stampa non è riuscita"));
        return false;
    }
    if (const QString difetto = verifica_pdf(file.descrittore()); !difetto.isEmpty()) {
        file.fallita(difetto);
        return false;
    }
    return file.concludi();
}

QPrinter& VSPrinter::stampante_corrente() {
    if (!stampante_) {
        stampante_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QString nome = ::stampante_corrente();
        // The PDF printer's file is taken when a print is made, not before:
        // a preview that is never printed leaves none.
        if (!configura_stampante(*stampante_, nome, false))
            configura_stampante(*stampante_, STAMPANTE_PDF, false);
        pdf_automatico_ = stampante_->outputFormat() == QPrinter::PdfFormat;
    }
    return *stampante_;
}

bool VSPrinter::stampa_documento() {
    QPrinter& stampante = stampante_corrente();
    // The PDF printer writes every print into a file of its own.
    if (pdf_automatico_) stampante.setOutputFileName(file_pdf_per_stampa(stampante.outputFileName()));
    const bool riuscita = stampa_su(stampante, [&] { return stampa(stampante); });
    ultimo_file_ =
        riuscita && stampante.outputFormat() == QPrinter::PdfFormat ? stampante.outputFileName() : QString();
    return riuscita;
}

bool VSPrinter::dialogo_stampante(QWidget* padre) {
    QPrinter& stampante = stampante_corrente();
    stampante.setPageOrientation(orientamento_documento_ == 1 ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    // The PDF printer's own file is proposed as a print made now names it,
    // not as it was named when the printer was first used or last printed.
    if (pdf_automatico_) configura_stampante(stampante, STAMPANTE_PDF, false);
    const QString file_prima = stampante.outputFileName();
    if (!dialogo_stampa(stampante, padre)) return false;
    // A file the user named in the dialog is kept; the PDF printer's own file
    // is renewed per print, this one's being the name the dialog showed.
    if (stampante.outputFormat() != QPrinter::PdfFormat) {
        pdf_automatico_ = false;
    } else if (stampante.outputFileName().isEmpty()) {
        stampante.setOutputFileName(nuovo_file_pdf());
        pdf_automatico_ = true;
    } else if (stampante.outputFileName() != file_prima) {
        pdf_automatico_ = false;
    } else if (pdf_automatico_) {
        stampante.setOutputFileName(file_pdf_proposto(file_prima));
    }
    return true;
}
