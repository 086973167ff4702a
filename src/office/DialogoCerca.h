#pragma once
// The word processor's search dialog: find the next occurrence of a text,
// and, when asked for, replace it or every occurrence.

#include <QDialog>
#include <memory>

namespace Ui {
class DialogoCerca;
}
class TestoDocumento;

class DialogoCerca : public QDialog {
    Q_OBJECT
public:
    DialogoCerca(TestoDocumento* testo, bool sostituisci, QWidget* padre = nullptr);
    ~DialogoCerca() override;

    // Selects the next occurrence after the selection, from the top again at
    // the end; false, with a message, when there is none.
    bool trova();
    void sostituisci();
    // Replaces every occurrence and says how many.
    int sostituisci_tutto();

private:
    std::unique_ptr<Ui::DialogoCerca> ui;
    TestoDocumento* testo_;
};
