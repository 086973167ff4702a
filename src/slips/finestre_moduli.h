#pragma once
// What the slip, receipt and MAV windows fill and arrange alike.

#include <QString>
#include <initializer_list>

class QAbstractButton;
class QComboBox;
class QWidget;

// The names of every template, in key order; none chosen. Without any
// template yet, the empty list says so and where one is made (NESSUN_MODULO
// as its tip).
void riempi_moduli(QComboBox* lista);
extern const char* const NESSUN_MODULO;
// A print without a template chosen: beep and `testo` (with `titolo`), also
// when the list holds none; the list takes the focus. True when the print is
// refused.
bool rifiuta_senza_modulo(QComboBox* lista, const QString& testo, const QString& titolo);
// "1" to "9", the first chosen.
void riempi_copie(QComboBox* lista);
// The names of the extraordinary budgets in name order; none chosen.
void riempi_bilanci(QComboBox* lista);
// Makes the buttons one exclusive group, whatever frame each stands in.
void gruppo_opzioni(QWidget* padre, std::initializer_list<QAbstractButton*> pulsanti);
// The list's text when something is chosen or typed in it.
QString testo_scelto(const QComboBox* lista);
