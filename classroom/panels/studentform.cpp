#include "classroom/panels/studentform.h"

#include "app/usermessage.h"
#include "classroom/student.h"
#include "widgets/customlineedit.h"

#include <QDebug>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
enum Column { StatusColumn = 0, SessionColumn = 1, TeacherColumn = 2, IdColumn = 3, SendFileColumn = 4 };
constexpr int AddressColumn = 5;
constexpr int AddressRole = Qt::UserRole + 5;
} // namespace

StudentForm::StudentForm(QWidget *parent) : CustomWidget(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    buildForm();
    m_leaveClassPushButton->setEnabled(false);
    // Whoever gives the panel the focus gives it to the password: type it and press Enter to join.
    setFocusProxy(m_classPasswordLineEdit);
}

void StudentForm::buildForm()
{
    setObjectName(QStringLiteral("StudentForm"));
    setWindowTitle(tr("Student panel"));
    resize(500, 400);
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(tr("Student Panel"), this));
    auto *grid = new QGridLayout;
    top->addLayout(grid);
    grid->addWidget(new QLabel(tr("Student name"), this), 0, 0);
    m_studentNameLineEdit = new CustomLineEdit(this);
    m_studentNameLineEdit->setObjectName(QStringLiteral("studentNameLineEdit"));
    grid->addWidget(m_studentNameLineEdit, 0, 1);
    grid->addWidget(new QLabel(tr("Class password"), this), 1, 0);
    m_classPasswordLineEdit = new CustomLineEdit(this);
    m_classPasswordLineEdit->setObjectName(QStringLiteral("classPassworLineEdit"));
    m_classPasswordLineEdit->setMaxLength(PasswordLength);
    grid->addWidget(m_classPasswordLineEdit, 1, 1);
    top->addWidget(new QLabel(tr("Available Sessions:"), this));
    m_classStatusLabel = new QLabel(tr("Not in any session"), this);
    m_classStatusLabel->setWordWrap(true);
    top->addWidget(m_classStatusLabel);
    m_classTree = new QTreeWidget(this);
    m_classTree->setObjectName(QStringLiteral("classTreeWidget"));
    m_classTree->setColumnCount(5);
    m_classTree->setHeaderLabels(
        {tr("Status"), tr("Session name"), tr("Teacher name"), tr("Has Been Updated?"), tr("Send File")});
    m_classTree->hideColumn(IdColumn);
    m_classTree->setRootIsDecorated(false);
    m_classTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_classTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_classTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(m_classTree, 1);
    auto *buttons = new QHBoxLayout;
    m_joinClassPushButton = new QPushButton(tr("Join class"), this);
    m_joinClassPushButton->setObjectName(QStringLiteral("joinClassPushButton"));
    m_leaveClassPushButton = new QPushButton(tr("Leave class"), this);
    m_leaveClassPushButton->setObjectName(QStringLiteral("leaveClassPushButton"));
    buttons->addWidget(m_joinClassPushButton);
    buttons->addWidget(m_leaveClassPushButton);
    buttons->addStretch();
    top->addLayout(buttons);
    connect(m_joinClassPushButton, &QPushButton::clicked, this, &StudentForm::on_joinClassPushButton_clicked);
    connect(m_leaveClassPushButton, &QPushButton::clicked, this,
            &StudentForm::on_leaveClassPushButton_clicked);
    connect(m_classTree, &QTreeWidget::itemDoubleClicked, this, &StudentForm::on_joinClassPushButton_clicked);
    // Typing the password and pressing Enter joins the selected class, as the join button does.
    connect(m_classPasswordLineEdit, &QLineEdit::returnPressed, this,
            &StudentForm::on_joinClassPushButton_clicked);
    connect(m_studentNameLineEdit, &QLineEdit::textChanged, this, &StudentForm::studentNameChange);
}

void StudentForm::setStudent(Student *student)
{
    m_studentNameLineEdit->setText(student->name());
    const auto queued = Qt::QueuedConnection;
    connect(student, &Peer::peerChanged, this, &StudentForm::peerChanged, queued);
    connect(student, &Peer::peerRemoved, this, &StudentForm::peerRemoved, queued);
    connect(student, &Student::joinedClass, this, &StudentForm::setClassJoined, queued);
    connect(student, &Student::rejectedFromClass, this, &StudentForm::onClassJoinRejected, queued);
    connect(student, &Student::leftClass, this, &StudentForm::setClassLeft, queued);
    connect(this, &StudentForm::leaveClass, student, &Student::leaveClass, queued);
    connect(this, &StudentForm::joinClass, student, &Student::joinClass, queued);
    connect(this, &StudentForm::joinClassWithIp, student, &Student::joinClassWithIp, queued);
    connect(this, &StudentForm::studentNameChange, student, &Peer::setName, queued);
}

QString StudentForm::status() const
{
    return m_classStatusLabel->text();
}

void StudentForm::showEvent(QShowEvent *event)
{
    CustomWidget::showEvent(event);
    m_classPasswordLineEdit->setFocus();
}

// ---- the class list

QTreeWidgetItem *StudentForm::findClassItem(const QString &id) const
{
    const QList<QTreeWidgetItem *> items = m_classTree->findItems(id, Qt::MatchExactly, IdColumn);
    return items.isEmpty() ? nullptr : items.first();
}

void StudentForm::peerChanged(PeerData data, QHostAddress address)
{
    if (QTreeWidgetItem *row = findClassItem(data.id())) {
        row->setText(StatusColumn, QStringLiteral("OK"));
        row->setText(SessionColumn, data.className());
        row->setText(TeacherColumn, data.name());
    } else {
        const bool wasEmpty = m_classTree->topLevelItemCount() == 0;
        auto *added =
            new QTreeWidgetItem({data.manuallyAdded() ? QStringLiteral("UNKNOWN") : QStringLiteral("OK"),
                                 data.className(), data.name(), data.id()});
        added->setData(AddressColumn, AddressRole, address.isNull() ? QString() : address.toString());
        m_classTree->addTopLevelItem(added);
        if (wasEmpty) {
            added->setSelected(true);
            m_classTree->setCurrentItem(added);
        }
    }
    m_classTree->resizeColumnToContents(SessionColumn);
    m_classTree->resizeColumnToContents(TeacherColumn);
}

void StudentForm::peerRemoved(QString peerId)
{
    QTreeWidgetItem *row = findClassItem(peerId);
    if (!row)
        return;
    delete row;
    if (peerId == m_teacherId) {
        qDebug() << "Leaving the class because connection with teacher has been lost";
        setClassLeft();
        UserMessage::post(tr("The classroom has been closed, because the teacher is no longer available."));
    }
}

// ---- joining and leaving

void StudentForm::on_joinClassPushButton_clicked()
{
    if (!m_teacherId.isEmpty() || m_classTree->selectedItems().size() != 1)
        return;
    emit isDocumentSaved();
}

void StudentForm::onClassJoinAllowed()
{
    QTreeWidgetItem *row = m_classTree->currentItem();
    if (!row)
        return;
    m_teacherId = row->text(IdColumn);
    const QString password = m_classPasswordLineEdit->text();
    const QString address = row->data(AddressColumn, AddressRole).toString();
    if (!address.isEmpty())
        emit joinClassWithIp(address, m_teacherId, password);
    else
        emit joinClass(m_teacherId, password);
    setConnectingToClass();
}

void StudentForm::setConnectingToClass()
{
    const QTreeWidgetItem *row = m_classTree->currentItem();
    m_classStatusLabel->setText(tr("Connecting to class %1").arg(row ? row->text(SessionColumn) : QString()));
    m_leaveClassPushButton->setEnabled(false);
    m_joinClassPushButton->setEnabled(false);
    m_classPasswordLineEdit->setEnabled(false);
}

void StudentForm::setClassJoined(QString classId)
{
    const QTreeWidgetItem *row = findClassItem(classId);
    if (!row)
        return;
    const QString text = tr("Joined class %1").arg(row->text(SessionColumn));
    if (text == m_classStatusLabel->text())
        return;
    m_classStatusLabel->setText(text);
    m_leaveClassPushButton->setEnabled(true);
    m_joinClassPushButton->setEnabled(false);
    m_classPasswordLineEdit->setEnabled(false);
    emit studentInClass(true, row->text(SessionColumn));
}

void StudentForm::setClassLeft()
{
    emit studentInClass(false, QString());
    m_classStatusLabel->setText(tr("Not in any class"));
    m_leaveClassPushButton->setEnabled(false);
    m_joinClassPushButton->setEnabled(true);
    m_classPasswordLineEdit->setEnabled(true);
    m_teacherId.clear();
}

void StudentForm::onClassJoinRejected(QString reason)
{
    QString text = tr("Teacher refused to allow you into the class") + QStringLiteral(". ") +
                   tr("Could not join class.");
    if (!reason.isEmpty())
        text += tr(" Teacher gave this as the reason:\n\n") + reason;
    UserMessage::post(text);
}

void StudentForm::on_leaveClassPushButton_clicked()
{
    UserMessage::ask(tr("Leave class?"), this, SLOT(performClassLeave(bool)));
}

void StudentForm::performClassLeave(bool doLeave)
{
    if (!doLeave)
        return;
    setClassLeft();
    emit leaveClass();
}
