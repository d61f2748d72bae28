#pragma once

#include "widgets/customwidget.h"

// The calendar's navigator: back and next arrows around a caption that names the month, the year
// or the block of years shown; the caption itself leads to the coarser page.
class NavigateWidget : public CustomWidget
{
    Q_OBJECT
public:
    explicit NavigateWidget(QWidget *parent = nullptr);

    CustomWidget *backButton() const { return m_back; }
    CustomWidget *nextButton() const { return m_next; }
    CustomWidget *captionButton() const { return m_caption; }

signals:
    void buttonDateClicked();
    void buttonBackClicked();
    void buttonNextClicked();

public slots:
    // Kept and shown in upper case.
    void setNavigateText(const QString &text);
    QString getNavigateText() const { return m_text; }
    void setScale(double scale);

private:
    CustomWidget *m_back = nullptr;
    CustomWidget *m_caption = nullptr;
    CustomWidget *m_next = nullptr;
    CustomWidget *m_line = nullptr;
    QString m_text;
};
