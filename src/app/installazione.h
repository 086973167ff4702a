#pragma once
#include <QString>

// Makes a data folder with the files an installation supplies: the registry
// "condo" with its 999 blank slots, "param" with its record "1", "modulo" and
// "gg", and a first condominium "Primo condominio" (slot "001", with its
// files and an open first management year on the current calendar year) made
// by the program's own creation procedure and named in "www", so that the
// first start offers it. False (with a reason) when the
// folder cannot be made, already holds an installation, or a file cannot be
// written; then nothing of the installation is left behind. Without
// `primo_condominio` the registry's slots are all left blank (test fixtures
// that build a condominium of their own).
bool crea_installazione(const QString& cartella, QString* errore = nullptr, bool primo_condominio = true);
