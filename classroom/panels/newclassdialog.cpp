/*
 * Asks for a teacher's address and a class id and passes the pair on through the addNewClass
 * signal. showDialog fills in the address remembered in the settings and places the focus. OK and
 * Enter in the id field both lead to addNewTeacher, which acts only when both fields hold text,
 * remembers the address, emits the signal and closes. Cancel and the header's close request go
 * straight to closeWidget and emit nothing.
 */
#include "classroom/panels/newclassdialog.h"

#include "app/settings/settings.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"
#include "widgets/keyboard/keyboard.h"
#include "widgets/widgetscaling.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int FieldLength = 64;
}

NewClassDialog::NewClassDialog(QWidget *parent) : CustomWidget(parent)
{
    // The dialog is a separate window even when it has a parent. It has no system frame, so the
    // header made in buildForm provides the title, the moving and the closing.
    setWindowFlags((parent ? Qt::Window : Qt::Dialog) | Qt::FramelessWindowHint);
    buildForm();
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &NewClassDialog::closeWidget);
    connect(m_buttonCancel, &CustomWidget::clicked, this, &NewClassDialog::closeWidget);
    connect(m_buttonOk, &CustomWidget::clicked, this, &NewClassDialog::addNewTeacher);
    // Enter in the id field does what OK does.
    connect(m_teacherId, &QLineEdit::returnPressed, this, &NewClassDialog::addNewTeacher);
    // This replaces the base sizes set in buildForm and therefore has to run after it.
    updateScale();
    Keyboard::instance()->addToMonitor(this, true);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &NewClassDialog::updateScale);
}

void NewClassDialog::buildForm()
{
    setObjectName(QStringLiteral("NewClassDialog"));
    setWindowTitle(tr("Manual IP Connection"));
    setThemeObject(QStringLiteral("StudentPanelConnectByIpDialog"));
    resize(400, 200);
    auto *main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("mainVerticalLayout"));
    main->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setTitle(tr("Manual IP Connection"));
    m_header->setThemeObject(QStringLiteral("StudentPanelConnectByIpDialogHeader"));
    m_header->setMoveTarget(true, this);
    main->addWidget(m_header);

    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    auto *layout = new QVBoxLayout(content);
    // Builds one row of label and edit, adds it to the layout and returns the edit, so that both
    // fields share height, font and length limit. The stretch of 1 gives the edit the width the
    // label leaves.
    const auto addField = [content, layout](const QString &labelName, const QString &labelText,
                                            const QString &editName, const QString &placeholder) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(labelText, content);
        label->setObjectName(labelName);
        row->addWidget(label);
        auto *edit = new CustomLineEdit(content);
        edit->setObjectName(editName);
        edit->setMinimumHeight(30);
        edit->setFont(QFont(QStringLiteral("Source Sans Pro"), 12));
        edit->setMaxLength(FieldLength);
        edit->setPlaceholderText(placeholder);
        row->addWidget(edit, 1);
        layout->addLayout(row);
        return edit;
    };
    m_teacherIp = addField(QStringLiteral("label"), tr("Teacher IP :"), QStringLiteral("le_TeacherIp"),
                           tr("IP i.e. 192.168.0.1"));
    m_teacherId = addField(QStringLiteral("label_2"), tr("Teacher ID:"), QStringLiteral("le_TeacherId"),
                           tr("Class unique ID (case sensitive)"));
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_buttonCancel = new CustomWidget(content);
    m_buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    m_buttonCancel->setFixedWidgetSize(50, 50);
    m_buttonCancel->setIconPaths(QStringLiteral(":/icons/icons/Lumora/Student/Cancel.png"));
    m_buttonCancel->setToolTip(tr("Cancel"));
    buttons->addWidget(m_buttonCancel);
    m_buttonOk = new CustomWidget(content);
    m_buttonOk->setObjectName(QStringLiteral("buttonOk"));
    m_buttonOk->setFixedWidgetSize(50, 50);
    m_buttonOk->setIconPaths(QStringLiteral(":/icons/icons/Lumora/Student/Join.png"));
    m_buttonOk->setToolTip(tr("OK"));
    buttons->addWidget(m_buttonOk);
    layout->addLayout(buttons);
    main->addWidget(content, 1);
    // Focus given to the dialog as a whole goes to the address field.
    setFocusProxy(m_teacherIp);
}

void NewClassDialog::showDialog()
{
    // A remembered address replaces whatever the field still holds; without one the field is left
    // as it is.
    const QString remembered = Settings::instance()->classIP();
    if (!remembered.isEmpty())
        m_teacherIp->setText(remembered);
    showOnScreen();
    // A remembered address leaves only the id to type.
    (remembered.isEmpty() ? m_teacherIp : m_teacherId)->setFocus();
}

void NewClassDialog::addNewTeacher()
{
    // Both texts are copied before the fields are cleared, as the signal below still needs them.
    // If either is empty the dialog stays open and keeps what was typed.
    const QString address = m_teacherIp->text();
    const QString id = m_teacherId->text();
    if (address.isEmpty() || id.isEmpty())
        return;
    m_teacherIp->clear();
    m_teacherId->clear();
    // Only the address is remembered for the next showDialog; the id has to be typed each time.
    Settings::instance()->setClassIP(address);
    emit addNewClass(address, id);
    closeWidget();
}

void NewClassDialog::closeWidget()
{
    // Closing does not clear the fields; only addNewTeacher empties them.
    close();
}

void NewClassDialog::updateScale()
{
    Settings *settings = Settings::instance();
    const double scale = settings->uiScale();
    // At a scale of 1.5 the header is 75 high and the dialog 600 by 300. The buttons below follow
    // scaleRatio instead, a separate value of the settings.
    m_header->setMinMaxHeight(int(50 * scale));
    resize(int(400 * scale), int(200 * scale));
    scaleWidgetTree(m_buttonOk, settings->scaleRatio());
    scaleWidgetTree(m_buttonCancel, settings->scaleRatio());
}
