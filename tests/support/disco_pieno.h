#pragma once
// A disk that fills up, without privileges: the action runs while this
// process's files may not grow past a few bytes (RLIMIT_FSIZE, with SIGXFSZ
// ignored, so that a write past the limit fails with EFBIG as one on a full
// disk fails with ENOSPC); the limit and the signal are put back afterwards.
// No child process: a fork of a process with threads (the toolkit's own)
// may find a lock held by a thread that does not exist in the child.

#include <QStringList>
#include <functional>

class UtenteScriptato;

// Runs `azione` under the limit; the texts of the messages `u` recorded meanwhile.
QStringList con_disco_pieno(UtenteScriptato& u, const std::function<void()>& azione, long limite = 16);
