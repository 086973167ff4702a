#pragma once
// Which fields open the program's edit menu (PopMenu1: "Taglia", "Copia",
// "Incolla", "Seleziona tutto") on a right click, by window and field name.
// One table for the whole program, applied by one filter of the application:
// a right click in a field the table names focuses it and shows the menu; a
// field of the second table has no menu at all; any other field keeps the
// toolkit's own menu, as a plain field of the platform does. The spreadsheet's cells and the
// word processor's text show their own menus (PopMenu3, PopMenu6).

#include <QString>
#include <map>
#include <vector>

class QWidget;

// Window name -> the names of its fields with the edit menu. A name ending
// with "*" stands for the numbered family it begins ("Rata_*": "Rata_1" …).
const std::map<QString, std::vector<QString>>& tabella_menu_campi();

// True when the field `campo` (by its own name) of the window `finestra` has the edit menu.
bool ha_menu_modifica(const QString& finestra, const QString& campo);

// Window name -> the names of its fields that open no menu on a right click,
// neither the program's nor the toolkit's.
const std::map<QString, std::vector<QString>>& tabella_senza_menu();
bool senza_menu(const QString& finestra, const QString& campo);

// The field whose edit menu a right click on `w` opens (the field itself, or
// the field that holds it: a choice list or number box for its line, a text
// box for its viewport), or nullptr when the table gives it none.
QWidget* campo_con_menu_modifica(QWidget* w);
// The field of the second table a right click on `w` is for, or nullptr.
QWidget* campo_senza_menu(QWidget* w);
