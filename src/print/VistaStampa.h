#pragma once
// The preview area: the print component's shown page at its zoom, drawn by the
// same code that prints it, as a sheet of paper (white, bordered, with a
// shadow) lying on a grey desk that shows around it at every zoom.

#include <QScrollArea>

class VSPrinter;

class VistaStampa : public QScrollArea {
    Q_OBJECT
public:
    explicit VistaStampa(QWidget* padre = nullptr);
    void mostra(const VSPrinter* stampa);
    // Redraws after a change of page, zoom or document.
    void aggiorna();
    // The size of the shown page on screen, in pixels.
    QSize dimensione_pagina() const;
    // Where the page lies in the scrolled area (the desk shows around it).
    QRect area_pagina() const;

private:
    class Foglio;
    Foglio* foglio_;
    const VSPrinter* stampa_ = nullptr;
};
