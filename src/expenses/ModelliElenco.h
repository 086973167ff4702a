#pragma once
// The grids of the journal and expense views: rows of records under a heading
// line, read-only. A cell's text is made when the view asks for it, so that a
// year of movements loads at the speed of its reading.

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "giornale.h"
#include "misure_finestra.h"

class ModelloElenco : public QAbstractTableModel, public TestiCelle {
    Q_OBJECT
public:
    // Columns in `a_destra` are right-aligned, the others left-aligned.
    ModelloElenco(const QStringList& intestazioni, const QList<int>& a_destra, QObject* padre);

    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int ruolo) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override;

    virtual QString testo(int riga, int colonna) const = 0;
    // The column fitting reads the texts directly.
    QString testo_cella(int riga, int colonna) const override { return testo(riga, colonna); }

protected:
    virtual int righe() const = 0;

private:
    QStringList intestazioni_;
    QList<int> a_destra_;
};

// A grid of rows of one kind: each column's text made from its row by its own
// function; a column without one is empty. A column of amounts also names the
// number its text shows, so that its width is found from the largest and the
// smallest (TestiCelle::righe_estreme) without formatting every row.
template <class Riga> class ModelloRighe : public ModelloElenco {
public:
    struct Colonna {
        template <class T> Colonna(T t) : testo(t) {}
        template <class T, class N> Colonna(T t, N n) : testo(t), numero(n) {}
        QString (*testo)(const Riga&);
        double (*numero)(const Riga&) = nullptr;
    };
    ModelloRighe(const QStringList& intestazioni, const QList<int>& a_destra, std::vector<Colonna> colonne,
                 QObject* padre)
        : ModelloElenco(intestazioni, a_destra, padre), colonne_(std::move(colonne)) {}

    void imposta_righe(std::vector<Riga> righe) {
        beginResetModel();
        righe_ = std::move(righe);
        endResetModel();
    }
    QString testo(int riga, int colonna) const override {
        if (colonna < 0 || colonna >= int(colonne_.size())) return {};
        return colonne_[std::size_t(colonna)].testo(righe_[std::size_t(riga)]);
    }
    bool righe_estreme(int colonna, int da, int a, int& minima, int& massima) const override {
        if (colonna < 0 || colonna >= int(colonne_.size())) return false;
        const auto numero = colonne_[std::size_t(colonna)].numero;
        if (!numero) return false;
        minima = massima = -1;
        double piu_piccolo = 0, piu_grande = 0;
        for (int r = std::max(da, 0); r <= a && r < int(righe_.size()); ++r) {
            const double x = numero(righe_[std::size_t(r)]);
            // A value that is no amount shows an error text of its own: every row is measured.
            if (!std::isfinite(x) || std::abs(x) >= 1e14) return false;
            if (minima < 0 || x < piu_piccolo) piu_piccolo = x, minima = r;
            if (massima < 0 || x > piu_grande) piu_grande = x, massima = r;
        }
        return true;
    }

protected:
    int righe() const override { return int(righe_.size()); }

private:
    std::vector<Colonna> colonne_;
    std::vector<Riga> righe_;
};

// "Data", "Descrizione", "Dare", "Avere", "Tipo".
class ModelloGiornale : public ModelloRighe<RigaGiornale> {
    Q_OBJECT
public:
    explicit ModelloGiornale(QObject* padre = nullptr);
};

// "Data", "Descrizione", "Importo", "Voce di spesa", "Tabella", "Fornitore".
class ModelloSpese : public ModelloRighe<RigaSpesa> {
    Q_OBJECT
public:
    explicit ModelloSpese(QObject* padre = nullptr);
};

// The lines of the cancellation list, one per movement, in the fixed-pitch
// layout of riga_annullamento; each row keeps its movement's key.
class ModelloAnnullamento : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ModelloAnnullamento(QObject* padre = nullptr);
    void imposta_righe(std::vector<RigaGiornale> righe);
    int rowCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int ruolo) const override;
    QString chiave(int riga) const;

private:
    std::vector<RigaGiornale> righe_;
};
