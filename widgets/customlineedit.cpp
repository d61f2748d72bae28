/*
 * Adds optional clear and search buttons inside a QLineEdit and reports focus changes as signals.
 * Each button is created on first need, so its pointer is checked before use. resizeEvent() then
 * keeps the existing buttons in step with the height of the field.
 */
#include "widgets/customlineedit.h"

#include "widgets/customwidget.h"

#include <QCursor>
#include <QFocusEvent>
#include <QMouseEvent>

CustomLineEdit::CustomLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid rgb(158,158,158); background: white; }"));
}

CustomWidget *CustomLineEdit::makeButton()
{
    auto *button = new CustomWidget(this);
    const int h = height();
    button->setFixedWidgetSize(h - 10, h - 10);
    button->move(width() - h - 20, 5);
    return button;
}

void CustomLineEdit::ensureClearButton(bool withIcon)
{
    // withIcon counts only when the button is first created; false leaves the icon to the caller
    // and sets a hand cursor.
    if (m_clearButton)
        return;
    m_clearButton = makeButton();
    if (withIcon)
        m_clearButton->setIconPaths(QStringLiteral(":/icons/icons/Tools/Disciplines/Clear.png"));
    else
        m_clearButton->setCursor(Qt::PointingHandCursor);
    connect(m_clearButton, &CustomWidget::clicked, this, &QLineEdit::clear);
}

void CustomLineEdit::setClearButtonVisible(bool visible)
{
    // Hiding a button that was never created does not create one.
    if (!visible && !m_clearButton)
        return;
    ensureClearButton(true);
    m_clearButton->setVisible(visible);
}

void CustomLineEdit::setClearButtonIcon(const QString &path)
{
    ensureClearButton(false);
    m_clearButton->setIconPaths(path);
}

void CustomLineEdit::setSearchButtonVisible(bool visible)
{
    if (!visible && !m_searchButton)
        return;
    if (!m_searchButton) {
        m_searchButton = makeButton();
        m_searchButton->setIconPaths(QStringLiteral(":/icons/icons/ResourceBank/Magnifier.png"));
        m_searchButton->setCursor(Qt::PointingHandCursor);
        connect(m_searchButton, &CustomWidget::clicked, this, &CustomLineEdit::searchButtonClicked);
    }
    m_searchButton->setVisible(visible);
}

void CustomLineEdit::setClearButtonEnabled(bool enabled)
{
    // Acts only on an existing button; the value is not kept for one created later.
    if (m_clearButton)
        m_clearButton->setEnabled(enabled);
}

void CustomLineEdit::setSearchButtonEnabled(bool enabled)
{
    if (m_searchButton)
        m_searchButton->setEnabled(enabled);
}

bool CustomLineEdit::isUnderCursor() const
{
    // Compares global positions, so it works without hover events.
    return QRect(mapToGlobal(QPoint(0, 0)), size()).contains(QCursor::pos());
}

void CustomLineEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // focusChanged(true) comes from a press, not from focusInEvent(), so focus gained by keyboard
    // emits only focusIn().
    emit focusChanged(true);
}

void CustomLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit focusIn();
}

void CustomLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit focusOut();
    emit focusChanged(false);
}

void CustomLineEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    for (CustomWidget *button : {m_clearButton, m_searchButton}) {
        if (!button)
            continue;
        // At height 30 the button is 20 square, 5 from the top and 10 from the right edge.
        button->setFixedWidgetSize(h - 10, h - 10);
        button->move(width() - h, 5);
    }
}
