#include "record_prova.h"

bool esiste_record(const QString& file, const QString& chiave) {
    vmx::Handle h = 0;
    if (VmxOpen(file, 0, 3, h, password_archivi) != 0) return false;
    std::string ik, pk;
    vmx::Record r;
    const bool c = vmx::VmxGet(h, 0, 1, chiave.toStdString(), ik, pk, r) == 0 && pk == chiave.toStdString();
    VmxClose(h);
    return c;
}

bool elimina_record(const QString& file, const QString& chiave) {
    vmx::Handle h = 0;
    if (VmxOpen(file, 0, 3, h, password_archivi) != 0) return false;
    const bool ok = VmxDelete(h, chiave) == 0;
    VmxClose(h);
    return ok;
}

std::int64_t conta_record(const QString& file) {
    vmx::Handle h = 0;
    if (VmxOpen(file, 0, 3, h, password_archivi) != 0) return -1;
    std::int64_t n = -1;
    vmx::VmxConta(h, n);
    VmxClose(h);
    return n;
}

QStringList chiavi_record(vmx::Handle h) {
    QStringList v;
    std::string ik, pk;
    vmx::Record r;
    vmx::VmxBOF(h, 0);
    while (vmx::VmxGet(h, 0, 2, "", ik, pk, r) == 0)
        v << QString::fromStdString(pk);
    return v;
}

QStringList chiavi_record(const QString& file) {
    vmx::Handle h = 0;
    if (VmxOpen(file, 0, 3, h, password_archivi) != 0) return {};
    const QStringList v = chiavi_record(h);
    VmxClose(h);
    return v;
}

std::int32_t valore_contatore(const QString& contatore, vmx::Handle h) {
    QString ik, pk;
    Progressivo p;
    if (VmxGet(h, 0, 1, contatore, ik, pk, p) != 0 || pk != contatore) return -1;
    return p.valore;
}

void imposta_contatore(const QString& contatore, std::int32_t valore, vmx::Handle h) {
    ASSERT_EQ(VmxPut(h, contatore, Progressivo{valore, ""}, 0), 0) << contatore.toStdString();
}
