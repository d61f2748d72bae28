#pragma once

#include "widgets/customwidget.h"

class QLabel;

// The collapsible section header of the session tools pages: a title and a round arrow that lights
// up while the section is open. A click toggles it; the page decides what opening shows.
class CustomSessionSubmenuButton : public CustomWidget
{
    Q_OBJECT
public:
    explicit CustomSessionSubmenuButton(QWidget *parent = nullptr);

    void setOpen(bool open);
    void setTitle(const QString &text);
    QLabel *titleLabel() const { return m_title; }
    CustomWidget *arrow() const { return m_arrow; }

public slots:
    void onCheckedChanged(bool checked);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_title;
    CustomWidget *m_arrow;
};
