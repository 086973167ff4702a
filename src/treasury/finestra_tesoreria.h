#pragma once
// What the treasury's windows do alike: their look and keys when they open,
// refusals, the two exclusive check boxes of the reports and the keys chosen
// in a cancellation list.

#include <QString>
#include <QStringList>
#include <initializer_list>

#include "uscita_campo.h"

class QCheckBox;
class QEvent;
class QListWidget;
class QWidget;
class campo_data;
class campo_importo;
struct Periodo;

// The window's look when it opens: the parameters' background (on the pages
// of the tab control TabPro1 too), the amount fields' digits and the edit menu on every text field.
void prepara_tesoreria(QWidget* finestra);
// An input refusal: a beep, then the message (style 48).
void rifiuta(const QString& testo, const QString& titolo = {});
// The same refused by a window: then the focus where the table of refusals
// puts it for this message, otherwise on `campo`, the field at fault.
void rifiuta_campo(QWidget* finestra, const QString& testo, QWidget* campo, const QString& titolo = {});
// An amount field that shows what was typed again in its format when it is left;
// `negativi` whether a minus sign may be typed.
void prepara_importo(campo_importo* campo, bool negativi);
// Before a registration reads its amounts: a field holding a text that is no
// amount is refused by its own check (message, focus back) and false returned.
bool importi_validi(std::initializer_list<campo_importo*> campi);
// "Anteprima di stampa" and "Carica dati nel foglio elettronico": ticking one
// clears and disables the other, clearing it enables the other again.
void escludi_a_vicenda(QCheckBox* a, QCheckBox* b);
// Labels that show values (framed, filled) take the look of entry fields.
void etichette_come_campi(QWidget* finestra);
// Every line of a list, in order.
QStringList righe_della_lista(const QListWidget* lista);
// A choice list whose lines carry their record's key past the visible width:
// it shows `caratteri` characters of its fixed-pitch font and never scrolls sideways.
void nascondi_chiavi(QListWidget* lista, int caratteri);
// The keys of the selected lines of a choice list, first line to last.
QStringList chiavi_selezionate(const QListWidget* lista);

// The two date fields of a report: leaving an untouched one gives today;
// they are checked by "OK".
void prepara_date_stampa(campo_data* dal, campo_data* al);
// The report's dates checked as "OK" does, first then second: false (the
// message shown, the focus on the field) at the first invalid one.
bool periodo_stampa(campo_data* dal, campo_data* al, Periodo& periodo);
