#pragma once
// A fresh installation with the current condominium's and management's files
// of units, persons, ledger and tables, and helpers that put records in them.

#include <QString>
#include <initializer_list>
#include <vector>

#include "archivi.h"
#include "installazione_prova.h"
#include "utente.h"

class CondominioProva {
public:
    // A simple condominium with one building of `unita` units, management 2024 in euro.
    explicit CondominioProva(int unita = 3);
    ~CondominioProva();

    // Turns the condominium into a supercondominium with these buildings (name, units).
    void super(std::initializer_list<std::pair<QString, int>> edifici);

    QString persona(const QString& nome, const QString& telefono = {});
    void unita(const QString& chiave, const Unita& u);
    Unita leggi_unita(const QString& chiave);
    bool esiste_unita(const QString& chiave);
    QString scadenza(const QString& chiave_unita, const QString& persona, const QString& data,
                     std::int16_t tipo, std::int16_t ruolo, double dare, double avere = 0,
                     std::int16_t saldata = 0);
    Scadenza leggi_scadenza(const QString& chiave);
    void tabella(int numero, const QString& descrizione, std::int16_t tipo);

    InstallazioneProva installazione{false};
    UtenteDiProva utente;

private:
    int persone_ = 0;
    int scadenze_ = 0;
};

// A unit record with the location and persons filled.
Unita unita_di_prova(const QString& descrizione, const QString& scala, const QString& piano,
                     const QString& interno, const QString& proprietario, const QString& inquilino = {});
