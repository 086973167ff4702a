/*
 * Moves one record between its archive and two global buffers, opening and closing the archive in
 * each call. New values wait in rec_param_w and reach rec_param only by being read back.
 */
#include "parametri.h"

#include "archivi.h"
#include "controlli_ingresso.h"

void leggi_parametri(int pos_apertura, int pos_lettura, int pos_chiusura) {
    VmxOpen(nome_file_installazione("param"), 0, 3, h_param, password_archivi);
    errore_apertura_nominando(22, std::int16_t(pos_apertura));
    // A file that did not open, said: its read and its close have nothing more to say.
    if (h_param == 0) return;
    QString chiave_indice, chiave_primaria;
    VmxGet(h_param, 0, 1, "1", chiave_indice, chiave_primaria, rec_param);
    errore_archivi(5, 22, std::int16_t(pos_lettura));
    VmxClose(h_param);
    errore_archivi(3, 22, std::int16_t(pos_chiusura));
}

bool scrivi_parametri(int pos_scrittura, int pos_rilettura) {
    if (!verifica_testi(rec_param_w)) return false;
    apri_param();
    VmxPut(h_param, "1", rec_param_w, 0);
    // Kept before the read-back, so the result tells of the write alone.
    const bool scritto = stato_archivi == 0;
    errore_archivi(4, 22, pos_scrittura);
    QString chiave_indice, chiave_primaria;
    // Done after a failed write too: rec_param is filled from the archive, not from rec_param_w.
    VmxGet(h_param, 0, 1, "1", chiave_indice, chiave_primaria, rec_param);
    errore_archivi(5, 22, pos_rilettura);
    chiudi_param();
    return scritto;
}
