#pragma once
// The folder chooser of the restore window.

#include <QDialog>
#include <memory>

namespace Ui {
class SCANN2;
}
class AlberoCartelle;

// The folder last chosen (no final "/" but at the root), empty after "Annulla".
extern QString cartella_scelta;

class SCANN2 : public QDialog {
    Q_OBJECT
public:
    explicit SCANN2(QWidget* padre = nullptr);
    ~SCANN2() override;

    std::unique_ptr<Ui::SCANN2> ui;
    AlberoCartelle* cartelle;
};
