#include "disco_pieno.h"

#include <csignal>
#include <sys/resource.h>

#include "utente.h"

QStringList con_disco_pieno(UtenteScriptato& u, const std::function<void()>& azione, long limite) {
    rlimit prima{};
    ::getrlimit(RLIMIT_FSIZE, &prima);
    // Only the soft limit is lowered, so that it can be raised back.
    const rlimit pieno{std::min(rlim_t(limite), prima.rlim_max), prima.rlim_max};
    const auto segnale = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &pieno);
    u.messaggi.clear();
    azione();
    ::setrlimit(RLIMIT_FSIZE, &prima);
    ::signal(SIGXFSZ, segnale);
    return u.testi();
}
