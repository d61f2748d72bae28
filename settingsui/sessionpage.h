#pragma once

class CustomWidget;
class QFrame;
class QScrollArea;
class QString;
class QWidget;

// What the pages of the session tools panel share: their separator lines and their scrolled
// content.
namespace SessionPage {
// A plain line 2 pixels wide in the panel's border colour.
QFrame *separator(QWidget *parent, const QString &objectName);
// Makes the page's only child a scroll area without bars that scrolls by dragging, and returns
// the content widget it scrolls (themed as the panel) for the page to fill.
CustomWidget *scrolledContent(CustomWidget *page);
// The kinetic, bar-less scrolling of the panel's pages.
void setUpPageScrolling(QScrollArea *area);
} // namespace SessionPage
