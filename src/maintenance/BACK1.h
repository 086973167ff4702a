#pragma once
// The backup window: one condominium's management year with the
// installation-wide files, or every record file of the data folder, into a
// zip archive on a folder, over removable disks or onto a CD.

#include <QDialog>
#include <memory>

namespace Ui {
class BACK1;
}
class AlberoCartelle;
class CDWriterXP;

class BACK1 : public QDialog {
    Q_OBJECT
public:
    explicit BACK1(QWidget* padre = nullptr);
    ~BACK1() override;

    std::unique_ptr<Ui::BACK1> ui;
    CDWriterXP* CDWriterXP1;
    AlberoCartelle* cartelle;

    // The writer selected in cboDevices (its index in the component's list), -1 when none.
    int masterizzatore_scelto = -1;
    // The staging archive of a CD backup, without ".zip".
    QString archivio_cd;

    void elenca_masterizzatori();
    void elenca_velocita();
    void avvia_scrittura_cd();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void condominio_scelto();
    void imposta_nome_predefinito(bool intero);
    void check4_cliccato();
    void backup();
    void fine_scrittura();
    void scrittura_completata();
    void errore_scrittura(int tipo, int codice);

    bool in_corso_ = false;
    // What the last backup left out, said in its closing box (empty when nothing was).
    QString lasciati_;
};
