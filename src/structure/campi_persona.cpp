/*
 * Moves a Persona to and from the entry fields of whichever window is passed in, and fills the
 * lists from which a person is chosen. The fields are found by object name, so the windows need no
 * common class, and a field that a window lacks is skipped.
 */
#include "campi_persona.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>

#include "campo_importo.h"
#include "persone.h"
#include "popup.h"
#include "sfondo.h"
#include "solo_cifre.h"
#include "utente.h"
#include <QComboBox>

namespace {
// Paired by index with the pointer arrays in persona_dai_campi and mostra_persona, so all three
// must change together. The order is not quite the expected one: text8 is the fax and text9 the
// second telephone.
const char* const nomi_campi[] = {"text1", "text2", "text3", "text4", "text5",
                                  "text6", "text7", "text8", "text9"};

// Searches nested children too, so fields inside tab pages are found; gives null when there is
// none of that name.
QLineEdit* campo(QWidget* f, const char* nome) {
    return f->findChild<QLineEdit*>(nome);
}

} // namespace

void applica_sfondo_persone(QWidget* finestra) {
    const int stile = stile_sfondo_parametri();
    if (stile <= 0) return;
    applica_sfondo(finestra, stile);
    if (auto* tab = finestra->findChild<QTabWidget*>("TabPro1")) {
        for (int i = 0; i < tab->count(); ++i)
            applica_sfondo(tab->widget(i), stile);
    }
}

void prepara_campi_persona(QWidget* finestra) {
    if (QLineEdit* cap = campo(finestra, "text5")) accetta_solo_cifre(cap);
    applica_sfondo_persone(finestra);
}

Persona persona_dai_campi(QWidget* f) {
    Persona p;
    QString* campi[] = {&p.nominativo,     &p.indirizzo, &p.citta, &p.provincia, &p.cap,
                        &p.codice_fiscale, &p.telefono,  &p.fax,   &p.telefono2};
    // A member whose field is missing from the window keeps its default value.
    for (int i = 0; i < 9; ++i)
        if (QLineEdit* c = campo(f, nomi_campi[i])) *campi[i] = c->text();
    if (auto* note = f->findChild<QTextEdit*>("RichTextBox1")) p.note = note->toPlainText();
    return p;
}

void mostra_persona(QWidget* f, const Persona& p) {
    const QString* campi[] = {&p.nominativo,     &p.indirizzo, &p.citta, &p.provincia, &p.cap,
                              &p.codice_fiscale, &p.telefono,  &p.fax,   &p.telefono2};
    for (int i = 0; i < 9; ++i)
        if (QLineEdit* c = campo(f, nomi_campi[i])) c->setText(*campi[i]);
    if (auto* note = f->findChild<QTextEdit*>("RichTextBox1")) note->setPlainText(p.note);
}

void svuota_campi_persona(QWidget* f) {
    mostra_persona(f, Persona{});
}

// Call it only for a refusal: any outcome other than GiaRegistrato is reported as a missing name.
QString messaggio_persona_rifiutata(EsitoPersona esito) {
    const QString testo = esito == EsitoPersona::GiaRegistrato ? "Nominativo già registrato"
                                                               : "Non è stata inserito il nominativo";
    beep();
    messaggio(testo, 48, "");
    return testo;
}

void mostra_anagrafica(QWidget* f) {
    if (auto* tab = f->findChild<QTabWidget*>("TabPro1")) tab->setCurrentIndex(0);
}

void riempi_scelta_persone(QComboBox* nomi, QComboBox* codici) {
    nomi->clear();
    if (codici) codici->clear();
    QStringList n, c;
    for (const VocePersona& v : elenco_persone()) {
        n << v.nominativo;
        c << v.codice;
    }
    // In one step each: a list tells its views of each entry added alone.
    nomi->addItems(n);
    if (codici) codici->addItems(c);
    // Adding entries to an empty combo box makes the first one current, so the selection is
    // removed afterwards.
    nomi->setCurrentIndex(-1);
}
