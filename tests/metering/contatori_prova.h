#pragma once
// The expense layer (spese_prova.h) with the meter of "Acqua fredda" (table 2)
// read on the units before the test.

#include <vector>

#include "record_prova.h"
#include "spese_prova.h"

class ContatoriTest : public SpeseTest {
protected:
    // The meter's last readings of units 01001.. as an earlier registration left them.
    void letture_iniziali(const std::vector<double>& v) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            const QString chiave = QStringLiteral("0100%1").arg(i + 1);
            Unita unita = spese.leggi_unita(chiave);
            unita.valori_tabelle[2] = v[i];
            scrivi_record(nome_file_gestione("edi"), chiave, unita);
        }
    }
};
