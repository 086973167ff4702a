#pragma once
// Where the focus goes after a refusal, by window and message. A window
// refusing what was typed puts the focus back on the field at fault, unless
// this table says otherwise for that message: another control by name, or
// nowhere new (the focus stays where it was when the refusal came, a button
// pressed included). One table for the whole program, held by a test that
// provokes each of its refusals in its window.

#include <QString>
#include <vector>

class QWidget;

struct RigaFuocoRifiuto {
    QString finestra;  // the window's name (its form)
    QString messaggio; // the message as shown; ending with "*", any message it begins
    QString fuoco;     // the control that takes the focus; empty: the focus stays
};

const std::vector<RigaFuocoRifiuto>& tabella_fuoco_rifiuti();

// The table's row for a refusal, or nullptr.
const RigaFuocoRifiuto* fuoco_del_rifiuto(const QString& finestra, const QString& messaggio);

// After the refusal `messaggio` shown by `finestra`: the focus where the
// table says, otherwise on `campo` (the field at fault; nullptr leaves it),
// bringing forward the tab page it stands on.
void fuoco_dopo_rifiuto(QWidget* finestra, const QString& messaggio, QWidget* campo);
