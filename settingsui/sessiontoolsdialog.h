#pragma once

#include "widgets/customwidget.h"

#include <QHash>

class QLabel;
class QStackedWidget;
class SessionCustomTools;
class SessionPresentationTools;
class SessionSubjects;
class SessionThemes;

// The "Session Tools" side panel of the modern menu: a title, a row of large menu buttons and
// the stack of their pages below (Background Themes, Subjects, Presentation Tools, External Apps).
// It hides itself when it loses the focus and whenever a page has launched something.
class SessionToolsDialog : public CustomWidget
{
    Q_OBJECT

public:
    explicit SessionToolsDialog(QWidget *parent = nullptr);

    SessionThemes *themesPage() const { return m_themes; }
    SessionSubjects *subjectsPage() const { return m_subjects; }
    SessionPresentationTools *presentationPage() const { return m_presentation; }
    SessionCustomTools *customToolsPage() const { return m_customTools; }
    CustomWidget *customToolsButton() const { return m_menuCustomTools; }
    CustomWidget *themesButton() const { return m_menuThemes; }
    CustomWidget *subjectsButton() const { return m_menuSubjects; }
    CustomWidget *presentationButton() const { return m_menuPresentation; }
    QList<CustomWidget *> menuButtons() const { return m_buttons; }
    QWidget *currentPage() const;
    void hideQuickPen();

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
    SessionThemes *m_themes = nullptr;
    SessionPresentationTools *m_presentation = nullptr;
    SessionSubjects *m_subjects = nullptr;
    CustomWidget *m_menuThemes = nullptr;
    CustomWidget *m_menuSubjects = nullptr;
    CustomWidget *m_menuPresentation = nullptr;
    SessionCustomTools *m_customTools = nullptr;
    CustomWidget *m_menuCustomTools = nullptr;
    QList<CustomWidget *> m_buttons; // in row order
    CustomWidget *m_current = nullptr;
    QHash<CustomWidget *, QWidget *> m_pages;
};
