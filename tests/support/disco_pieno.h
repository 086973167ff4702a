#pragma once
// A disk that fills up, without privileges: the action runs in a child
// process whose files may not grow past a few bytes (RLIMIT_FSIZE, with
// SIGXFSZ ignored, so that a write past the limit fails with EFBIG as one on
// a full disk fails with ENOSPC). The parent gets back the messages the child
// showed, and finds on disk what the child left.

#include <QStringList>
#include <functional>

class UtenteScriptato;

// Runs `azione` in the child with the limit; the texts of the messages `u`
// recorded there. A child that crashes or hangs (killed after a minute) gives
// the single text "figlio fallito".
QStringList con_disco_pieno(UtenteScriptato& u, const std::function<void()>& azione, long limite = 16);
