#pragma once
// The unit rows of a metered-consumption window as the grid shows them: 11
// columns in the meter window, 18 in the water window (see righe_contatore.h).
// Only the current reading (and the previous one while unlocked) can be
// edited; an edit recomputes its row and the footer alone, never the whole
// grid, so that thousands of rows stay quick.

#include <vector>

#include "modello_piede.h"
#include "righe_contatore.h"

class ModelloContatori : public ModelloConPiede {
    Q_OBJECT
public:
    ModelloContatori(bool acqua, QObject* padre = nullptr);

    bool acqua() const { return acqua_; }
    std::vector<RigaContatore>& righe() { return righe_; }
    const std::vector<RigaContatore>& righe() const { return righe_; }
    // Replaces every row (a load, an item choice, a calculation): one reset.
    void imposta_righe(std::vector<RigaContatore> righe);
    // After the procedures changed the rows in place.
    void aggiorna_tutto();
    // The water window's amounts were computed (or the fixed share inserted):
    // every amount column's footer shows its total from now on, 0 included.
    void segna_importi_calcolati();

    // The meter window's price per consumption unit: rows with a reading are recomputed.
    void imposta_prezzo(Valuta prezzo, bool tutte_le_righe = false);
    Valuta prezzo() const { return prezzo_; }
    // "A&zzera prec.": every previous reading of a chosen item 0, column 8
    // recomputed in every such row (the meter window's amount whatever the
    // current reading, the water window's consumption).
    void azzera_precedenti();
    // "&Precedente": whether column 6 can be edited.
    void sblocca_precedente(bool sbloccata);
    bool precedente_sbloccata() const { return precedente_sbloccata_; }
    // The captions of columns 13 and 14 (the accessory groups' names).
    void imposta_nomi_accessorie(const QString& primo, const QString& secondo);

    // Whether a key may be typed into the grid: digits only (Backspace and Tab pass apart).
    static bool tasto_ammesso(QChar c) { return c.isDigit() && c.unicode() < 128; }

    QString piede(int colonna) const override;
    Qt::Alignment allineamento_piede(int colonna) const override;

    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int ruolo = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int ruolo = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo = Qt::DisplayRole) const override;

signals:
    // A reading was typed: the water window's amounts are no longer those of its readings.
    void letturaModificata();

private:
    QString testo(const RigaContatore& r, int colonna) const;
    void ricalcola_riga(RigaContatore& r) const;

    bool acqua_;
    std::vector<RigaContatore> righe_;
    Valuta prezzo_;
    bool precedente_sbloccata_ = false;
    bool importi_calcolati_ = false;
    QString accessorie_1_, accessorie_2_;
};
