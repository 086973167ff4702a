#pragma once
// "VelmoraWrite": the word processor. One document at a time, with its tool
// strip, ruler and status bar; the person box whose data go into the merge
// fields; the word processor's menu (PopMenu6) while it is open; the
// documents' files; printing with the person merged; and the circular letters
// that the recipients window prints through Circolare.

#include <QWidget>
#include <cstdint>
#include <memory>

#include "documenti.h"
#include "popup.h"

namespace Ui {
class VXWRITE;
}
class QLabel;
class QTextDocument;
class TestoDocumento;
struct Persona;

class VXWRITE : public QWidget, public DocumentoPopup {
    Q_OBJECT
public:
    explicit VXWRITE(QWidget* padre = nullptr);
    ~VXWRITE() override;

    // The word processor while it is open.
    static VXWRITE* aperto();

    TestoDocumento* VisualWriter1() const;
    QLabel* Label1() const;

    // Tool buttons.
    void CSCmdBtn1_Click();  // "Nuovo testo"
    void CSCmdBtn2_Click();  // "Apri"
    void CSCmdBtn3_Click();  // "Salva"
    void CSCmdBtn4_Click();  // "Stampa"
    void CSCmdBtn5_Click();  // "Anteprima"
    void CSCmdBtn11_Click(); // "Colore testo"
    void CSCmdBtn12_Click(); // "Colore sfondo"
    void CSCmdBtn13_Click(); // control characters
    void CSCmdBtn14_Click(); // "Inserisce dati nei campi"
    void CSCmdBtn15_Click(); // "Tabella"

    void Inserisci_testo();
    void vxwrite_inserisci_immagine();
    void vxwrite_dialog1();

    // The document's files.
    void apri_documento(QString& percorso);
    // The file to save into; `estensione_aggiunta` says whether the name
    // chosen took the document's extension after the dialog.
    QString scegli_file_salvataggio(bool* estensione_aggiunta = nullptr);
    // False when the file was refused: the document shown stays.
    bool carica_documento(const QString& percorso, std::int16_t formato);
    // "Salva": false when the save was cancelled or failed.
    bool salva();

    // One circular letter: the person whose code is in Label1 merged into a
    // copy of the document, printed on the current printer. A run of letters
    // between inizia_circolari and fine_circolari goes into one PDF file on
    // the PDF printer, each letter beginning on a new sheet; on another
    // printer each letter is a print job of its own.
    void Circolare();
    void inizia_circolari();
    void fine_circolari();

    // The document as printed: a copy without control characters, on the
    // current page, kept while the document does not change.
    QTextDocument& copia_per_stampa();

    // Form state.
    std::int16_t testo_variato = 0;
    std::int16_t caratteri_controllo = 0;
    static std::int16_t stato_tasto_ins;

    // The word processor's menu.
    void inserisci_immagine() override { vxwrite_inserisci_immagine(); }
    void inserisci_testo() override { Inserisci_testo(); }
    void formato_pagina() override { vxwrite_dialog1(); }
    void dai_fuoco() override;
    void appunti(int codice) override;
    void seleziona(int inizio, int lunghezza) override;
    QString testo() const override;
    void cerca(int codice) override;
    void inserisci_campo(const QString& testo) override;
    void invia_a() override;

    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct LavoroCircolari;

    void carica_finestra();
    void riempi_persone();
    bool chiedi_salvataggio();
    void documento_cambiato();
    void imposta_titolo();
    // The person chosen in combo2; false when none is chosen or the code names none.
    bool persona_scelta(Persona& p) const;
    bool stampa_circolare(QTextDocument& doc);

    std::unique_ptr<Ui::VXWRITE> ui;
    std::unique_ptr<LavoroCircolari> lavoro_;
    std::unique_ptr<QTextDocument> copia_stampa_;
    const QTextDocument* copia_di_ = nullptr;
    int revisione_copia_ = -1;
    PaginaDocumento pagina_copia_;
    QString ultimo_nome_dialogo_;
};
