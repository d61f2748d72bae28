/*
 * Builds the panel's row of buttons from a table and turns their clicks into signals. Buttons with
 * a tool number go through onToolClicked(), which moves the single check mark and emits the tool;
 * the command buttons are connected straight to their signals by position. Mouse events on the bar
 * itself are ignored, so Qt passes them to the parent.
 */
#include "tools/presentation/notebook/boardinboardedge.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSpacerItem>

#include <cmath>

namespace {

const QString iconFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/BoardInBoard/");

struct ButtonRow
{
    const char *icon; // the checked picture is the name with "Active"
    const char *name;
    int tool; // -1: a command, not a tool
};

// The order matters: the first six rows stand at the index equal to their Tool value, as
// m_buttons.at(PEN) needs, and the constructor connects the commands by the indexes 6 to 10.
const ButtonRow buttonRows[] = {
    {"Select", "select", BoardInBoardEdge::SELECT},
    {"Roam", "roam", BoardInBoardEdge::ROAM},
    {"Pen", "pen", BoardInBoardEdge::PEN},
    {"Eraser", "eraser", BoardInBoardEdge::ERASER},
    {"Text", "text", BoardInBoardEdge::TEXT},
    {"anchor", "anchor", BoardInBoardEdge::ANCHOR},
    {"SaveAsImage", "saveAsImage", -1},
    {"Trash", "trash", -1},
    {"SaveAsNote", "saveAsNote", -1},
    {"Folder", "folder", -1},
    {"Close", "close", -1},
};

QSpacerItem *spacer()
{
    // One on each side of the row, both expanding, keeps the buttons centred.
    return new QSpacerItem(20, 40, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

BoardInBoardEdge::BoardInBoardEdge(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("boardInBoardEdge"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacerItem(spacer());
    for (const ButtonRow &row : buttonRows) {
        CustomWidget *button = addButton(QString::fromLatin1(row.icon), QString::fromLatin1(row.name));
        layout->addWidget(button);
        if (row.tool >= 0) {
            button->setProperty("tool", row.tool);
            connect(button, &CustomWidget::clicked, this, &BoardInBoardEdge::onToolClicked);
        }
    }
    layout->addSpacerItem(spacer());
    connect(m_buttons.at(6), &CustomWidget::clicked, this, &BoardInBoardEdge::saveImage);
    connect(m_buttons.at(7), &CustomWidget::clicked, this, &BoardInBoardEdge::clearNotebook);
    connect(m_buttons.at(8), &CustomWidget::clicked, this, &BoardInBoardEdge::saveNotebook);
    connect(m_buttons.at(9), &CustomWidget::clicked, this, &BoardInBoardEdge::loadNotebook);
    connect(m_buttons.at(10), &CustomWidget::clicked, this, &BoardInBoardEdge::hideBoardInBoard);
    // Checked without emitting changedTool(), since the view starts with the pen as well.
    m_checked = m_buttons.at(PEN);
    m_checked->setChecked(true);
    setScale(1.0);
}

CustomWidget *BoardInBoardEdge::addButton(const QString &icon, const QString &name)
{
    auto *button = new CustomWidget(this);
    button->setObjectName(name);
    button->setIconPaths(iconFolder + icon + QStringLiteral(".png"),
                         iconFolder + icon + QStringLiteral("Active.png"));
    m_buttons.append(button);
    return button;
}

void BoardInBoardEdge::setScale(double scale)
{
    // At scale 1.33 this is 53.2, so 53 pixels.
    const int side = int(std::lround(40 * scale));
    for (CustomWidget *button : qAsConst(m_buttons)) {
        button->setFixedWidgetSize(side, side);
        button->updateIconsSize();
    }
}

void BoardInBoardEdge::onToolClicked()
{
    // sender() is null when the slot is called directly, and then nothing changes.
    auto *button = qobject_cast<CustomWidget *>(sender());
    if (!button)
        return;
    // A click on the checked tool ends with it checked again and still emits the signal, so the
    // view drops its active objects.
    if (m_checked)
        m_checked->setChecked(false);
    m_checked = button;
    button->setChecked(true);
    emit changedTool(Tool(button->property("tool").toInt()));
}

void BoardInBoardEdge::mousePressEvent(QMouseEvent *event)
{
    event->ignore();
}

void BoardInBoardEdge::mouseMoveEvent(QMouseEvent *event)
{
    event->ignore();
}

void BoardInBoardEdge::mouseReleaseEvent(QMouseEvent *event)
{
    event->ignore();
}
