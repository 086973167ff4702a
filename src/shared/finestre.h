#pragma once
// Where each subsystem tells the dispatcher which window a menu key opens.
// A subsystem registers its windows with REGISTRA_FINESTRA in its own files;
// the shell reads the register, so no shell code changes when a subsystem lands.
// Whether a key opens a child or a modal window, and whether it is guarded, is
// the shell's menu table's business.

#include <QString>
#include <functional>
#include <map>

class QWidget;

using CreaFinestra = std::function<QWidget*(QWidget* padre)>;

void registra_finestra(const QString& chiave, CreaFinestra crea);
// The register: menu key -> how to build its window.
const std::map<QString, CreaFinestra>& finestre_registrate();

#define VELMORA_CONCAT2(a, b) a##b
#define VELMORA_CONCAT(a, b) VELMORA_CONCAT2(a, b)
#define REGISTRA_FINESTRA(chiave, Classe)                                                              \
    static const bool VELMORA_CONCAT(registrata_, __COUNTER__) =                                          \
        (registra_finestra(chiave, [](QWidget* padre) -> QWidget* { return new Classe(padre); }), true)
