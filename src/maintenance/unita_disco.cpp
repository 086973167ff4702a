/*
 * Builds the list of places to choose from out of the home folder and the mounted volumes, leaving
 * out system mounts, and finds the entry a path belongs to. Removability comes from the mount
 * point first, then from the kernel's flag for the disk. The list is a snapshot: a medium inserted
 * or removed later shows only in a new one.
 */
#include "unita_disco.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include "porta_lettura.h"

namespace {

// A volume of a removable device: its block device says so, or it is mounted
// where desktops mount removable media.
bool rimovibile(const QStorageInfo& v) {
    const QString radice = v.rootPath();
    if (radice.startsWith("/media/") || radice.startsWith("/run/media/")) return true;
    // Resolving links leads to the kernel's own device name; a source that is no existing file,
    // such as a network share, gives an empty path and counts as not removable.
    QString dev = QFileInfo(QString::fromLocal8Bit(v.device())).canonicalFilePath();
    if (!dev.startsWith("/dev/")) return false;
    dev = dev.mid(5);
    // A partition ("sdb1") belongs to its disk ("sdb").
    for (QString disco = dev; !disco.isEmpty(); disco.chop(1)) {
        // Names are tried from the longest: for "sdb1" first "sdb1", then "sdb", and the first
        // flag that can be read decides.
        QByteArray dati;
        if (leggi_file("/sys/block/" + disco + "/removable", GenereFile::Sistema, dati))
            return dati.trimmed() == "1";
    }
    return false;
}

bool di_sistema(const QStorageInfo& v) {
    static const QStringList tipi = {
        "proc",     "sysfs",   "devtmpfs",  "devpts", "tmpfs",    "cgroup",   "cgroup2", "securityfs",
        "pstore",   "debugfs", "tracefs",   "mqueue", "squashfs", "autofs",  "binfmt_misc",
        "configfs", "fusectl", "hugetlbfs", "bpf",    "efivarfs", "nsfs",     "ramfs"};
    const QString r = v.rootPath();
    return tipi.contains(QString::fromLatin1(v.fileSystemType())) || r.startsWith("/proc") ||
           r.startsWith("/sys") || r.startsWith("/dev") || r.startsWith("/run/user") || r == "/boot" ||
           r.startsWith("/boot/") || r.startsWith("/snap/");
}

} // namespace

std::vector<UnitaDisco> elenca_unita() {
    std::vector<UnitaDisco> u;
    // The home folder comes first whatever is mounted, so the list is never empty.
    u.push_back({"Cartella personale (" + QDir::homePath() + ")", QDir::homePath(), false});
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || di_sistema(v)) continue;
        const QString nome =
            v.displayName() == v.rootPath() ? v.rootPath() : v.rootPath() + " (" + v.displayName() + ")";
        u.push_back({nome, v.rootPath(), rimovibile(v)});
    }
    return u;
}

int unita_di(const std::vector<UnitaDisco>& unita, const QString& percorso) {
    const QString p = QDir::cleanPath(QFileInfo(percorso).absoluteFilePath());
    int migliore = -1;
    for (int i = 0; i < int(unita.size()); ++i) {
        const QString r = QDir::cleanPath(unita[size_t(i)].radice);
        // The closing slash keeps "/media/ab" out of "/media/a"; the root "/" already ends with
        // one and gets no second.
        const bool contiene = p == r || p.startsWith(r.endsWith('/') ? r : r + "/");
        // With "/" and "/home/u" listed, "/home/u/doc" goes to "/home/u". On equal lengths the
        // earlier entry stays; -1 means that no root matched.
        if (contiene && (migliore < 0 || r.size() > unita[size_t(migliore)].radice.size())) migliore = i;
    }
    return migliore;
}

bool unita_leggibile(const QString& radice) {
    const QFileInfo fi(radice);
    return fi.isDir() && fi.isReadable() && QDir(radice).exists();
}
