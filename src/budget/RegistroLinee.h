#pragma once
// What the registration windows of the ordinary and of an extraordinary
// budget share: the lines typed so far in a grid, the chosen item's table
// beside it, "&Inserisci" with the focus on the field a refusal names,
// "&Elimina riga" and "&Annulla". Each window keeps its own form, checks and
// saving.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "righe_preventivo.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class ModelloTesti;
class campo_importo;

class RegistroLinee : public QWidget {
    Q_OBJECT
public:
    const std::vector<LineaPreventivo>& linee() const { return linee_; }

protected:
    // The window's controls for what both windows do.
    struct Controlli {
        QLineEdit* descrizione = nullptr; // an extraordinary line has none
        QComboBox* voce = nullptr;
        campo_importo* importo = nullptr;
        QLabel* tabella = nullptr;
        QLabel* etichetta_ripartizione = nullptr;
        QLabel* ripartizione = nullptr;
        QLabel* etichetta_edificio = nullptr;
        QComboBox* edificio = nullptr;
        QTableView* griglia = nullptr;
        QLabel* totale = nullptr; // when the window shows the lines' total
        QAbstractButton* inserisci = nullptr;
        QAbstractButton* elimina_riga = nullptr;
        QAbstractButton* annulla = nullptr;
    };
    // The grid: headings, the amount's column (right-aligned), widths in
    // twips, and the columns only a supercondominium shows.
    struct Colonne {
        QStringList intestazioni;
        int importo = 0;
        std::vector<int> larghezze;
        std::vector<int> del_supercondominio;
    };

    explicit RegistroLinee(QWidget* padre);
    // Called once the form is set up: the fields' menus and keypad comma, the
    // ordinary items in the choice, the grid, the supercondominium's controls
    // hidden in a simple condominium, the shared buttons connected.
    void prepara_linee(const Controlli& c, const Colonne& colonne);

    // "&Inserisci" as the window reads it.
    virtual void inserisci() = 0;
    // A line's texts in the grid's columns.
    virtual QStringList testi_linea(const LineaPreventivo& l) const = 0;
    // After "&Elimina riga" has taken a line away.
    virtual void riga_eliminata() {}

    // The line typed: item, amount, the building (and whether the item needs
    // one) and the total of the lines listed; the window adds the rest.
    NuovaLinea nuova_linea() const;
    // A refused line is told and the focus goes to the field it names;
    // otherwise it is appended, shown and the amount cleared. True when appended.
    bool aggiungi_linea(const NuovaLinea& n, const std::optional<RifiutoLinea>& rifiuto);
    // The lines into the grid (a row >= 0 selected) and the total.
    void mostra_linee(int riga_corrente = -1);

    std::vector<LineaPreventivo> linee_;
    QString voce_mostrata_;
    bool super_ = false;

private:
    void scelta_voce();
    void elimina_riga();

    Controlli c_;
    ModelloTesti* modello_ = nullptr;
};
