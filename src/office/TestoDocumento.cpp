/*
 * Shows and edits a text document on pages stacked one under another in a graphics scene.
 * ElementoTesto is the item that takes keys, mouse and drops, and calls back into TestoDocumento
 * for the clipboard and for status notices. TestoDocumento owns the document, whose page size and
 * root frame margins hold the page setup. A typical edit takes a copy of the cursor, changes the
 * document through it and hands it back with imposta_cursore, which emits stato_cambiato. Another
 * document comes in through sostituisci_documento, so that item, connections and page follow it.
 */
#include "TestoDocumento.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <algorithm>

#include "appunti_documento.h"
#include "documento_testo.h"
#include "porta_lettura.h"
#include "rtf.h"
#include "utente.h"

namespace testo_documento {

// Tab stops are numbered 1 to 14 for the callers, and lists of them are padded with zeros to this
// length.
constexpr int TABULAZIONI = 14;
// The grey border left around the sheets on each side, in scene units, so it grows and shrinks
// with the zoom.
constexpr double BORDO_SCENA = 24;

// The format of the character at a position; an invalid format outside the text.
QTextCharFormat formato_in(const QTextDocument& doc, int pos) {
    // characterCount() includes the closing paragraph mark, so the last character of the text is
    // at characterCount() - 2. An empty document has a count of 1 and gives an invalid format for
    // any position.
    if (pos < 0 || pos >= doc.characterCount() - 1) return {};
    const QTextBlock b = doc.findBlock(pos);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.position() <= pos && pos < f.position() + f.length()) return f.charFormat();
    }
    // Reached for a paragraph's end mark, which belongs to no fragment.
    return {};
}

} // namespace testo_documento

// The document on its sheets. Its extent is the whole document, every page.
class ElementoTesto : public QGraphicsTextItem {
public:
    explicit ElementoTesto(TestoDocumento* testo) : testo_(testo) {
        setTextInteractionFlags(Qt::TextEditorInteraction);
        setFlag(QGraphicsItem::ItemIsFocusable);
    }

    QRectF boundingRect() const override {
        const QTextDocument* d = document();
        if (!d) return {};
        // The size of the laid out text and that of the whole pages are compared, and the larger
        // wins in each direction, so nothing drawn falls outside the item.
        const QSizeF s = d->documentLayout()->documentSize();
        // Every page whole: a click on the blank part of a page places the caret.
        const double pagine = std::max(1, d->pageCount()) * d->pageSize().height();
        return QRectF(QPointF(0, 0), QSizeF(std::max(s.width(), d->pageSize().width()), std::max(s.height(), pagine)));
    }

    // The base class hit-tests its own cached extent, the text alone.
    QPainterPath shape() const override {
        QPainterPath p;
        p.addRect(boundingRect());
        return p;
    }
    bool contains(const QPointF& punto) const override { return boundingRect().contains(punto); }

    void aggiorna_geometria() { prepareGeometryChange(); }

    // The text without the frame items draw around themselves when they have the focus.
    void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) override {
        // The option is const and belongs to the caller, so the state is changed in a copy.
        QStyleOptionGraphicsItem senza_cornice(*o);
        senza_cornice.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QGraphicsTextItem::paint(p, &senza_cornice, w);
    }

protected:
    // Tab and Shift+Tab go from the scene straight to the text's own editing, past keyPressEvent.
    bool sceneEvent(QEvent* e) override {
        // A true from cella_vicina means the key has been dealt with, and the base class must not
        // see it or it would type a tab as well.
        if (e->type() == QEvent::KeyPress && cella_vicina(static_cast<QKeyEvent*>(e))) {
            testo_->notifica_stato();
            return true;
        }
        return QGraphicsTextItem::sceneEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        // The clipboard keys go through the program's own commands instead of those built into the
        // item: 1 cuts, 2 copies and 3 pastes, as in TestoDocumento::appunti.
        if (e->matches(QKeySequence::Copy)) return fatto(2);
        if (e->matches(QKeySequence::Cut)) return fatto(1);
        if (e->matches(QKeySequence::Paste)) return fatto(3);
        // The window switches insert and overwrite itself.
        if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) return;
        // Alt with a letter is a window's access key, never text (AltGr does not come as Alt).
        if ((e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == Qt::AltModifier && !e->text().isEmpty() &&
            e->text()[0].isPrint()) {
            // Ignoring the event lets it travel on to the window, which can then match the letter
            // with its access keys.
            e->ignore();
            return;
        }
        // The caret's format has to be settled before the base class inserts the character. Keys
        // without printable text, such as arrows, skip this and do not touch the format or, in
        // overwrite mode, select anything.
        if (!e->text().isEmpty() && e->text()[0].isPrint()) prepara_inserimento();
        modifica_entro_la_memoria([&] { QGraphicsTextItem::keyPressEvent(e); });
        testo_->notifica_stato();
    }

    void mousePressEvent(QGraphicsSceneMouseEvent* e) override {
        if (e->button() == Qt::RightButton) {
            // The base class does not see the right button, so caret and selection are still in
            // place for the menu's commands.
            e->accept();
            emit testo_->menu_richiesto();
            return;
        }
        // Below the text, on the blank rest of the sheets: the caret goes to the end.
        const QTextDocument* d = document();
        // Compares the click with the bottom of the last paragraph: if the text ends at 300 on a
        // page 1000 high, a click at 700 goes to the end of the text.
        if (e->button() == Qt::LeftButton && d &&
            e->pos().y() > d->documentLayout()->blockBoundingRect(d->lastBlock()).bottom()) {
            e->accept();
            // The base class is skipped on this path, so the focus has to be taken by hand.
            setFocus(Qt::MouseFocusReason);
            QTextCursor c = textCursor();
            // With Shift the anchor stays, and the selection stretches to the end of the document
            // as it would with a click on text.
            c.movePosition(QTextCursor::End,
                           e->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
            setTextCursor(c);
            testo_->notifica_stato();
            return;
        }
        QGraphicsTextItem::mousePressEvent(e);
        testo_->notifica_stato();
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override {
        QGraphicsTextItem::mouseReleaseEvent(e);
        testo_->notifica_stato();
    }

    // The program's own menu comes up on the button going down.
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* e) override { e->accept(); }

    void dropEvent(QGraphicsSceneDragDropEvent* e) override {
        // The base class inserts the dropped content first; the steps after it work on the
        // document as it is then, pictures included.
        QGraphicsTextItem::dropEvent(e);
        // Text dropped beside a picture is text; fields dragged as HTML come back as links: fields again.
        ripara_testo_immagini(*document());
        normalizza_campi(*document());
        // Pictures dropped by their paths kept in the document, for its copies too, within the page.
        testo_->documento()->carica_immagini_locali();
        // Fitting comes after loading, so that the pictures brought in by the drop are already in
        // the document.
        testo_->adatta_alla_pagina();
    }

private:
    void fatto(int comando) {
        testo_->appunti(comando);
        testo_->notifica_stato();
    }

    // In a table Tab goes to the next cell and Shift+Tab to the previous one,
    // its text selected, as word processors do; Tab in the last cell adds a
    // row. A tab character is never typed into a cell.
    bool cella_vicina(const QKeyEvent* e) {
        // Tab with Ctrl, Alt or Meta is left to whoever else handles it.
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        // Shift+Tab may arrive as Backtab or as Tab with the Shift modifier, and both mean
        // backwards.
        const bool indietro =
            e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier));
        if (e->key() != Qt::Key_Tab && !indietro) return false;
        QTextCursor c = textCursor();
        QTextTable* t = c.currentTable();
        if (!t) return false;
        // The cells in reading order, a merged cell once, at its first row and column.
        std::vector<QTextTableCell> celle;
        // cellAt gives the same merged cell for each place it covers, and comparing its own row
        // and column keeps it once. In a 2 by 2 table with the top row merged the list is (0,0),
        // (1,0), (1,1), so Tab in the merged cell goes to (1,0).
        for (int r = 0; r < t->rows(); ++r)
            for (int k = 0; k < t->columns(); ++k)
                if (const QTextTableCell x = t->cellAt(r, k); x.row() == r && x.column() == k)
                    celle.push_back(x);
        const auto da = std::find(celle.begin(), celle.end(), t->cellAt(c));
        QTextTableCell a;
        if (indietro && da != celle.begin() && da != celle.end()) a = *(da - 1);
        if (!indietro && da != celle.end() && da + 1 != celle.end()) a = *(da + 1);
        // Tab found no cell after the current one. A 2 by 2 table left from (1,1) gets a third
        // row, and the caret goes to (2,0).
        if (!a.isValid() && !indietro) {
            c.beginEditBlock();
            t->appendRows(1);
            c.endEditBlock();
            a = t->cellAt(t->rows() - 1, 0);
        }
        // Still true, so that the key counts as used and no tab is typed.
        if (!a.isValid()) return true; // Shift+Tab in the first cell: nowhere to go
        // From the first to the last position in the cell: the next typed letter replaces its
        // text. In an empty cell the two are equal and just the caret moves.
        QTextCursor nella = a.firstCursorPosition();
        nella.setPosition(a.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        setTextCursor(nella);
        return true;
    }

    // Text typed beside a field never joins it; typed inside it, it does.
    // Text typed beside a picture is text. In overwrite mode the typing
    // replaces the next character.
    void prepara_inserimento() {
        // With a selection the typing replaces it, and the steps inside the condition do not
        // apply. Without one the two neighbours of the caret decide the format of the new text.
        QTextCursor c = textCursor();
        if (!c.hasSelection()) {
            const QTextDocument& d = *document();
            const int pos = c.position();
            const QTextBlock b = c.block();
            // Neighbours are looked up within the paragraph, so a field ending the paragraph
            // before has no effect at the start of this one. Zero stands for no field.
            const int prima = pos > b.position() ? id_campo(testo_documento::formato_in(d, pos - 1)) : 0;
            const int dopo = pos < b.position() + b.length() - 1 ? id_campo(testo_documento::formato_in(d, pos)) : 0;
            // The caret is inside a field when both neighbours carry the same id. Ids 3 and 3 keep
            // the field's format; 3 and 0 are its edge, and 3 and 4 are the join of two fields, so
            // there the text stays out of both.
            const bool fuori_dal_campo = (prima || dopo) && !(prima && prima == dopo);
            if (fuori_dal_campo || formato_di_immagine(c.charFormat())) {
                QTextCharFormat f = formato_testo(c.charFormat());
                if (fuori_dal_campo) togli_campo(f);
                c.setCharFormat(f);
            }
            // Selecting the next character makes the typing replace it. At the end of a paragraph
            // nothing is selected, since that would take the paragraph mark and join the next
            // paragraph to this one.
            if (testo_->sovrascrittura() && !c.atBlockEnd()) c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        }
        // textCursor() gave a copy, so the selection and format set above count once the cursor is
        // handed back.
        setTextCursor(c);
    }

    // Not owned. The view outlives the item, which its destructor deletes.
    TestoDocumento* testo_;
};

TestoDocumento::TestoDocumento(QWidget* padre) : QGraphicsView(padre) {
    scena_ = new QGraphicsScene(this);
    setScene(scena_);
    elemento_ = new ElementoTesto(this);
    scena_->addItem(elemento_);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHint(QPainter::TextAntialiasing);
    setRenderHint(QPainter::SmoothPixmapTransform);
    setFocusPolicy(Qt::StrongFocus);
    // Scene and item must exist by now, because imposta_pagina below ends in aggiorna_scena, which
    // uses both.
    doc_ = nuovo_documento(this);
    elemento_->setDocument(doc_);
    collega_documento();
    imposta_pagina(pagina_a4());
    elemento_->setFocus();
}

TestoDocumento::~TestoDocumento() {
    // The item goes before the document it shows.
    delete elemento_;
}

DocumentoProtetto* TestoDocumento::nuovo_documento(QObject* padre) {
    // A file or a page brought in may name pictures by their paths: read through the door.
    auto* d = new DocumentoProtetto(padre);
    d->setDefaultFont(QFont("Times New Roman", 12));
    d->setUndoRedoEnabled(true);
    return d;
}

void TestoDocumento::collega_documento() {
    // Called once for each document taken on. The connections hang on the document and its layout,
    // so they go when the old document is deleted.
    connect(doc_, &QTextDocument::contentsChanged, this, &TestoDocumento::testo_cambiato);
    connect(doc_->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { aggiorna_scena(); });
}

// Takes ownership of nuovo and deletes the document shown until now, so cursors and pointers to
// the old one must not be used afterwards.
void TestoDocumento::sostituisci_documento(DocumentoProtetto* nuovo, const PaginaDocumento& pagina) {
    // The control characters are an option of the document, not of the view, so the choice is read
    // before the change and set on the new one.
    const bool controllo = caratteri_controllo();
    QTextDocument* vecchio = doc_;
    nuovo->setParent(this);
    doc_ = nuovo;
    elemento_->setDocument(doc_);
    collega_documento();
    imposta_pagina(pagina);
    mostra_caratteri_controllo(controllo);
    // Page margins are set as a format change that undo could take back; with the stacks cleared,
    // the first undo reaches the user's own edits and not the setup.
    doc_->clearUndoRedoStacks();
    elemento_->setTextCursor(QTextCursor(doc_));
    // Deleted only now that item and doc_ both refer to the new document.
    delete vecchio;
    aggiorna_scena();
    emit stato_cambiato();
}

PaginaDocumento TestoDocumento::pagina() const {
    // Reads back what imposta_pagina stored, in whole twips. The document holds margins and size
    // but no paper format, so formato comes back as 0.
    const QTextFrameFormat f = doc_->rootFrame()->frameFormat();
    PaginaDocumento p;
    p.margine_sinistro = qRound(unita_in_twip(f.leftMargin()));
    p.margine_superiore = qRound(unita_in_twip(f.topMargin()));
    p.margine_destro = qRound(unita_in_twip(f.rightMargin()));
    p.margine_inferiore = qRound(unita_in_twip(f.bottomMargin()));
    p.larghezza = qRound(unita_in_twip(doc_->pageSize().width()));
    p.altezza = qRound(unita_in_twip(doc_->pageSize().height()));
    p.formato = 0;
    return p;
}

void TestoDocumento::imposta_pagina(const PaginaDocumento& p) {
    // A page whose margins leave no room still shows a column of text.
    const double w = std::max(1.0, twip_in_unita(p.larghezza)), h = std::max(1.0, twip_in_unita(p.altezza));
    // The existing root frame format is changed and set again, so its other properties survive.
    // Negative margins count as zero.
    QTextFrameFormat f = doc_->rootFrame()->frameFormat();
    f.setLeftMargin(twip_in_unita(std::max(0, p.margine_sinistro)));
    f.setRightMargin(twip_in_unita(std::max(0, p.margine_destro)));
    f.setTopMargin(twip_in_unita(std::max(0, p.margine_superiore)));
    f.setBottomMargin(twip_in_unita(std::max(0, p.margine_inferiore)));
    doc_->rootFrame()->setFrameFormat(f);
    doc_->setPageSize(QSizeF(w, h));
    // Pictures are fitted after margins and page size are both set, because area_testo computes
    // the room from the two together.
    adatta_alla_pagina();
    aggiorna_scena();
}

QSizeF TestoDocumento::area_testo() const {
    const QTextFrameFormat f = doc_->rootFrame()->frameFormat();
    const QSizeF ps = doc_->pageSize();
    // A page 800 wide with side margins of 80 and 70 leaves 650 for the text, in the document's
    // own units.
    return QSizeF(ps.width() - f.leftMargin() - f.rightMargin(),
                  ps.height() - f.topMargin() - f.bottomMargin());
}

void TestoDocumento::adatta_alla_pagina(int inizio, int fine) {
    adatta_immagini(*doc_, area_testo(), inizio, fine);
}

int TestoDocumento::numero_pagine() const {
    return std::max(1, doc_->pageCount());
}

void TestoDocumento::aggiorna_scena() {
    const QSizeF ps = doc_->pageSize();
    const double altezza = numero_pagine() * ps.height();
    elemento_->aggiorna_geometria();
    // Three pages of 800 by 1000 with a border of 24 give a scene from (-24, -24), 848 wide and
    // 3048 high. The first sheet's corner stays at (0, 0), so scene and document positions are the
    // same numbers.
    scena_->setSceneRect(-testo_documento::BORDO_SCENA, -testo_documento::BORDO_SCENA,
                         ps.width() + 2 * testo_documento::BORDO_SCENA,
                         altezza + 2 * testo_documento::BORDO_SCENA);
    viewport()->update();
    emit stato_cambiato();
}

void TestoDocumento::drawBackground(QPainter* p, const QRectF& r) {
    p->fillRect(r, QColor(128, 128, 128));
    const QSizeF ps = doc_->pageSize();
    const int n = numero_pagine();
    for (int i = 0; i < n; ++i) {
        // Sheets follow each other without a gap, page i starting at i times the page height, just
        // where the layout puts its text.
        const QRectF foglio(0, i * ps.height(), ps.width(), ps.height());
        if (!foglio.intersects(r)) continue;
        p->fillRect(foglio, Qt::white);
        // Width 0 makes a pen that stays one pixel wide at any zoom.
        p->setPen(QPen(QColor(64, 64, 64), 0));
        p->drawRect(foglio);
    }
}

void TestoDocumento::mousePressEvent(QMouseEvent* e) {
    QGraphicsView::mousePressEvent(e);
    // A click beside the sheets keeps the caret where it was.
    if (scena_->focusItem() != elemento_) scena_->setFocusItem(elemento_);
}

void TestoDocumento::focusInEvent(QFocusEvent* e) {
    QGraphicsView::focusInEvent(e);
    scena_->setFocusItem(elemento_);
}

void TestoDocumento::scrollContentsBy(int dx, int dy) {
    QGraphicsView::scrollContentsBy(dx, dy);
    // Scrolling changes what x_margine_sinistro returns, so listeners that place something by it
    // have to hear of it.
    emit stato_cambiato();
}

void TestoDocumento::imposta_zoom(int percento) {
    if (percento <= 0) return;
    zoom_ = percento;
    // The transform is replaced, not multiplied: going from 200 to 150 gives a scale of 1.5,
    // whatever came before.
    setTransform(QTransform::fromScale(percento / 100.0, percento / 100.0));
    emit stato_cambiato();
}

TestoDocumento::Vista TestoDocumento::vista() const {
    return {zoom_, horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TestoDocumento::imposta_vista(const Vista& v) {
    // The zoom goes first because the scroll bars' ranges depend on it; a position set earlier
    // could be cut to the old range.
    imposta_zoom(v.zoom);
    horizontalScrollBar()->setValue(v.x);
    verticalScrollBar()->setValue(v.y);
}

std::vector<int> TestoDocumento::tabulazioni() const {
    std::vector<int> t;
    for (const QTextOption::Tab& tab : cursore().blockFormat().tabPositions())
        t.push_back(qRound(unita_in_twip(tab.position)));
    // The result has 14 entries whatever the paragraph holds: missing stops are 0, and further
    // ones are cut off.
    t.resize(testo_documento::TABULAZIONI, 0);
    return t;
}

int TestoDocumento::tabulazione(int n) const {
    if (n < 1 || n > testo_documento::TABULAZIONI) return 0;
    return tabulazioni()[n - 1];
}

void TestoDocumento::imposta_tabulazione(int n, int posizione, QTextOption::TabType tipo) {
    if (n < 1 || n > testo_documento::TABULAZIONI) return;
    QTextCursor c = cursore();
    QList<QTextOption::Tab> attuali = c.blockFormat().tabPositions();
    // Padding to 14 lets a stop be set past those in use; the places still at zero are dropped
    // again below.
    while (attuali.size() < testo_documento::TABULAZIONI)
        attuali << QTextOption::Tab(0, QTextOption::LeftTab);
    attuali[n - 1] = QTextOption::Tab(twip_in_unita(std::max(0, posizione)), tipo);
    QList<QTextOption::Tab> nuove;
    // Stops are kept sorted and without zeros, so numbers follow positions: with 1000 and 3000,
    // setting number 2 to 500 leaves 500 and 1000, and the new stop is then number 1. A position
    // of zero or less removes the stop.
    for (const QTextOption::Tab& t : attuali)
        if (t.position > 0) nuove << t;
    std::sort(nuove.begin(), nuove.end(),
              [](const QTextOption::Tab& a, const QTextOption::Tab& b) { return a.position < b.position; });
    QTextBlockFormat f;
    f.setTabPositions(nuove);
    // Merging replaces the tab list and leaves alignment and the like alone. The paragraphs of a
    // selection all get the list built from the caret's paragraph.
    c.mergeBlockFormat(f);
    imposta_cursore(c);
}

QTextCursor TestoDocumento::cursore() const {
    // This is a copy: edits through it change the document at once, but a new position, selection
    // or typing format shows up only after imposta_cursore.
    return elemento_->textCursor();
}

void TestoDocumento::imposta_cursore(const QTextCursor& c) {
    elemento_->setTextCursor(c);
    emit stato_cambiato();
}

void TestoDocumento::copia_selezione() {
    // The clipboard takes ownership of the data. With a null result it keeps what it had.
    if (QMimeData* m = dati_da_copiare(cursore())) QApplication::clipboard()->setMimeData(m);
}

void TestoDocumento::incolla() {
    QTextCursor c = cursore();
    // The caret moves just when something was pasted; the cursor is passed by name because the
    // paste leaves it where the new content ends up.
    if (incolla_in_documento(QApplication::clipboard()->mimeData(), c, area_testo())) imposta_cursore(c);
}

void TestoDocumento::appunti(int comando) {
    // A paste says itself what memory stopped.
    if (comando == 3) return incolla();
    modifica_entro_la_memoria([&] { appunti_taglia_copia(comando); });
}

void TestoDocumento::appunti_taglia_copia(int comando) {
    if (comando == 1) {
        // Copying must precede the removal, which empties the selection that is to be copied.
        copia_selezione();
        QTextCursor c = cursore();
        c.removeSelectedText();
        imposta_cursore(c);
    } else if (comando == 2) {
        copia_selezione();
    }
}

void TestoDocumento::annulla() {
    QTextCursor c = cursore();
    // undo moves the cursor to the place it changed, and handing it back takes the view's caret
    // there.
    doc_->undo(&c);
    imposta_cursore(c);
}

void TestoDocumento::ripristina() {
    QTextCursor c = cursore();
    doc_->redo(&c);
    imposta_cursore(c);
}

void TestoDocumento::unisci_formato(const QTextCharFormat& f) {
    QTextCursor c = cursore();
    // Merging changes just the properties set in f, so a new colour keeps bold, font and size.
    // Without a selection it applies to what is typed next.
    c.mergeCharFormat(f);
    imposta_cursore(c);
}

void TestoDocumento::imposta_colore_testo(const QColor& colore) {
    QTextCharFormat f;
    f.setForeground(colore);
    unisci_formato(f);
}

void TestoDocumento::imposta_colore_sfondo(const QColor& colore) {
    QTextCharFormat f;
    f.setBackground(colore);
    unisci_formato(f);
}

void TestoDocumento::imposta_allineamento(Qt::Alignment a) {
    QTextCursor c = cursore();
    QTextBlockFormat f;
    f.setAlignment(a);
    c.mergeBlockFormat(f);
    imposta_cursore(c);
}

QTextCharFormat TestoDocumento::formato_corrente() const {
    return cursore().charFormat();
}

void TestoDocumento::mostra_caratteri_controllo(bool mostra) {
    QTextOption o = doc_->defaultTextOption();
    const QTextOption::Flags segni = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators |
                                     QTextOption::ShowDocumentTerminator;
    // The three marks are switched together and the other option flags are kept, which is why
    // caratteri_controllo can test a single one of them.
    o.setFlags(mostra ? (o.flags() | segni) : (o.flags() & ~segni));
    doc_->setDefaultTextOption(o);
    viewport()->update();
}

bool TestoDocumento::caratteri_controllo() const {
    return doc_->defaultTextOption().flags() & QTextOption::ShowLineAndParagraphSeparators;
}

QString TestoDocumento::testo() const {
    // One character per position of the document, so that lengths are positions.
    QString t;
    // The closing paragraph mark is left out, so an empty document gives an empty string. A
    // picture counts as one character.
    const int n = doc_->characterCount() - 1;
    t.reserve(n);
    for (int i = 0; i < n; ++i)
        t += doc_->characterAt(i);
    return t;
}

int TestoDocumento::inizio_selezione() const {
    return cursore().selectionStart();
}

int TestoDocumento::lunghezza_selezione() const {
    const QTextCursor c = cursore();
    return c.selectionEnd() - c.selectionStart();
}

void TestoDocumento::seleziona(int inizio, int lunghezza) {
    // Positions run from 0 to the end of the text. In a text of 10 characters, start 8 and length
    // 5 select 8 to 10, and a negative length just places the caret.
    const int massimo = doc_->characterCount() - 1;
    inizio = std::clamp(inizio, 0, massimo);
    QTextCursor c(doc_);
    c.setPosition(inizio);
    c.setPosition(std::clamp(inizio + std::max(0, lunghezza), 0, massimo), QTextCursor::KeepAnchor);
    imposta_cursore(c);
}

void TestoDocumento::inserisci_campo(const QString& testo) {
    QTextCursor c = cursore();
    // Two formats are built: f, the plain one, without picture or field, and campo, the same with
    // a fresh id. Taking off the old id first keeps a field inserted within another from sharing
    // it.
    QTextCharFormat f = formato_testo(c.charFormat());
    togli_campo(f);
    QTextCharFormat campo = f;
    segna_campo(campo, nuovo_id_campo(*doc_));
    c.insertText(testo.isEmpty() ? QString(CAMPO_VUOTO) : testo, campo);
    // What is typed after the field takes the plain format, and so does not lengthen the field.
    c.setCharFormat(f);
    imposta_cursore(c);
}

bool TestoDocumento::inserisci_immagine(const QString& file, QString* motivo) {
    // Held for the page's text area it is fitted to.
    const ImmagineDecodificata d = leggi_immagine(file, motivo, area_testo());
    // The picture is read before the document is touched, so a refusal leaves text and selection
    // as they were.
    if (d.immagine.isNull()) return false;
    QTextCursor c = cursore();
    c.beginEditBlock();
    c.insertImage(immagine_a_misura_propria(*doc_, d));
    // The picture is the one character before the cursor, so this range fits it alone. The edit
    // block makes insertion and fitting one undo step.
    adatta_alla_pagina(c.position() - 1, c.position());
    c.endEditBlock();
    imposta_cursore(c);
    return true;
}

bool TestoDocumento::inserisci_file(const QString& file, bool rtf, QString* motivo,
                                    const std::function<void(int)>& avanzamento, ImmaginiMancanti* mancanti) {
    FileDaLeggere f(file, GenereFile::Documento);
    const auto rifiutato = [&] {
        if (motivo) *motivo = f.motivo();
        return false;
    };
    if (!f.aperto()) return rifiutato();
    QTextCursor c = cursore();
    if (rtf) {
        // The start is noted before reading, because the cursor moves on with the insertion; from
        // here to its final position lies what the file brought in, the range to fit and to check
        // for missing pictures.
        const int inizio = c.selectionStart();
        c.beginEditBlock();
        // Read a piece at a time: a file of photos is hundreds of megabytes.
        const bool letto = inserisci_rtf(
            c, [&f](char* dati, qint64 n) { return f.leggi(dati, n); }, nullptr, avanzamento);
        if (letto) adatta_alla_pagina(inizio, c.position());
        c.endEditBlock();
        if (!letto) return rifiutato();
        if (mancanti) *mancanti = immagini_mancanti(*doc_, inizio, c.position());
    } else {
        QByteArray dati;
        // Plain text is read whole before the insertion, so a failed reading does not alter the
        // document.
        if (!f.leggi_tutto(dati)) return rifiutato();
        QTextCharFormat formato = formato_testo(c.charFormat());
        togli_campo(formato);
        // Lines ending in CR LF would otherwise keep a stray CR, since the line feed alone makes
        // the new paragraph.
        c.insertText(testo_da_file(dati).remove('\r'), formato);
    }
    imposta_cursore(c);
    return true;
}

void TestoDocumento::inserisci_tabella(int righe, int colonne) {
    if (righe < 1 || colonne < 1) return;
    QTextTableFormat f;
    f.setBorder(1);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setBorderCollapse(true);
    f.setCellPadding(2);
    f.setCellSpacing(0);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextCursor c = cursore();
    c.insertTable(righe, colonne, f);
    imposta_cursore(c);
}

void TestoDocumento::bordi_tabella() {
    QTextTable* t = cursore().currentTable();
    if (!t) return;
    QTextTableFormat f = t->format();
    // Width and style are tested together and set together, so a table with a width but no style
    // counts as borderless and gets its borders on the first call.
    const bool con_bordi = f.border() > 0 && f.borderStyle() != QTextFrameFormat::BorderStyle_None;
    f.setBorder(con_bordi ? 0 : 1);
    f.setBorderStyle(con_bordi ? QTextFrameFormat::BorderStyle_None : QTextFrameFormat::BorderStyle_Solid);
    t->setFormat(f);
}

void TestoDocumento::dai_fuoco() {
    setFocus(Qt::OtherFocusReason);
    scena_->setFocusItem(elemento_);
}

namespace testo_documento {
// The caret's line: its top in the document and its text line.
bool linea_cursore(const QTextDocument& doc, const QTextCursor& c, double& y, QTextLine& linea) {
    const QTextBlock b = c.block();
    const QTextLayout* l = b.layout();
    if (!l) return false;
    // Text lines count positions from the start of their paragraph, hence the subtraction.
    linea = l->lineForTextPosition(c.position() - b.position());
    if (!linea.isValid()) return false;
    y = doc.documentLayout()->blockBoundingRect(b).top() + linea.y();
    return true;
}
} // namespace testo_documento

int TestoDocumento::pagina_cursore() const {
    double y = 0;
    QTextLine linea;
    if (!testo_documento::linea_cursore(*doc_, cursore(), y, linea)) return 1;
    // On pages 1000 high a line at 2300 gives 2 whole pages above it, so page 3.
    return int(y / doc_->pageSize().height()) + 1;
}

int TestoDocumento::riga_cursore() const {
    double y = 0;
    QTextLine linea;
    if (!testo_documento::linea_cursore(*doc_, cursore(), y, linea)) return 1;
    const double inizio_pagina = (pagina_cursore() - 1) * doc_->pageSize().height();
    // Lines of the page above the caret's.
    int riga = 1;
    // The paragraphs ending above the page are passed over and the walk stops at the first one
    // starting below the caret's line. A paragraph that spans two pages is looked at line by line.
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const QRectF r = doc_->documentLayout()->blockBoundingRect(b);
        if (r.top() > y) break;
        if (r.bottom() < inizio_pagina) continue;
        const QTextLayout* l = b.layout();
        for (int i = 0; l && i < l->lineCount(); ++i) {
            const double t = r.top() + l->lineAt(i).y();
            // Half a unit of slack absorbs rounding in the positions. With the page starting at
            // 1000 and the caret's line at 1040, lines at 980, 1000, 1020 and 1040 give 3: the
            // first is on another page and the last is the caret's own.
            if (t >= inizio_pagina - 0.5 && t < y - 0.5) ++riga;
        }
    }
    return riga;
}

int TestoDocumento::colonna_cursore() const {
    double y = 0;
    QTextLine linea;
    const QTextCursor c = cursore();
    if (!testo_documento::linea_cursore(*doc_, c, y, linea)) return 1;
    // Counts characters from the start of the wrapped line, not of the paragraph: position 25 in a
    // line that starts at 20 is column 6.
    return c.position() - c.block().position() - linea.textStart() + 1;
}

int TestoDocumento::x_margine_sinistro() const {
    const double sinistro = doc_->rootFrame()->frameFormat().leftMargin();
    // mapFromScene gives viewport coordinates; adding the viewport's offset turns them into those
    // of the whole widget, frame included.
    return mapFromScene(QPointF(sinistro, 0)).x() + viewport()->x();
}

void TestoDocumento::notifica_stato() {
    emit stato_cambiato();
}

void disegna_pagina_testo(QPainter& p, QTextDocument& doc, int indice, const QRectF& destinazione) {
    const QSizeF ps = doc.pageSize();
    // Without a real page size there is nothing to scale, and the divisions below would not hold.
    if (ps.width() <= 0 || ps.height() <= 0) return;
    p.save();
    p.translate(destinazione.topLeft());
    p.scale(destinazione.width() / ps.width(), destinazione.height() / ps.height());
    // The clip is set before the shift to the page wanted, so it covers the target sheet and hides
    // neighbouring pages.
    p.setClipRect(QRectF(QPointF(0, 0), ps));
    // Brings the page's top to zero: for index 2 and pages 1000 high, text at 2300 lands at 300,
    // which on a target 500 high is drawn at 150.
    p.translate(0, -indice * ps.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, indice * ps.height(), ps.width(), ps.height());
    // Text without a colour of its own takes the palette's, which under a dark theme could be
    // white on the white page.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
}
