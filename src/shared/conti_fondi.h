#pragma once
// The bank accounts and funds of the current management as every window that
// names one chooses it: accounts listed by name with the code kept beside each
// name (names may repeat, the code is what a posting addresses), funds by
// their name, which is their key. Each function opens the file it reads unless
// a caller already holds it open, and leaves it as it found it.

#include <QString>
#include <QStringList>
#include <QVector>

#include "records/ContoCorrente.h"
#include "records/Fondo.h"

class QComboBox;

// An account as a choice list shows it: its name and its code.
struct VoceConto {
    QString descrizione;
    QString codice;
};

// Every account in name order (the name index); empty when "cc" cannot be read.
QVector<VoceConto> elenco_conti();
// The account of exactly this code; false when there is none (stato_archivi says why).
bool leggi_conto(const QString& codice, ContoCorrente& conto);

// Every fund name in name order; empty when "fon" cannot be read.
QStringList elenco_fondi();
// The fund of exactly this name; false when there is none (stato_archivi says why).
bool leggi_fondo(const QString& nome, Fondo& fondo);

// Fills a choice list with the account names and, at the same positions, the
// hidden list `codici` with their codes; nothing chosen. The chosen account is
// the code at the position of the entry whose text is exactly the one shown.
void riempi_scelta_conti(QComboBox* nomi, QComboBox* codici);
// Fills a choice list with the fund names; nothing chosen.
void riempi_scelta_fondi(QComboBox* nomi);
