#pragma once

#include "widgets/customwidget.h"

#include <QPixmap>

class QLabel;

// The about box: the splash picture with the version and build date on it, a close button and
// an area that opens the maker's help page. There is at most one.
class AboutDialog : public CustomWidget
{
    Q_OBJECT

public:
    static AboutDialog *instance(QWidget *parent);
    // Only the box itself, never created by asking.
    static AboutDialog *existing();
    static QString helpPageUrl();

    CustomWidget *closeButton() const { return m_close; }
    QLabel *versionLabel() const { return m_version; }
    CustomWidget *linkArea() const { return m_link; }

public slots:
    void showWidget(bool showLower);
    void showWidget();
    void updateScale();
    void linkClicked();
    void closeWindow();

private:
    explicit AboutDialog(QWidget *parent);

    QPixmap m_splash;
    CustomWidget *m_close;
    QLabel *m_version;
    CustomWidget *m_link;
};
