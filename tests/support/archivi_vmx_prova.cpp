/*
 * Builds small record databases for tests, reads them back as a map and runs one commit across two
 * of them that can be cut short. Data files are reached through the resolver, which splits a path
 * into a database and a table, so it must be installed before paths are opened by that rule.
 * Records are built field by field in the order of the template, and the writing loops run inside
 * a vmx::Azione that fine() ends.
 */
#include "archivi_vmx_prova.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "commit_interrotto.h"

// "/t/B_sd" becomes "/t/B.ISD" with table "sd"; "/t/B" becomes "/t/B.ISD" with table "dati". The
// underscore is looked for after the last slash only, so one in a folder's name does not split the
// path. Without a slash npos + 1 wraps to 0 and the whole name is searched.
vmx::Posizione risolutore_per_gruppi(const std::string& nome) {
    const auto slash = nome.find_last_of('/');
    const auto us = nome.find('_', slash + 1);
    if (us == std::string::npos) return {nome + ".ISD", "dati"};
    return {nome.substr(0, us) + ".ISD", nome.substr(us + 1)};
}

// The calls follow TMPL_PROVA_VMX, not the parameters: the description goes in before the amount.
vmx::Record record_prova_vmx(const std::string& data, const std::string& persona, double importo,
                             const std::string& descr) {
    vmx::Record r;
    r.testo(data);
    r.testo(persona);
    r.testo(descr);
    r.dbl(importo);
    r.int16(1);
    return r;
}

// An ASSERT here leaves only this function; the caller goes on unless it checks for the failure.
void crea_file_prova_vmx(const std::string& file, int n) {
    ASSERT_EQ(vmx::VmxCreate(file, 8, 0, 0, 0, TMPL_PROVA_VMX), vmx::VMX_OK);
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(file, 0, 3, h, ""), vmx::VMX_OK);
    {
        // The inner block ends the action before VmxChiudiTutto closes the files under it.
        vmx::Azione az;
        for (int i = 1; i <= n; ++i) {
            char k[16];
            std::snprintf(k, sizeof k, "%08d", i * 10);
            ASSERT_EQ(vmx::VmxPut(h, k,
                                  record_prova_vmx("2024" + std::to_string(1000 + i % 100), "00051", i,
                                                   std::string(200, 'a')),
                                  1),
                      vmx::VMX_OK);
        }
        ASSERT_EQ(az.fine(), vmx::VMX_OK);
    }
    vmx::VmxChiudiTutto();
    vmx::VmxImpostaRisolutore(risolutore_per_gruppi);
}

std::map<std::string, std::string> record_del_file_vmx(const std::string& file) {
    std::map<std::string, std::string> v;
    vmx::Handle h = 0;
    if (vmx::VmxOpen(file, 0, 3, h, "") != vmx::VMX_OK) return v;
    std::string ik, pk;
    vmx::Record r;
    while (vmx::VmxGet(h, 0, 2, "", ik, pk, r) == vmx::VMX_OK)
        v[pk] = r.dati();
    vmx::VmxClose(h);
    return v;
}

// The added keys run from "50000000" to "50000299", away from the low ones crea_file_prova_vmx
// makes.
int commit_su_due_vmx(const std::string& cartella, int passo) {
    // The file layer that kills, under every connection opened from here on.
    uccidi_nel_commit(passo);
    vmx::VmxImpostaRisolutore(risolutore_per_gruppi);
    vmx::Handle b = 0, c = 0;
    if (vmx::VmxOpen(cartella + "/B_sd", 0, 3, b, "") || vmx::VmxOpen(cartella + "/C_sd", 0, 3, c, ""))
        return 2;
    // Opened after both files and ended once, so the changes to B and C fall in the same commit.
    vmx::Azione az;
    for (int i = 0; i < 300; ++i) {
        const std::string k = std::to_string(50000000 + i);
        vmx::VmxPut(b, k, record_prova_vmx("20250101", "00099", i, std::string(300, 'b')), 1);
        vmx::VmxPut(c, k, record_prova_vmx("20250101", "00099", i, std::string(300, 'c')), 1);
    }
    vmx::VmxDelete(b, "00000010");
    // The cap keeps a long count apart from 255 and within the eight bits of an exit status. The
    // steps are read after fine(), when the commit has gone through them.
    return az.fine() == vmx::VMX_OK ? std::min(passi_contati(), 250) : 255;
}
