/*
 * Drives a real teacher panel the way a teacher would, with fake students on the other end. The
 * constructor gives the panel its teacher and credentials and opens the class; opened() must then
 * be awaited before students join. Students are found by an id made from their name, which is also
 * the key for finding their row in the panel's tree. Waits run the event loop for up to ten
 * seconds, so the network traffic and the panel's updates happen inside them.
 */
#include "teacherclass.h"

#include "app/messages/notification.h"
#include "app/messages/notificationwidget.h"
#include "isolatedfolders.h"
#include "testpeer.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

bool TeacherClass::prepare()
{
    initProgramSettings();
    ClassroomNetwork::usePorts();
    qRegisterMetaType<Tamsel::Role>("Tamsel::Role");
    qRegisterMetaType<Vote>("Vote");
    qRegisterMetaType<PeerData>("PeerData");
    qRegisterMetaType<QHostAddress>("QHostAddress");
    // Role changes ask nothing first.
    Settings::instance()->setDisableTamselWarnings(true);
    return ClassroomNetwork::isIsolated();
}

TeacherClass::TeacherClass()
{
    // The teacher, name and credentials are set first, because the click handler called last opens
    // the class with them.
    panel.setTeacher(&teacher);
    panel.setTeacherName(QStringLiteral("Tess"));
    panel.setClassCredentials(QStringLiteral("5A"), QStringLiteral("pw"));
    panel.on_openClassPushButton_clicked();
}

TeacherClass::~TeacherClass()
{
    // The class closes while the panel and the students still exist; members are destroyed only
    // after this body.
    teacher.closeClassRoom();
}

bool TeacherClass::opened()
{
    return QTest::qWaitFor([this] { return teacher.isClassOpen(); }, 10000);
}

bool TeacherClass::join(const QStringList &newNames)
{
    for (const QString &name : newNames) {
        if (!students.join(idOf(name), name, QStringLiteral("pw"), teacher.id()))
            return false;
        names.append(name);
    }
    // The row count is compared with all students so far, so join() can be called again for later
    // arrivals.
    return QTest::qWaitFor([&] { return panel.studentTree()->topLevelItemCount() == students.count(); },
                           10000);
}

QString TeacherClass::idOf(const QString &name)
{
    // "Ann" becomes "idann". Names in one class must differ in their first three letters, ignoring
    // case, or their ids collide.
    return QStringLiteral("id") + name.left(3).toLower();
}

QTreeWidgetItem *TeacherClass::row(const QString &name) const
{
    // value(0) gives null when no row matches, which status() turns into a text of its own.
    return panel.studentTree()->findItems(idOf(name), Qt::MatchExactly, TeacherForm::IdColumn).value(0);
}

QString TeacherClass::status(const QString &name) const
{
    QTreeWidgetItem *item = row(name);
    return item ? item->text(TeacherForm::StatusColumn) : QStringLiteral("<no row>");
}

void TeacherClass::send(int index, const QString &action)
{
    // The index serves both the connections and the names, so the two lists must stay in the same
    // joining order.
    student(index)->sendText(ClassroomNetwork::actionText(idOf(names.value(index)), action));
}

void TeacherClass::select(const QStringList &chosen)
{
    QTreeWidget *tree = panel.studentTree();
    // The clicks need a laid-out, visible tree to have positions to land on.
    if (!panel.isVisible()) {
        panel.resize(600, 900);
        panel.show();
        QTest::qWaitForWindowExposed(&panel);
    }
    tree->clearSelection();
    // Each click toggles its row, as the tree selects several rows.
    for (const QString &name : chosen) {
        QTreeWidgetItem *item = row(name);
        // A row outside the visible part would have its centre outside the viewport, and the click
        // would miss it.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(item).center());
    }
}

bool TeacherClass::press(const QString &button)
{
    auto *widget = panel.findChild<CustomWidget *>(button);
    if (!widget || !widget->isEnabled()) {
        qWarning() << "The button" << button << (widget ? "is disabled" : "is missing");
        return false;
    }
    // The signal is emitted directly, so the button need not be visible or scrolled into view.
    emit widget->clicked();
    return true;
}

QStringList noticeTexts()
{
    QStringList texts;
    for (NotificationWidget *popup : Notification::instance()->popups()) {
        // Popups without a label of this name add nothing, so the list can be shorter than the
        // number of popups.
        if (auto *label = popup->findChild<QLabel *>(QStringLiteral("labelMessage")))
            texts.append(label->text());
    }
    return texts;
}
