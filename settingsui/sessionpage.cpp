/*
 * Builds the common frame of the panel's pages, with scrolledContent putting a scroll area into a
 * page and passing it to setUpPageScrolling.
 */
#include "settingsui/sessionpage.h"

#include "app/services/processhelpers.h"
#include "widgets/customwidget.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace SessionPage {

QFrame *separator(QWidget *parent, const QString &objectName)
{
    auto *line = new QFrame(parent);
    line->setObjectName(objectName);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(2);
    // A plain-shadow line is drawn in the foreground colour, which this sets.
    line->setStyleSheet(QStringLiteral("color: rgb(66, 71, 82);"));
    return line;
}

// The page must not have a layout yet, as a widget takes only one.
CustomWidget *scrolledContent(CustomWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(page);
    layout->addWidget(area);
    auto *content = new CustomWidget(area);
    content->setThemeObject(QStringLiteral("SessionTools"));
    area->setWidget(content);
    setUpPageScrolling(area);
    return content;
}

void setUpPageScrolling(QScrollArea *area)
{
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the area's width, which matters because no horizontal bar could
    // reveal a cut-off part.
    area->setWidgetResizable(true);
    enableDragScrolling(area);
}

} // namespace SessionPage
