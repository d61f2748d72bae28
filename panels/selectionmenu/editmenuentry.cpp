/*
 * Builds one clickable list row from a square icon cell and a text cell and sizes it for the
 * current UI scale. Filling the row stores its id and caption, then fixes the size and shrinks the
 * font until the caption fits; a click leaves as a signal carrying the stored id. A changed row
 * height goes through the same sizing step, so font and size are worked out together.
 */
#include "panels/selectionmenu/editmenuentry.h"

#include "app/settings/settings.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>

EditMenuEntry::EditMenuEntry(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("EditMenuEntry"));
    setWindowTitle(QCoreApplication::translate("EditMenuEntry", "Form"));
    resize(200, 38);
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(1, 0, 2, 0);
    m_widgetIcon = new CustomWidget(this);
    m_widgetIcon->setObjectName(QStringLiteral("widgetIcon"));
    m_widgetIcon->setMinimumSize(38, 38);
    m_widgetIcon->setMaximumSize(38, 38);
    m_widgetText = new CustomWidget(this);
    m_widgetText->setObjectName(QStringLiteral("widgetText"));
    m_layout->addWidget(m_widgetIcon);
    m_layout->addWidget(m_widgetText);
}

void EditMenuEntry::setEntry(const QString &iconPath, const QString &caption, EditMenu::MenuEntry id)
{
    m_entryId = id;
    // Kept untranslated; only the text cell gets the translated string.
    m_caption = caption;
    m_widgetText->setText(QCoreApplication::translate("EditMenu", caption.toUtf8().constData()),
                          Qt::AlignLeft | Qt::AlignVCenter);
    // Has to follow setText, because the font size is measured on the text being shown.
    applyScale();
    setBorder(true, QColor(76, 81, 90, 200), 1);
    if (!iconPath.isEmpty()) {
        setBackgroundColors(QColor(254, 254, 254, 180), QColor(37, 41, 47, 80));
        m_widgetIcon->setIconPaths(iconPath);
        m_widgetText->setTextColor(Qt::black);
        // Both cells let the mouse through, so a press on icon or caption reaches the row itself.
        m_widgetIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_widgetText->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else {
        setBackgroundColor(QColor(38, 41, 47, 255));
        m_widgetText->setTextColor(Qt::white);
    }
    // UniqueConnection keeps a second setEntry on the same row from reporting each click twice.
    connect(this, &CustomWidget::clicked, this, &EditMenuEntry::onClicked, Qt::UniqueConnection);
}

void EditMenuEntry::applyScale()
{
    const double s = Settings::instance()->uiScale();
    const int width = int(198 * s);
    // The row height can only lower the row: at scale 1, 30 gives 30, while 50 or 0 gives 38.
    const int height = m_rowHeight > 0 ? qMin(m_rowHeight, int(38 * s)) : int(38 * s);
    setMinimumSize(width, height);
    setMaximumSize(width, height);
    // The stand-in for the application font runs wider: a long caption gets a smaller size
    // rather than losing its end.
    const QString shown = m_widgetText->text();
    // The icon cell is as wide as the row is high; at scale 1 this leaves 198 - 38 - 1 - 2 - 4 =
    // 153 pixels.
    const int room =
        width - height - m_layout->contentsMargins().left() - m_layout->contentsMargins().right() - 4;
    int pixels = qMax(1, int(15 * s));
    QFont font = m_widgetText->textFont();
    // Stops at 8 pixels even if the caption is still too wide.
    while (pixels > 8 && !shown.isEmpty()) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(shown) <= room)
            break;
        --pixels;
    }
    m_widgetText->setTextPixelSize(pixels);
}

void EditMenuEntry::setRowHeight(int height)
{
    if (height == m_rowHeight)
        return;
    m_rowHeight = height;
    applyScale();
}

void EditMenuEntry::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    // Keeps the icon cell square when the row height changes.
    m_widgetIcon->setMinimumSize(height(), height());
    m_widgetIcon->setMaximumSize(height(), height());
}

void EditMenuEntry::onClicked()
{
    emit entryClicked(m_entryId);
}
