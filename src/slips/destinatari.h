#pragma once
// The recipients of circular letters, slips and labels: one fixed-column text
// line per person and unit of the current management, built from the units in
// key order (building, unit), the name first and the person's five-digit code
// as the last five characters; and the removal of repeated names from a list.
//
// Line columns: name 31, unit description 16, staircase 6, floor 6, internal
// number 9 (a value longer than its column is cut, keeping one blank before
// the next column), then, in a supercondominium, the building's name, then 30
// blanks and the code. The first 30 characters (the name) are the key of the
// duplicate removal.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

class QListWidget;
struct Unita;

enum class GruppoDestinatari {
    Proprietari, // owners, and co-owners when asked
    Inquilini,   // tenants, or the owner of a unit without tenant
    Entrambi,    // owners and tenants, and co-owners when asked
};

// The lines of a group for every unit of the current management. The owner of
// a unit is the incoming owner when an owner takeover is registered, else the
// current one; the tenant likewise. Owners and tenants missing from the
// persons' file are reported one by one (a beep and "Il nominativo non risulta
// più registrato", style 48, title "Errore") and get no line; a co-owner
// missing is left out silently. `comproprietari` is ignored for the tenants.
// Opens and closes "edi" and "pp".
QStringList scegli_destinatari(GruppoDestinatari gruppo, bool comproprietari);

// One line; `edificio` is the building's name (empty outside a supercondominium).
QString riga_destinatario(const QString& nominativo, const Unita& u, const QString& edificio,
                          const QString& codice);
// The person's code of a line: its last five characters.
QString codice_destinatario(const QString& riga);
// The header of the lists.
QString intestazione_destinatari(bool supercondominio);

// The lines ordered by their text (the name first), capitals and small
// letters alike; equal lines keep their order.
QStringList ordina_per_nominativo(QStringList righe);

// In every group of lines with the same first 30 characters (compared
// exactly), the first in list order keeps its selection, selected or not, and
// every other one is deselected. No line is removed.
void elimina_nominativi_doppi(const QStringList& righe, std::vector<bool>& selezionate);
// The same on a list shown: its lines and selection read, and the new
// selection set, each in one step.
void elimina_nominativi_doppi(QListWidget* lista);
// A picker's two lists loaded for a group: `per_unita` in the units' order,
// shown again over `per_nome`, which holds the same lines in name order;
// every line of both selected and the first made current.
void carica_liste_destinatari(QListWidget* per_unita, QListWidget* per_nome, GruppoDestinatari gruppo,
                              bool comproprietari);
// Makes each list of a picker as wide as the columns of its lines (and a
// building's name in a supercondominium), never scrolling sideways, so that
// the code at the end of each line stays out of sight and the window keeps its
// width whatever the lines. In the lists' fixed-pitch font, once it is set.
void nascondi_codici_destinatari(std::initializer_list<QListWidget*> liste);
// The person's codes of the lines selected in a list, in list order.
QStringList codici_selezionati(const QListWidget* lista);
