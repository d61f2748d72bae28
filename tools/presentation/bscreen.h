#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// The black window that covers a screen, with an optional message in its middle. A press closes
// it; it is kept for the next use.
class BScreen : public QWidget
{
    Q_OBJECT
public:
    explicit BScreen(QWidget *parent = nullptr);

    // The text goes in as rich text, so markup the teacher types takes effect.
    void setMessage(const QString &text, const QColor &colour);
    QLabel *messageLabel() const { return m_message; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *m_message = nullptr;
};
