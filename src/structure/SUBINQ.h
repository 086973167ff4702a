#pragma once
// The tenant's takeover.

#include "SUBENTRO.h"

class SUBINQ : public SUBENTRO {
    Q_OBJECT
public:
    explicit SUBINQ(QWidget* parent = nullptr);
};
