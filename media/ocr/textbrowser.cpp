/*
 * Turns hovering over text into textCoords signals: a tool tip event sends the tip stored in the
 * character format under the pointer, and leaving sends an empty string.
 */
#include "media/ocr/textbrowser.h"

#include <QHelpEvent>
#include <QTextCursor>

TextBrowser::TextBrowser(QWidget *parent) : QTextBrowser(parent) {}

bool TextBrowser::viewportEvent(QEvent *event)
{
    if (m_reportCoords && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = cursorForPosition(help->pos()).charFormat().toolTip();
        if (!tip.isEmpty())
            emit textCoords(tip);
        // Returning true consumes the event, so the base class shows no tip.
        if (!m_showToolTips)
            return true;
    }
    if (m_reportCoords && event->type() == QEvent::Leave)
        emit textCoords(QString());
    return QTextBrowser::viewportEvent(event);
}
