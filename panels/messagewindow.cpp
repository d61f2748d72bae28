/*
 * Shows a message with an optional icon in a frameless window that stays on top and blocks the
 * application's other windows. The caller fills it with setMessage() and setIcon() and then calls
 * showMessage(), which chooses between two modes by the stored time. A non-zero time closes the
 * window by timer and hides the header; zero keeps it open and shows the header, whose hide
 * request closes it.
 */
#include "panels/messagewindow.h"

#include "widgets/customdialogheader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

MessageWindow::MessageWindow(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    applyWindowSettings();
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &QWidget::close);
    setMovable(true, true, true, false);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &QWidget::close);
}

void MessageWindow::buildForm()
{
    setObjectName(QStringLiteral("MessageWindow"));
    setWindowTitle(QStringLiteral("Form"));
    resize(343, 273);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setFixedHeight(40);
    m_header->setTitle(QString());
    m_header->hide();
    layout->addWidget(m_header);

    auto *background = new CustomWidget(this);
    background->setObjectName(QStringLiteral("bgWidget"));
    auto *body = new QVBoxLayout(background);
    body->setObjectName(QStringLiteral("verticalLayout_2"));
    body->setSpacing(5);
    body->setContentsMargins(8, 8, 8, 8);
    body->addItem(new QSpacerItem(20, 28, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(5);
    row->setContentsMargins(0, 0, 0, 0);
    m_icon = new QLabel(QStringLiteral("TextLabel"), background);
    m_icon->setObjectName(QStringLiteral("l_Icon"));
    m_message = new QTextBrowser(background);
    m_message->setObjectName(QStringLiteral("t_Message"));
    m_message->setFrameShape(QFrame::NoFrame);
    // Hides the text cursor, which selecting by keyboard would otherwise show.
    m_message->setCursorWidth(0);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                       Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_message->setOpenExternalLinks(true);
    row->addWidget(m_icon);
    row->addWidget(m_message);
    body->addLayout(row);
    body->addItem(new QSpacerItem(20, 68, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(background);
}

void MessageWindow::applyWindowSettings()
{
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

// The time is in milliseconds and is only stored here; it takes effect at the next showMessage().
// A point size of 12 gives the style "font: 12pt; text-align:center;".
void MessageWindow::setMessage(const QString &text, int time, int pointSize)
{
    m_time = time;
    m_message->setText(text);
    m_message->setStyleSheet(QStringLiteral("font: %1pt; text-align:center;").arg(pointSize));
}

void MessageWindow::setIcon(const QPixmap &icon)
{
    // A null pixmap hides the label, and a later valid one brings it back.
    if (icon.isNull()) {
        m_icon->hide();
        return;
    }
    m_icon->setPixmap(icon);
    m_icon->setFixedSize(icon.size());
    // isHidden() tells an explicit hide apart from a window that is merely not shown yet.
    if (m_icon->isHidden())
        m_icon->show();
}

void MessageWindow::setTitle(const QString &title)
{
    m_header->setTitle(title);
}

// showMessage() sets the header's visibility itself, so a call made before it is overridden.
void MessageWindow::setHeaderVisible(bool visible)
{
    m_header->setVisible(visible);
}

void MessageWindow::reparent(QWidget *parent)
{
    setParent(parent);
    // setParent() clears the window flags, so without this the message would become an embedded
    // child.
    applyWindowSettings();
}

void MessageWindow::showMessage()
{
    if (m_time != 0) {
        m_header->hide();
        m_closeTimer->start(m_time);
    } else {
        // A timer still running from an earlier timed message would otherwise close this one.
        m_closeTimer->stop();
        m_header->show();
    }
    show();
}

// The form keeps its own layout; a resize changes nothing else.
void MessageWindow::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event)
}
