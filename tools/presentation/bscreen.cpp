/*
 * Sets one bold, wrapped label between two spacers on a black widget; setMessage replaces its text
 * and colour together.
 */
#include "tools/presentation/bscreen.h"

#include "app/settings/settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

BScreen::BScreen(QWidget *parent) : QWidget(parent)
{
    setStyleSheet(QStringLiteral("background: black;"));
    m_message = new QLabel(this);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // A screen 1080 pixels high gives 72 pixel type. The floor of 1 is there because Qt rejects a
    // pixel size of zero or less.
    QFont font = m_message->font();
    font.setBold(true);
    // Fixed when the window is made: a fifteenth of the screen's height.
    font.setPixelSize(qMax(1, Settings::instance()->currentScreenGeometry().height() / 15));
    m_message->setFont(font);
    auto *layout = new QHBoxLayout(this);
    layout->addSpacerItem(new QSpacerItem(20, 20));
    layout->addWidget(m_message);
    layout->addSpacerItem(new QSpacerItem(20, 20));
}

// name() yields the #rrggbb form, so pure red becomes color='#ff0000' and any transparency is
// dropped.
void BScreen::setMessage(const QString &text, const QColor &colour)
{
    m_message->setText(QStringLiteral("<font color='%1'>").arg(colour.name()) + text +
                       QStringLiteral("</font>"));
}

void BScreen::mousePressEvent(QMouseEvent *)
{
    close();
}
