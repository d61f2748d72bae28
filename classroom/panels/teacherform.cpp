#include "classroom/panels/teacherform.h"

#include "app/notification.h"
#include "app/settings.h"
#include "app/usermessage.h"
#include "classroom/teacher.h"
#include "widgets/customlineedit.h"

#include <QDebug>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
enum Column { NameColumn = 0, StatusColumn = 1, IdColumn = 2, TeamColumn = 3, SendFileColumn = 4 };
const QString Separator = QStringLiteral(" / ");
} // namespace

TeacherForm::TeacherForm(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    m_readyToPresentText = tr("Ready To Present");
    m_needsHelpText = tr("Needs help");
    m_closeClassPushButton->setEnabled(false);
    m_closeClassPushButton->setChecked(true);
    m_studentTree->hideColumn(IdColumn);
    m_classNameLineEdit->setText(Settings::instance()->className());
}

void TeacherForm::buildForm()
{
    setObjectName(QStringLiteral("TeacherForm"));
    setWindowTitle(tr("Teacher panel"));
    resize(540, 693);
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    auto *title = new QLabel(QStringLiteral("Lumora Session"), this);
    top->addWidget(title);
    auto *grid = new QGridLayout;
    top->addLayout(grid);
    const auto addField = [this, grid](int row, const QString &label, const QString &name) {
        grid->addWidget(new QLabel(label, this), row, 0);
        auto *edit = new CustomLineEdit(this);
        edit->setObjectName(name);
        edit->setMinimumHeight(32);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    m_teacherNameLineEdit = addField(0, tr("Teacher Name"), QStringLiteral("teacherNameLineEdit"));
    m_classNameLineEdit = addField(1, tr("Class Name"), QStringLiteral("classNameLineEdit"));
    m_classPasswordEdit = addField(2, tr("Password"), QStringLiteral("classPasswordEdit"));
    m_classPasswordEdit->setMaxLength(PasswordLength);
    m_openClassPushButton = new QPushButton(tr("Start"), this);
    m_openClassPushButton->setObjectName(QStringLiteral("openClassPushButton"));
    m_openClassPushButton->setToolTip(tr("Open"));
    m_openClassPushButton->setCheckable(true);
    m_closeClassPushButton = new QPushButton(tr("Stop"), this);
    m_closeClassPushButton->setObjectName(QStringLiteral("closeClassPushButton"));
    m_closeClassPushButton->setToolTip(tr("Close"));
    m_closeClassPushButton->setCheckable(true);
    grid->addWidget(m_openClassPushButton, 0, 2);
    grid->addWidget(m_closeClassPushButton, 1, 2);

    m_studentTree = new QTreeWidget(this);
    m_studentTree->setObjectName(QStringLiteral("studentTreeWidget"));
    m_studentTree->setColumnCount(5);
    m_studentTree->setHeaderLabels({tr("Name"), tr("Status"), tr("Team"), tr("ID"), tr("Send File")});
    m_studentTree->setRootIsDecorated(false);
    m_studentTree->setSelectionMode(QAbstractItemView::MultiSelection);
    m_studentTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_studentTree->setAlternatingRowColors(true);
    m_studentTree->setUniformRowHeights(true);
    m_studentTree->header()->setStretchLastSection(false);
    m_studentTree->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    top->addWidget(m_studentTree, 1);
    m_teacherId = new QLabel(this);
    m_teacherId->setObjectName(QStringLiteral("teacherId"));
    top->addWidget(m_teacherId);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    top->addWidget(m_statusLabel);

    connect(m_openClassPushButton, &QPushButton::clicked, this, &TeacherForm::on_openClassPushButton_clicked);
    connect(m_closeClassPushButton, &QPushButton::clicked, this,
            &TeacherForm::on_closeClassPushButton_clicked);
    connect(m_teacherNameLineEdit, &QLineEdit::textChanged, this, &TeacherForm::teacherNameChange);
}

void TeacherForm::setTeacher(Teacher *teacher)
{
    m_teacherNameLineEdit->setText(teacher->name());
    connect(teacher, &Peer::peerChanged, this, &TeacherForm::peerChanged, Qt::QueuedConnection);
    connect(teacher, &Peer::peerRemoved, this, &TeacherForm::peerRemoved, Qt::QueuedConnection);
    connect(teacher, &Teacher::classClosed, this, &TeacherForm::classClosed, Qt::QueuedConnection);
    connect(teacher, &Teacher::readyToPresent, this, &TeacherForm::onReadyToPresent, Qt::QueuedConnection);
    connect(teacher, &Teacher::needHelp, this, &TeacherForm::onNeedHelp, Qt::QueuedConnection);
    connect(this, &TeacherForm::openClass, teacher, &Teacher::createClassRoom, Qt::QueuedConnection);
    connect(this, &TeacherForm::closeClass, teacher, &Teacher::closeClassRoom, Qt::QueuedConnection);
    connect(this, &TeacherForm::teacherNameChange, teacher, &Peer::setName, Qt::QueuedConnection);
    connect(m_classNameLineEdit, &QLineEdit::textChanged, this, &TeacherForm::onClassNameTextChanged);
    m_teacherId->setText(tr("Teacher id: %1").arg(teacher->id()));
    m_teacherId->setProperty("textOne", teacher->id());
}

void TeacherForm::setClassCredentials(QString name, QString password)
{
    m_classNameLineEdit->setText(name);
    m_classPasswordEdit->setText(password);
}

void TeacherForm::setTeacherName(const QString &name)
{
    m_teacherNameLineEdit->setText(name);
}

QString TeacherForm::roleDisplayText(int role)
{
    switch (role) {
    case Tamsel::Normal:
        return tr("Watching");
    case Tamsel::Present:
        return tr("Presenting");
    case Tamsel::Collaborate:
        return tr("Collaborating");
    case Tamsel::TeamMember:
        return tr("In a team");
    case Tamsel::PresentTeamMember:
        return tr("Presenting - team");
    case Tamsel::WorkAlone:
        return tr("Working alone");
    default:
        return QString();
    }
}

// ---- opening and closing

void TeacherForm::on_openClassPushButton_clicked()
{
    if (m_classNameLineEdit->text().isEmpty() || m_teacherNameLineEdit->text().isEmpty()) {
        UserMessage::post(tr("Class or teacher name is empty. Please specify valid class and teacher names"));
        qDebug() << "Class or teacher name is empty, aborting creation of a new class";
        m_openClassPushButton->setChecked(false);
        return;
    }
    m_openClassPushButton->setChecked(true);
    m_openClassPushButton->setEnabled(false);
    m_closeClassPushButton->setChecked(false);
    m_closeClassPushButton->setEnabled(true);
    m_classPasswordEdit->setEnabled(false);
    emit openClass(m_classNameLineEdit->text(), m_classPasswordEdit->text());
    m_classOpen = true;
}

void TeacherForm::on_closeClassPushButton_clicked()
{
    m_openClassPushButton->setChecked(false);
    m_closeClassPushButton->setChecked(true);
    m_closeClassPushButton->setEnabled(false);
    m_classPasswordEdit->setEnabled(true);
    emit closeClass();
    m_openClassPushButton->setEnabled(true);
    m_classOpen = false;
}

void TeacherForm::setCloseModeForUi()
{
    on_closeClassPushButton_clicked();
}

void TeacherForm::continueStudentPresentAfterSave()
{
    qDebug() << "Sorvel file saved. Student promote.";
}

void TeacherForm::onClassNameTextChanged(QString text)
{
    Settings::instance()->setClassName(text);
}

// ---- the student rows

QTreeWidgetItem *TeacherForm::findStudentItem(const QString &id) const
{
    const QList<QTreeWidgetItem *> items = m_studentTree->findItems(id, Qt::MatchExactly, IdColumn);
    return items.isEmpty() ? nullptr : items.first();
}

void TeacherForm::peerChanged(PeerData data, QHostAddress address)
{
    const QString watching = roleDisplayText(Tamsel::Normal);
    if (QTreeWidgetItem *item = findStudentItem(data.id())) {
        item->setText(NameColumn, data.name());
        item->setText(StatusColumn, watching);
        updateStudentStatus(data.id(), watching);
    } else {
        const bool wasEmpty = m_studentTree->topLevelItemCount() == 0;
        auto *row = new QTreeWidgetItem({data.name(), watching, data.id(), QString()});
        row->setData(SendFileColumn, Qt::UserRole + 4, address.toString());
        m_studentTree->addTopLevelItem(row);
        if (wasEmpty) {
            row->setSelected(true);
            m_studentTree->setCurrentItem(row);
        }
        m_defaultForeground = row->foreground(NameColumn);
        updateStudentStatus(data.id(), watching);
        Notification::instance()->infoMessage(tr("Student <b>%1</b> joined").arg(data.name()));
    }
    m_studentTree->resizeColumnToContents(NameColumn);
}

void TeacherForm::updateStudentStatus(const QString &id, const QString &roleText)
{
    m_roleTextById.insert(id, roleText);
    QTreeWidgetItem *item = findStudentItem(id);
    if (!item)
        return;
    if (m_needHelpById.value(id))
        markRow(item, m_needsHelpText, Qt::red);
    else
        markRow(item, QString(), m_defaultForeground);
}

void TeacherForm::markRow(QTreeWidgetItem *item, const QString &mark, const QBrush &brush)
{
    const QString role = m_roleTextById.value(item->text(IdColumn));
    if (!mark.isEmpty())
        item->setText(StatusColumn, role + Separator + mark);
    else
        item->setText(StatusColumn, role);
    item->setForeground(NameColumn, brush);
    item->setForeground(StatusColumn, brush);
}

void TeacherForm::onNeedHelp(QString peerId, bool needHelp)
{
    QTreeWidgetItem *item = findStudentItem(peerId);
    if (!item)
        return;
    if (needHelp) {
        markRow(item, m_needsHelpText, Qt::red);
        Notification::instance()->infoMessage(tr("Student <b>%1</b> needs help").arg(item->text(NameColumn)));
    } else {
        markRow(item, QString(), m_defaultForeground);
    }
    m_needHelpById.insert(peerId, needHelp);
}

void TeacherForm::onReadyToPresent(QString peerId, bool ready)
{
    QTreeWidgetItem *item = findStudentItem(peerId);
    if (!item)
        return;
    markRow(item, ready ? m_readyToPresentText : QString(), ready ? QBrush(Qt::green) : m_defaultForeground);
    if (m_needHelpById.contains(peerId))
        m_needHelpById.insert(peerId, false);
}

void TeacherForm::peerRemoved(QString peerId)
{
    QList<QTreeWidgetItem *> rows;
    if (peerId.isEmpty()) {
        for (int i = 0; i < m_studentTree->topLevelItemCount(); ++i)
            rows.append(m_studentTree->topLevelItem(i));
    } else if (QTreeWidgetItem *item = findStudentItem(peerId)) {
        rows.append(item);
    }
    QString notice;
    if (m_closeClassPushButton->isEnabled() && !rows.isEmpty()) {
        notice = rows.size() < 2 ? tr("Student left:") : tr("Students left:");
        for (const QTreeWidgetItem *row : qAsConst(rows))
            notice += QStringLiteral(" <b>") + row->text(NameColumn) + QStringLiteral("</b>");
    }
    qDeleteAll(rows);
    m_roleTextById.clear();
    m_needHelpById.clear();
    if (!notice.isEmpty())
        Notification::instance()->infoMessage(notice);
    m_studentTree->resizeColumnToContents(NameColumn);
}

void TeacherForm::classClosed()
{
    peerRemoved(QString());
}
