/*
 * Builds a title bar and turns its clicks and drags into actions on the parent widget, which it
 * takes to be the window itself. With a parent, the click handlers close that window or switch its
 * state; without one they emit a signal instead and leave the action to whoever is connected.
 * Dragging needs two handlers in turn: the press stores its place inside the bar, and each move
 * shifts the window by the distance from it.
 */
#include "exchange/window/windowheader.h"

#include "widgets/customwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {
const QColor HeaderColor(38, 41, 47);
const QString Icons = QStringLiteral(":/fileexchange/icons/fileexchange/");

// The default text colour is an invalid QColor, which leaves the text as it was. All three colour
// groups are set so that the bar looks the same when the window loses focus or is disabled.
void paintWindowColor(QWidget *widget, const QColor &text = QColor())
{
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, HeaderColor);
        if (text.isValid())
            palette.setColor(group, QPalette::WindowText, text);
    }
    widget->setPalette(palette);
    // A child widget does not fill its own background by default, so the palette colour alone
    // would not show.
    widget->setAutoFillBackground(true);
}
} // namespace

WindowHeader::WindowHeader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WindowHeader"));
    resize(400, 50);
    setWindowTitle(QStringLiteral("Form"));
    auto *layout = new QHBoxLayout(this);
    m_title = new QLabel(QStringLiteral("TextLabel"), this);
    m_title->setObjectName(QStringLiteral("l_Title"));
    layout->addWidget(m_title);
    // The expanding spacer takes the spare width and keeps the controls at the far end of the bar.
    layout->addSpacerItem(new QSpacerItem(288, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    const auto control = [this, layout](const QString &name, const QString &icon) {
        auto *button = new CustomWidget(this);
        button->setObjectName(name);
        button->setMinMaxSize(QSize(32, 32));
        button->setIcon(QPixmap(Icons + icon));
        layout->addWidget(button);
        return button;
    };
    // The pictures' names are the other way round: the downward chevron minimises.
    m_minimize = control(QStringLiteral("l_Minimize"), QStringLiteral("Maximise Header.png"));
    m_maximize = control(QStringLiteral("l_Maximize"), QStringLiteral("Minimise Header.png"));
    m_close = control(QStringLiteral("l_Close"), QStringLiteral("Close Button.png"));
    paintWindowColor(this);
    paintWindowColor(m_title, QColor(254, 254, 254));
    connect(m_close, &CustomWidget::clicked, this, &WindowHeader::closeClicked);
    connect(m_maximize, &CustomWidget::clicked, this, &WindowHeader::maximizeClicked);
    connect(m_minimize, &CustomWidget::clicked, this, &WindowHeader::minimizeClicked);
}

void WindowHeader::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString WindowHeader::title() const
{
    return m_title->text();
}

void WindowHeader::setCloseVisible(bool visible)
{
    m_close->setVisible(visible);
}

void WindowHeader::setMaximizeVisible(bool visible)
{
    m_maximize->setVisible(visible);
}

void WindowHeader::setMinimizeVisible(bool visible)
{
    m_minimize->setVisible(visible);
}

void WindowHeader::closeClicked()
{
    if (QWidget *window = parentWidget())
        window->close();
    else
        emit closeWidget();
}

void WindowHeader::maximizeClicked()
{
    QWidget *window = parentWidget();
    if (!window) {
        emit maximizeWidget();
        return;
    }
    // The state is replaced as a whole, so restoring clears the window's other state flags too.
    window->setWindowState(window->isMaximized() ? Qt::WindowNoState : Qt::WindowMaximized);
}

void WindowHeader::minimizeClicked()
{
    QWidget *window = parentWidget();
    if (!window) {
        emit minimizeWidget();
        return;
    }
    window->setWindowState(window->isMinimized() ? Qt::WindowNoState : Qt::WindowMinimized);
}

void WindowHeader::mousePressEvent(QMouseEvent *event)
{
    if (m_movable) {
        m_pressX = event->pos().x();
        m_pressY = event->pos().y();
    }
}

void WindowHeader::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *window = parentWidget();
    if (!m_movable || !window || window->isMaximized() || window->isMinimized())
        return;
    // The bar travels with the window, so the difference is only the step still to go: pressed at
    // (100, 10) and now at (105, 12), the window moves by (5, 2) and the pointer is back over the
    // pressed spot.
    window->move(window->pos() + event->pos() - QPoint(m_pressX, m_pressY));
}
