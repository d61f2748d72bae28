// The text fields of the classroom windows reach the on-screen keyboard: the class name and
// password of the teacher panel, the password of the student panel, the join-by-address dialog
// and the password asked for by the network settings.
#include "app/settings/settings.h"
#include "classroom/panels/networksettings.h"
#include "classroom/panels/newclassdialog.h"
#include "classroom/panels/studentform.h"
#include "classroom/panels/teacherform.h"
#include "isolatedfolders.h"
#include "widgets/customlineedit.h"
#include "widgets/keyboard/keyboard.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace {
// The values travel through the data column as int and are cast back in the test, so the enum
// needs no metatype of its own.
enum class Window { TeacherPanel, StudentPanel, JoinByAddress, NetworkPassword };
} // namespace

class TstClassroomFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldsReachTheOnScreenKeyboard_data();
    void fieldsReachTheOnScreenKeyboard();
};

void TstClassroomFields::initTestCase()
{
    initProgramSettings();
}

void TstClassroomFields::fieldsReachTheOnScreenKeyboard_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("the teacher panel's class name and password")
        << int(Window::TeacherPanel)
        << QStringList{"teacherNameLineEdit", "classNameLineEdit", "classPasswordEdit"};
    QTest::newRow("the student panel's name and class password")
        << int(Window::StudentPanel) << QStringList{"studentNameLineEdit", "classPassworLineEdit"};
    // These two names are set by the test itself before it looks for the fields.
    QTest::newRow("the address and id of a class joined by address")
        << int(Window::JoinByAddress) << QStringList{"teacherIp", "teacherId"};
    // No names are listed, so this row asks only that the keyboard finds some input in the dialog.
    QTest::newRow("the password of the network settings") << int(Window::NetworkPassword) << QStringList();
}

void TstClassroomFields::fieldsReachTheOnScreenKeyboard()
{
    QFETCH(int, window);
    QFETCH(QStringList, fields);
    // The owner keeps the window alive until the test returns, also when a check fails early. The
    // watched widget is a plain pointer, as it may be a dialog that belongs to the owner.
    std::unique_ptr<QWidget> owner;
    QWidget *watched = nullptr;
    switch (Window(window)) {
    case Window::TeacherPanel:
        owner = std::make_unique<TeacherForm>();
        watched = owner.get();
        break;
    case Window::StudentPanel:
        owner = std::make_unique<StudentForm>();
        watched = owner.get();
        break;
    case Window::JoinByAddress: {
        auto dialog = std::make_unique<NewClassDialog>();
        // The names the dialog's fields go by here, whatever their own.
        dialog->teacherIpEdit()->setObjectName(QStringLiteral("teacherIp"));
        dialog->teacherIdEdit()->setObjectName(QStringLiteral("teacherId"));
        // The pointer is taken before the move, which leaves the local dialog pointer empty.
        watched = dialog.get();
        owner = std::move(dialog);
        break;
    }
    case Window::NetworkPassword: {
        auto page = std::make_unique<NetworkSettings>();
        // The password dialog is what is watched here, not the page, so it has to be asked for
        // after unlocking has been requested.
        page->unlockSettings();
        watched = page->passwordDialog();
        QVERIFY(watched);
        owner = std::move(page);
        break;
    }
    }
    QVERIFY(Keyboard::instance()->isMonitored(watched));
    // Names are collected instead of pointers, so that a failed check can print what the keyboard
    // did find.
    QStringList reached;
    for (QWidget *input : Keyboard::editableInputs(watched))
        reached.append(input->objectName());
    QVERIFY(!reached.isEmpty());
    for (const QString &field : fields)
        QVERIFY2(reached.contains(field), qPrintable(reached.join(QLatin1Char(','))));
    // The dialog is closed while its page still exists. The cast holds because this case is the
    // one that stored a NetworkSettings in the owner.
    if (Window(window) == Window::NetworkPassword)
        static_cast<NetworkSettings *>(owner.get())->passwordDialog()->reject();
}

QTEST_MAIN(TstClassroomFields)
#include "tst_classroomfields.moc"
