#pragma once
// The main window of the tests that host function windows: active, its MDI
// area the one function windows go to; the windows left in it deleted at the end.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "finestra.h"

struct PrincipaleProva {
    QMainWindow finestra;
    QMdiArea* area = new QMdiArea;
    explicit PrincipaleProva(QSize dimensioni = {800, 600}) {
        finestra.setCentralWidget(area);
        imposta_area_finestre(area);
        finestra.resize(dimensioni);
        finestra.show();
        QApplication::setActiveWindow(&finestra);
        QApplication::processEvents();
    }
    ~PrincipaleProva() {
        imposta_area_finestre(nullptr);
        for (QMdiSubWindow* s : area->subWindowList())
            delete s;
    }
};
