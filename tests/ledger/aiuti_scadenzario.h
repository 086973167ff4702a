#pragma once
// What the ledger's tests share: controls found by name, leaving a field as
// the user does, choosing a list item, and the documents the reports made
// (read from the preview, or from the PDF the printer wrote).

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QListWidget>
#include <vector>

#include "ANTEP.h"
#include "archivi.h"
#include "lettori_file.h"
#include "utente.h"

template <class T> T* controllo(QWidget* f, const char* nome) {
    T* w = f->findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// The focus leaves the field, and the checks it posts run.
inline void lascia(QWidget* campo) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &e);
    QCoreApplication::processEvents();
}

inline void scegli_voce(QComboBox* combo, int i) {
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

inline QStringList voci_di(const QComboBox* combo) {
    QStringList v;
    for (int i = 0; i < combo->count(); ++i)
        v << combo->itemText(i);
    return v;
}

inline QStringList righe_di(const QListWidget* lista) {
    QStringList v;
    for (int i = 0; i < lista->count(); ++i)
        v << lista->item(i)->text();
    return v;
}

// A printed document: its pages, each the lines written on it.
using Documento = std::vector<QStringList>;

// Every document shown in the preview from now on is kept in `documenti`.
inline void cattura_anteprime(UtenteScriptato& u, std::vector<Documento>& documenti) {
    u.su_modale = [&documenti](QDialog& d) {
        if (auto* a = qobject_cast<ANTEP*>(&d)) {
            Documento doc;
            for (const auto& p : a->componente().pagine()) {
                QStringList righe;
                for (const auto& r : p.righe)
                    righe << r.testo;
                doc.push_back(righe);
            }
            documenti.push_back(doc);
        }
        return 0;
    };
}

inline QStringList tutte_le_righe(const Documento& d) {
    QStringList r;
    for (const auto& p : d)
        r << p;
    return r;
}

// The PDF files the built-in printer has written into the data folder's Temp.
inline QStringList pdf_stampati() {
    QStringList files = QDir(cartella_dati + "Temp").entryList({"*.pdf"}, QDir::Files, QDir::Name);
    for (QString& f : files)
        f = cartella_dati + "Temp/" + f;
    return files;
}
