#pragma once
// Long work off the user-interface thread. The window that starts it stays on
// screen and repaints, its progress moves, and it answers no clicks until the
// work has ended; the work reaches the user only through the calls below.
//
// The record-file library's shared connection belongs to the user-interface
// thread: work run here uses only the library's calls that open connections
// of their own (vmx_manutenzione.h), files and archives.

#include <functional>

// Runs `lavoro` on a thread of its own and returns when it has ended, the
// caller's thread handling its events meanwhile (user input held back).
// Without an application object it runs on the caller's thread.
void esegui_in_disparte(const std::function<void()>& lavoro);

// From such work: runs `f` on the user-interface thread and waits for its
// result (a message box, a question). On that thread already, runs it at once.
int sul_thread_principale(const std::function<int()>& f);

// From such work: hands `f` to the user-interface thread without waiting
// (progress shown by a window).
void sul_thread_principale_poi(std::function<void()> f);
