#pragma once
// A picture area of the page preview: one page of a document drawn at a
// scale, centred; empty when the document has no such page.

#include <QWidget>

class QTextDocument;

class AreaPagina : public QWidget {
    Q_OBJECT
public:
    explicit AreaPagina(QWidget* padre = nullptr);
    // Page `indice` (from 0) of the document at `scala` (1 = real size on screen).
    void mostra(QTextDocument* doc, int indice, double scala);
    int indice() const { return indice_; }
    // Whether the area shows a page.
    bool ha_pagina() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QTextDocument* doc_ = nullptr;
    int indice_ = -1;
    double scala_ = 1;
};
