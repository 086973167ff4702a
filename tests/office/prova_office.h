#pragma once
// What the word processor's tests share: a condominium with persons of full
// data, a scripted user that also answers the printer dialog and remembers
// the names the save dialog proposed, and ways to build documents with merge
// fields.

#include <QApplication>
#include <QKeyEvent>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

#include "TestoDocumento.h"
#include "VXWRITE.h"
#include "condominio_prova.h"
#include "documento_testo.h"
#include "lettori_file.h"
#include "stampanti.h"

// The scripted user, with the printer dialog and the save dialog's proposal.
class UtenteOffice : public UtenteScriptato {
public:
    UtenteOffice() { imposta_utente(this); }
    ~UtenteOffice() override { imposta_utente(nullptr); }

    // Called with the printer instead of the dialog: what the user chooses.
    std::function<bool(QPrinter&)> su_stampante;
    QStringList proposti; // the name each save dialog proposed
    QStringList titoli;   // the title of each file dialog
    QStringList filtri;   // the kinds each save dialog offered

    bool scegli_stampante(QPrinter& p, QWidget* w) override {
        if (su_stampante) return su_stampante(p);
        return UtenteScriptato::scegli_stampante(p, w);
    }
    QString file_da_salvare(QWidget* w, const QString& t, const QString& c, const QString& f) override {
        proposti << c;
        titoli << t;
        filtri << f;
        return UtenteScriptato::file_da_salvare(w, t, c, f);
    }
    QString file_da_aprire(QWidget* w, const QString& t, const QString& c, const QString& f) override {
        titoli << t;
        return UtenteScriptato::file_da_aprire(w, t, c, f);
    }
    // The PDF files the program opened for the user after printing.
    QStringList pdf() const {
        QStringList l;
        for (const QString& a : aperti_esterni)
            if (a.endsWith(".pdf")) l << a;
        return l;
    }
};

// Persons with every field the merge fills.
inline Persona persona_completa(const QString& nome, const QString& via, const QString& fax = {}) {
    Persona p;
    p.nominativo = nome;
    p.indirizzo = via;
    p.cap = "20100";
    p.citta = "Milano";
    p.provincia = "MI";
    p.telefono = "02 1234";
    p.telefono2 = "333 5678";
    p.fax = fax;
    p.codice_fiscale = "RSSMRA70A01F205X";
    return p;
}

// A condominium of one building and three persons; the user is UtenteOffice.
class OfficeTest : public ::testing::Test {
protected:
    OfficeTest() : cond(condominio_semplice(3, false)) {
        imposta_utente(&u);
        rossi = cond.persona(persona_completa("ROSSI MARIO", "Via Roma 1", "02 9999"));
        bianchi = cond.persona(persona_completa("BIANCHI ANNA", "Via Po 2"));
        imposta_stampante_corrente(STAMPANTE_PDF);
    }
    ~OfficeTest() override { imposta_utente(&cond.utente); }

    CondominioProva cond;
    UtenteOffice u;
    QString rossi, bianchi;
};

// Appends text, and a merge field with `campo` when it is not empty.
inline void scrivi(QTextDocument& d, const QString& testo, const QString& campo = {}) {
    QTextCursor c(&d);
    c.movePosition(QTextCursor::End);
    QTextCharFormat f;
    c.insertText(testo, f);
    if (!campo.isEmpty()) {
        QTextCharFormat g;
        segna_campo(g, nuovo_id_campo(d));
        c.insertText(campo, g);
    }
}

// The texts of a document's fields in order.
inline QStringList testi_campi(const QTextDocument& d) {
    QStringList t;
    for (const CampoTesto& c : campi_documento(d))
        t << testo_campo(d, c);
    return t;
}

// A document of `pagine` pages, each beginning with "Pagina n".
inline void riempi_pagine(QTextDocument& d, int pagine) {
    QTextCursor c(&d);
    for (int i = 1; i <= pagine; ++i) {
        if (i > 1) {
            QTextBlockFormat b;
            b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.insertBlock(b);
        }
        c.insertText("Pagina " + QString::number(i));
    }
}
