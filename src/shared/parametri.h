#pragma once
// The parameter record "1" of "param", which the whole program reads from
// rec_param: read at start-up and by the parameters window, written by it;
// the dues ledger and the slips keep their texts in it too.

// Opens param, reads record "1" into rec_param and closes it, each call
// reported with archive 22 and the positions given.
void leggi_parametri(int pos_apertura, int pos_lettura, int pos_chiusura);
// Writes rec_param_w as record "1" (mode 0) and reads it back into
// rec_param; false when the write failed (already reported, with archive 22
// and the positions given) or a text holds a control character (refused,
// told, nothing written).
bool scrivi_parametri(int pos_scrittura = 1311, int pos_rilettura = 1312);
