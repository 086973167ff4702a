#include "gestione_prova.h"

#include <sys/wait.h>
#include <unistd.h>

#include "contatori.h"

void GestioneProva::SetUp() {
    inst = std::make_unique<InstallazioneProva>();
    ASSERT_TRUE(inst->valida());
    ASSERT_EQ(crea_archivio<Progressivo>(nome_file_gestione("pr")), 0);
    ASSERT_EQ(crea_archivio<Scadenza>(nome_file_gestione("sd")), 0);
    ASSERT_EQ(crea_archivio<Movimento>(nome_file_gestione("mc")), 0);
    ASSERT_EQ(crea_archivio<Persona>(nome_file_gestione("pp")), 0);
    ASSERT_EQ(crea_archivio<Cassa>(nome_file_gestione("cas")), 0);
    ASSERT_EQ(crea_archivio<MovimentoCassa>(nome_file_gestione("mca")), 0);
    ASSERT_EQ(crea_archivio<ContoCorrente>(nome_file_gestione("cc")), 0);
    ASSERT_EQ(crea_archivio<MovimentoConto>(nome_file_gestione("mcc")), 0);
    ASSERT_EQ(crea_archivio<Fondo>(nome_file_gestione("fon")), 0);
    ASSERT_EQ(crea_archivio<MovimentoFondo>(nome_file_gestione("mfo")), 0);
    ASSERT_EQ(crea_archivio<Ritenuta>(nome_file_condominio("mra")), 0);
    apri_tutto();
    ASSERT_NE(h_pr, 0);
    ASSERT_TRUE(scrivi_progressivi_nuovo_condominio(h_pr));
    ASSERT_EQ(VmxPut(h_cas, "1", Cassa{0, 40, 0}, 0), 0);
    ContoCorrente cc;
    cc.descrizione = "Banca del Borgo";
    cc.numero_conto = "123456";
    cc.saldo_precedente = 7;
    ASSERT_EQ(VmxPut(h_cc, "00051", cc, 0), 0);
    Fondo fondo{"Fondo riserva", 1000, 900, 0, ""};
    ASSERT_EQ(VmxPut(h_fon, "Fondo riserva", fondo, 0), 0);
    imposta_attesa_progressivi(10000, 50);
}

void GestioneProva::TearDown() {
    vmx::VmxGuastoScrittura(0, 0);
    imposta_attesa_progressivi(10000, 50);
    inst.reset();
}

void GestioneProva::apri_tutto() {
    VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi);
    apri_sd();
    apri_mc();
    apri_pp();
    apri_cas();
    apri_mca();
    apri_cc();
    apri_mcc();
    apri_fon();
    apri_mfo();
    apri_mra();
}

pid_t GestioneProva::avvia_figlio(const std::function<int()>& f) {
    chiudi_archivi_di_prova();
    const pid_t pid = fork();
    if (pid == 0) {
        inizializza_archivi();
        apri_tutto();
        _exit(stato_archivi ? 100 : f());
    }
    return pid;
}

int GestioneProva::attendi_figlio(pid_t pid) {
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

std::int32_t GestioneProva::valore(const QString& contatore, vmx::Handle h) {
    QString ci, cp;
    Progressivo p;
    if (VmxGet(h, 0, 1, contatore, ci, cp, p) != 0 || cp != contatore) return -1;
    return p.valore;
}

void GestioneProva::imposta(const QString& contatore, std::int32_t v, vmx::Handle h) {
    ASSERT_EQ(VmxPut(h, contatore, Progressivo{v, ""}, 0), 0);
}

QStringList GestioneProva::chiavi(vmx::Handle h) {
    QStringList v;
    std::string ik, pk;
    vmx::Record r;
    vmx::VmxBOF(h, 0);
    while (vmx::VmxGet(h, 0, 2, "", ik, pk, r) == 0)
        v << QString::fromStdString(pk);
    return v;
}

double GestioneProva::saldo_cassa() {
    QString ci, cp;
    Cassa c;
    EXPECT_EQ(VmxGet(h_cas, 0, 1, "1", ci, cp, c), 0);
    return c.saldo;
}

double GestioneProva::saldo_conto(const QString& codice) {
    QString ci, cp;
    ContoCorrente c;
    EXPECT_EQ(VmxGet(h_cc, 0, 1, codice, ci, cp, c), 0);
    return c.saldo;
}

double GestioneProva::saldo_fondo(const QString& nome) {
    QString ci, cp;
    Fondo f;
    EXPECT_EQ(VmxGet(h_fon, 0, 1, nome, ci, cp, f), 0);
    return f.saldo;
}
