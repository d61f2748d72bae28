/*
 * Sets up a shown window with the classic tool bar in it and gives tests ways to find the bar's
 * items, click them and list those in view. The constructor waits until the window is exposed
 * before it updates the bar, and the destructor clears the program-wide tool selection. A separate
 * helper rejects a modal dialog from a timer while the test itself is blocked.
 */
#include "classicfixture.h"

#include "document/toolselection.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

ClassicFixture::ClassicFixture(int width, int height)
{
    window.resize(width, height);
    bar = new ClassicMenu(&window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("ClassicFixture: the window was never shown");
    bar->updateMenu();
}

ClassicFixture::~ClassicFixture()
{
    // ToolSelection is a singleton that outlives the fixture, so a tool picked here would still be
    // current in the next test.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
}

CustomWidget *ClassicFixture::item(const QString &name) const
{
    for (CustomWidget *widget : bar->mainItems()) {
        if (widget->objectName() == name)
            return widget;
    }
    for (CustomWidget *widget : {bar->moreItem()}) {
        if (widget->objectName() == name)
            return widget;
    }
    // Null when no such item exists.
    return bar->findChild<CustomWidget *>(name, Qt::FindDirectChildrenOnly);
}

CustomWidget *ClassicFixture::entry(const QString &group, const QString &name) const
{
    CustomWidget *popup = bar->popup(group);
    return popup ? popup->findChild<CustomWidget *>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

void ClassicFixture::click(CustomWidget *item)
{
    QWidget *target = item->findChild<CustomWidget *>(QStringLiteral("iconWidget"));
    if (!target)
        target = item;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

QStringList ClassicFixture::visibleNames() const
{
    QStringList names;
    for (CustomWidget *widget : bar->mainItems()) {
        if (widget->parentWidget() == bar && widget->isVisibleTo(bar))
            names << widget->objectName();
    }
    return names;
}

// Call it before the step that opens the dialog, as exec() blocks the caller. The timer polls
// until a dialog of that class comes up, however late.
void rejectNextDialog(const char *className)
{
    const QByteArray wanted(className);
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, wanted] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->inherits(wanted.constData()))
            return;
        poll->stop();
        poll->deleteLater();
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    poll->start();
}
