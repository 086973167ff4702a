#pragma once
// "Verbali": the meeting minutes of the minutes folder by name, read again
// each time the window becomes active; "OK" opens the chosen one in the word
// processor.

#include <QWidget>
#include <memory>

namespace Ui {
class VERB;
}

class VERB : public QWidget {
    Q_OBJECT
public:
    explicit VERB(QWidget* padre = nullptr);
    ~VERB() override;

    // Fills the list from the minutes folder.
    void riempi();
    void conferma(); // command1

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::VERB> ui;
    bool seguita_ = false;
};
