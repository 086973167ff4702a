#pragma once
// The spreadsheet window's tool bar: one button per action, in the order the
// actions were added, wrapped onto further rows when the window is too narrow
// for one, so that every button stays in sight. It offers no pop-up menu, so
// it cannot be hidden.

#include <QWidget>
#include <vector>

class QToolButton;

class BarraStrumenti : public QWidget {
    Q_OBJECT
public:
    explicit BarraStrumenti(QWidget* parent = nullptr);
    // The button of an action of the bar, or null.
    QToolButton* pulsante(const QAction* azione) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int larghezza) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void actionEvent(QActionEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Lays the buttons out in rows of the given width (moving them when
    // `colloca`); the height they take.
    int disponi(int larghezza, bool colloca) const;

    std::vector<QToolButton*> pulsanti_;
};
