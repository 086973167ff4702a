#pragma once
// The owner's takeover.

#include "SUBENTRO.h"

class SUBPROP : public SUBENTRO {
    Q_OBJECT
public:
    explicit SUBPROP(QWidget* parent = nullptr);
};
