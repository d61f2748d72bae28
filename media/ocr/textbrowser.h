#pragma once

#include <QTextBrowser>

// The recognised text; resting the pointer on a word reports the word's box in the picture
// (its tool tip, "bbox left top right bottom; ...") instead of showing a tool tip.
class TextBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit TextBrowser(QWidget *parent = nullptr);

signals:
    void textCoords(QString coords);

protected:
    bool viewportEvent(QEvent *event) override;

private:
    bool m_reportCoords = true;
    bool m_showToolTips = false;
};
