#pragma once
// The drive list of the backup and restore windows on this platform: the
// home folder (what "C:\" is to the windows' users) and every mounted volume
// that holds files, removable ones (what "A:" is) marked as such.

#include <QString>
#include <vector>

struct UnitaDisco {
    QString nome;   // as the list shows it
    QString radice; // its root folder
    bool rimovibile = false;
};

std::vector<UnitaDisco> elenca_unita();
// The entry of the list whose root holds `percorso` (the deepest one).
int unita_di(const std::vector<UnitaDisco>& unita, const QString& percorso);
// Whether a root can be read now (a removable drive with its medium in).
bool unita_leggibile(const QString& radice);
