#pragma once

#include "widgets/customwidget.h"

class QLabel;

// The title bar of dialogs and panels: a title on the left, a close button on the right.
class CustomDialogHeader : public CustomWidget
{
    Q_OBJECT

public:
    explicit CustomDialogHeader(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setCloseButtonVisible(bool visible);
    QLabel *titleLabel() const { return m_title; }
    CustomWidget *closeButton() const { return m_closeButton; }

signals:
    void hideWidgetRequest();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CustomWidget *m_closeButton;
    QLabel *m_title;
};
