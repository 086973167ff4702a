#pragma once
// "Registrazione modulo": the print templates typed, loaded, saved, deleted
// and previewed, one row of up to 150 columns at a time.

#include <QWidget>
#include <array>
#include <memory>

namespace Ui {
class REGMOD2;
}
class LimiteRiga;

class REGMOD2 : public QWidget {
    Q_OBJECT
public:
    explicit REGMOD2(QWidget* padre = nullptr);
    ~REGMOD2() override;

    void carica_modulo();                       // the name box loses the focus
    void registra();                            // command1 "&Registra"
    void elimina();                             // command4 "&Elimina"
    void anteprima();                           // command6 "A&nteprima"
    void inserisci_codice(const QString& voce); // double click on a code entry

    // The working copy, rows 0 to 200 (row 0 unused).
    const QString& testo_riga(int r) const { return testo_righe[std::size_t(r)]; }
    double dimensione_riga(int r) const { return dimensione_righe[std::size_t(r)]; }
    int grassetto_riga(int r) const { return grassetto_righe[std::size_t(r)]; }
    int riga_corrente() const;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void riempi_nomi();
    void mostra_riga(int r);
    void testo_cambiato(const QString& testo);
    bool lascia_colonne();
    bool lascia_righe();
    void carta_scelta();
    void scambia_elenchi();
    void azzera();
    int valore(const QString& testo) const;

    std::unique_ptr<Ui::REGMOD2> ui;
    LimiteRiga* limite_ = nullptr;
    std::array<QString, 201> testo_righe;
    std::array<double, 201> dimensione_righe{};
    std::array<int, 201> grassetto_righe{};
    bool caricamento_in_corso = false;
    int elenco_per_codice = 0;
};
