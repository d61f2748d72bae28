#pragma once

#include "widgets/customwidget.h"

// One step control of the teaching clock: a caption ("5 Minutes") over a back and a forward
// arrow.
class TeachingClockTimeChanger : public CustomWidget
{
    Q_OBJECT
public:
    explicit TeachingClockTimeChanger(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    CustomWidget *label() const { return m_label; }
    CustomWidget *prevButton() const { return m_prevButton; }
    CustomWidget *nextButton() const { return m_nextButton; }

signals:
    void prevButtonClicked();
    void nextButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CustomWidget *m_label = nullptr;
    CustomWidget *m_prevButton = nullptr;
    CustomWidget *m_nextButton = nullptr;
};
