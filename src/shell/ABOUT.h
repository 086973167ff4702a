#pragma once
#include <QDialog>

namespace Ui {
class ABOUT;
}

// The information box: program, version and four links.
class ABOUT : public QDialog {
    Q_OBJECT
public:
    explicit ABOUT(QWidget* parent = nullptr);

    void Image1_Click(); // the help
    void Image3_Click(); // the live update
    ~ABOUT() override;
    Ui::ABOUT& ui;
};

// The publisher's mails, opened in the user's own mail program.
void mail_assistenza();
void mail_suggerimento();
