#pragma once
// A fresh installation holding condominium "001" with its files, its buildings
// and their units, made directly from the record layouts.

#include <QString>
#include <vector>

#include "archivi.h"
#include "installazione_prova.h"

class CondominioProva {
public:
    // One building per entry of `unita`, with that many units; more than one makes a supercondominium.
    explicit CondominioProva(std::vector<int> unita = {3}, const QString& codice = "001");

    // Writes a table straight into the file (key "001".."900").
    void tabella(int numero, const QString& descrizione, std::int16_t tipo, double fissa = 0,
                 const QString& resto = QString());
    void voce(const QString& descrizione, int tabella, std::int16_t tipo = VOCE_ORDINARIA);
    // Adds another active condominium with its own (empty) files; the current one stays.
    void altro_condominio(const QString& codice, const QString& nome);
    Unita unita(const QString& chiave);
    Condominio condominio_su_file(const QString& codice = "001");

    InstallazioneProva installazione{false};
};
