#pragma once
// A data folder that other accounts of the machine share, for the tests that
// run real second accounts (the tests run as root): a folder every account
// passes through holds it, and the work of each account runs in a child
// process that has become that account.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archivi_vmx_prova.h"
#include "postazione_prova.h"
#include "vmx.h"

class CartellaCondivisa : public ::testing::Test {
protected:
    std::filesystem::path radice, dir;

    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "other accounts need the tests to run as root";
        vmx::VmxChiudiTutto();
        vmx::VmxImpostaRisolutore(risolutore_per_gruppi);
        char t[] = "/tmp/condivisaXXXXXX";
        radice = ::mkdtemp(t);
        ::chmod(radice.c_str(), 0755); // every account passes through it
        dir = radice / "dati";
        std::filesystem::create_directory(dir);
        vmx::VmxFileMessiDaParte();
        vmx::VmxSoleLetture();
    }
    void TearDown() override {
        vmx::VmxChiudiTutto();
        vmx::VmxImpostaRisolutore(nullptr);
        if (!radice.empty()) std::filesystem::remove_all(radice);
    }
    std::string nome(const std::string& n) const { return (dir / n).string(); }
    // The registry and two years, closed, with no lock file nor vmx.db yet.
    void tre_archivi() {
        crea_file_prova_vmx(nome("condo_sd"), 3);
        crea_file_prova_vmx(nome("A_sd"), 20);
        crea_file_prova_vmx(nome("B_sd"), 5);
        vmx::VmxChiudiTutto();
        std::filesystem::remove(dir / "vmx.lck");
        std::filesystem::remove(dir / "vmx.db");
    }

public:
    using Male = std::function<void(const std::string&)>;
    // Runs `lavoro` as the account `uid` (of `gid` and `gruppi`), with the
    // usual mask: 0 when it found nothing wrong, or how many things it found
    // wrong (each said on stderr by `male`).
    static int come(unsigned uid, unsigned gid, const std::vector<unsigned>& gruppi,
                    const std::function<void(const Male& male)>& lavoro) {
        return in_figlio_come(uid, gid, gruppi, [&] {
            ::umask(022);
            vmx::VmxImpostaRisolutore(risolutore_per_gruppi);
            int errori = 0;
            lavoro([&](const std::string& cosa) {
                std::fprintf(stderr, "%s\n", cosa.c_str());
                ++errori;
            });
            vmx::VmxChiudiTutto();
            return std::min(errori, 90);
        });
    }
};

inline bool contiene(const std::string& t, const std::string& parte) {
    return t.find(parte) != std::string::npos;
}

// Makes `percorso` as the account `uid` (of the group `gid`) would: a new
// file of mode `modo` holding `byte`. False when that account cannot.
inline bool fai_come(unsigned uid, unsigned gid, const std::filesystem::path& percorso,
                     const std::string& byte, mode_t modo) {
    return in_figlio_come(uid, gid, {gid}, [&] {
               const int fd = ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, modo);
               if (fd < 0) return 1;
               const bool ok =
                   ::fchmod(fd, modo) == 0 && ::write(fd, byte.data(), byte.size()) == ssize_t(byte.size());
               ::close(fd);
               return ok ? 0 : 2;
           }) == 0;
}
