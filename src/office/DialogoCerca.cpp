/*
 * Finds and replaces text in the document of a TestoDocumento, whose selection marks where the
 * search stands. trova moves that selection to the next occurrence, and sostituisci changes the
 * selection if it matches and then goes on through trova. sostituisci_tutto walks the document
 * from the top with a cursor of its own. The check boxes are read at each search, so a change
 * takes effect at once.
 */
#include "DialogoCerca.h"

#include <QTextDocument>

#include "TestoDocumento.h"
#include "documento_testo.h"
#include "finestra.h"
#include "ui_DialogoCerca.h"
#include "utente.h"

namespace dialogo_cerca {
QTextDocument::FindFlags opzioni(const Ui::DialogoCerca& ui) {
    QTextDocument::FindFlags f;
    if (ui.maiuscoleCasella->isChecked()) f |= QTextDocument::FindCaseSensitively;
    if (ui.parolaCasella->isChecked()) f |= QTextDocument::FindWholeWords;
    return f;
}

// Replaces the selection, keeping the format of its first character (a
// field's text stays the field's).
void sostituisci_selezione(QTextCursor& c, const QString& nuovo) {
    // A cursor's charFormat() describes the character before it, so one position past the start
    // gives the first selected character. The selection passed in must not be empty.
    QTextCursor primo(c.document());
    primo.setPosition(c.selectionStart() + 1);
    c.insertText(nuovo, primo.charFormat());
}
} // namespace dialogo_cerca

DialogoCerca::DialogoCerca(TestoDocumento* testo, bool sostituisci, QWidget* padre)
    : QDialog(padre), ui(std::make_unique<Ui::DialogoCerca>()), testo_(testo) {
    ui->setupUi(this);
    setObjectName("dialogoCerca");
    prepara_finestra(this);
    setWindowTitle(sostituisci ? "Sostituisci" : "Trova");
    for (QWidget* w : {static_cast<QWidget*>(ui->sostituisciLabel), static_cast<QWidget*>(ui->sostituisciTesto),
                       static_cast<QWidget*>(ui->sostituisciPulsante),
                       static_cast<QWidget*>(ui->sostituisciTuttoPulsante)})
        w->setVisible(sostituisci);
    ui->trovaTesto->setText(testo_->cursore().selectedText());
    connect(ui->trovaPulsante, &QPushButton::clicked, this, &DialogoCerca::trova);
    connect(ui->sostituisciPulsante, &QPushButton::clicked, this, &DialogoCerca::sostituisci);
    connect(ui->sostituisciTuttoPulsante, &QPushButton::clicked, this, &DialogoCerca::sostituisci_tutto);
    connect(ui->chiudiPulsante, &QPushButton::clicked, this, &QDialog::accept);
    ui->trovaPulsante->setDefault(true);
}

DialogoCerca::~DialogoCerca() = default;

bool DialogoCerca::trova() {
    const QString cercato = ui->trovaTesto->text();
    if (cercato.isEmpty()) return false;
    QTextDocument* d = testo_->documento();
    // find starts from the end of the selection, so the occurrence selected now is not returned
    // again.
    QTextCursor c = d->find(cercato, testo_->cursore(), dialogo_cerca::opzioni(*ui));
    // The second search starts at the top and may come back to the occurrence already selected,
    // when the document has no other.
    if (c.isNull()) c = d->find(cercato, QTextCursor(d), dialogo_cerca::opzioni(*ui));
    if (c.isNull()) {
        messaggio("Testo non trovato: " + cercato, 64, "VelmoraWrite");
        return false;
    }
    testo_->imposta_cursore(c);
    return true;
}

void DialogoCerca::sostituisci() {
    QTextCursor c = testo_->cursore();
    const Qt::CaseSensitivity m =
        ui->maiuscoleCasella->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The selection is an occurrence: it is replaced, then the next one is found.
    if (c.hasSelection() && c.selectedText().compare(ui->trovaTesto->text(), m) == 0) {
        dialogo_cerca::sostituisci_selezione(c, ui->sostituisciTesto->text());
        testo_->imposta_cursore(c);
    }
    trova();
}

int DialogoCerca::sostituisci_tutto() {
    const QString cercato = ui->trovaTesto->text();
    if (cercato.isEmpty()) return 0;
    QTextDocument* d = testo_->documento();
    QTextCursor c(d);
    QTextCursor insieme(d);
    // An edit block belongs to the document and not to one cursor: the replacements made through c
    // fall inside it, and a single undo takes them back together.
    insieme.beginEditBlock();
    int n = 0;
    while (true) {
        // After a replacement c stands behind the new text, which is not searched again: replacing
        // "a" with "aa" goes on after both letters, and the loop ends.
        c = d->find(cercato, c, dialogo_cerca::opzioni(*ui));
        if (c.isNull()) break;
        dialogo_cerca::sostituisci_selezione(c, ui->sostituisciTesto->text());
        ++n;
    }
    insieme.endEditBlock();
    messaggio("Sostituzioni effettuate: " + QString::number(n), 64, "VelmoraWrite");
    return n;
}
