#pragma once
// Printing the word processor's documents: each page of the document on a
// sheet of its own, the paper taking the page's size.

#include <functional>

#include "documenti.h"

class QPainter;
class QPrinter;
class QTextDocument;

// Gives the printer paper of the page's size and no margins of its own: the
// page's margins are in the document.
void prepara_stampante_pagina(QPrinter& stampante, const PaginaDocumento& pagina);

// What a printed photo takes of its own points: 300 for each inch it shows at.
inline constexpr double DPI_IMMAGINI_STAMPATE = 300;

// Prints pages `da` to `a` (from 1) of a paginated document, `copie` times,
// on a painter already begun on the printer; the pictures of each page are
// printed from their own bytes (documento_testo.h), and `avanzamento` hears
// the per cent of the pages done. `foglio_usato` says whether the job has
// used a sheet already: every page after the first of the job takes a new
// sheet. False when the printer refused a new sheet.
bool stampa_pagine(QPainter& p, QPrinter& stampante, QTextDocument& doc, int da, int a, int copie,
                   bool& foglio_usato, const std::function<void(int)>& avanzamento = {});

// One whole print job of pages `da` to `a`, `copie` times, on a printer
// prepared for the page; false when the printer could not print.
bool stampa_documento_testo(QTextDocument& doc, QPrinter& stampante, int da, int a, int copie,
                            const std::function<void(int)>& avanzamento = {});
