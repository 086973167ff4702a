#pragma once
// Databases of the record-file library as its own tests make them: the data
// file "dir/GROUP_table" lives in "dir/GROUP.ISD", table "table", and every
// record follows one template.

#include <map>
#include <string>

#include "vmx.h"

vmx::Posizione risolutore_per_gruppi(const std::string& nome);
inline constexpr const char* TMPL_PROVA_VMX = "x8$,x5$,$,#,%";
vmx::Record record_prova_vmx(const std::string& data, const std::string& persona, double importo,
                             const std::string& descr = "x");

// Makes the data file `file` (a path) with `n` records "00000010",
// "00000020" …; every file is closed after, the resolver above installed.
void crea_file_prova_vmx(const std::string& file, int n);
// The records of a data file (a path), each key with its bytes; none when it does not open.
std::map<std::string, std::string> record_del_file_vmx(const std::string& file);

// One commit over the data files "B_sd" and "C_sd" of `cartella` (300
// records added to each, one deleted from B), in this process, which kills
// itself (SIGKILL) just before step `passo` of it (commit_interrotto.h; 0:
// to the end, counting the steps). The steps, at most 250; 255 when the
// commit failed, 2 when the files did not open.
int commit_su_due_vmx(const std::string& cartella, int passo);
