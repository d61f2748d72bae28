#pragma once

#include "widgets/customwidget.h"

#include <QHash>

class QLabel;
class QStackedWidget;
class SessionPresentationTools;

// The "Session Tools" side panel of the modern menu: a title, a row of large menu buttons and
// the stack of their pages below. It hides itself when it loses the focus and whenever a page
// has launched something. Of its pages, Presentation Tools is built; the background themes,
// subjects and external applications pages join the row as they are built.
class SessionToolsDialog : public CustomWidget
{
    Q_OBJECT

public:
    explicit SessionToolsDialog(QWidget *parent = nullptr);

    SessionPresentationTools *presentationPage() const { return m_presentation; }
    CustomWidget *presentationButton() const { return m_menuPresentation; }
    QWidget *currentPage() const;

public slots:
    void updateScale();
    void menuButtonClicked();
    void onAutoHideRequest(bool autoHide);

private:
    CustomWidget *addMenuButton(const QString &name, const QString &icon, const QString &text, QWidget *page);
    static void applyMenuButtonText(CustomWidget *button);

    CustomWidget *m_titleWidget = nullptr;
    QLabel *m_label = nullptr;
    CustomWidget *m_menuWidget = nullptr;
    QStackedWidget *m_stack = nullptr;
    SessionPresentationTools *m_presentation = nullptr;
    CustomWidget *m_menuPresentation = nullptr;
    CustomWidget *m_current = nullptr;
    QHash<CustomWidget *, QWidget *> m_pages;
};
