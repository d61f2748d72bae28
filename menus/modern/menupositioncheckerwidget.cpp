/*
 * Lays arrows out as a cross in a grid and turns a click on one of them into a request to move the
 * menu. The constructor builds the arrows from a table and stores each target edge as a property
 * on the widget. The click slot reads the edge back from the arrow that sent the signal, emits it
 * and then hides the cross. The square follows the UI scale.
 */
#include "menus/modern/menupositioncheckerwidget.h"

#include "app/settings/settings.h"

#include <QGridLayout>

namespace {

struct ArrowCell
{
    const char *name;
    const char *icon;
    int row;
    int column;
    ModernMenuPos position;
};

// Row and column leave the corners and the centre of the 3 by 3 grid empty.
const ArrowCell kArrows[] = {
    {"Top", ":/icons/icons/modernMenu/MoveWidget/Top.png", 0, 1, MMP_TOP},
    {"Left", ":/icons/icons/modernMenu/MoveWidget/Left.png", 1, 0, MMP_LEFT},
    {"Right", ":/icons/icons/modernMenu/MoveWidget/Right.png", 1, 2, MMP_RIGHT},
    {"Bottom", ":/icons/icons/modernMenu/MoveWidget/Bottom.png", 2, 1, MMP_BOTTOM},
};

const char *const kPositionProperty = "menuPosition";

} // namespace

MenuPositionCheckerWidget::MenuPositionCheckerWidget(QWidget *parent) : CustomWidget(parent)
{
    qRegisterMetaType<ModernMenuPos>("ModernMenuPos");
    setAutoHide(true);
    setBackgroundColor(QColor(30, 32, 37));
    setAnimationType(OPACITY);
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    for (const ArrowCell &cell : kArrows) {
        auto *arrow = new CustomWidget(this);
        arrow->setObjectName(QLatin1String(cell.name));
        arrow->setIconPaths(QLatin1String(cell.icon));
        arrow->setProperty(kPositionProperty, int(cell.position));
        m_layout->addWidget(arrow, cell.row, cell.column);
        connect(arrow, &CustomWidget::clicked, this, &MenuPositionCheckerWidget::buttonClicked);
        m_arrows.append(arrow);
    }
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this,
            &MenuPositionCheckerWidget::updateScale);
    // Sets the first size without waiting for a scale change.
    updateScale();
}

CustomWidget *MenuPositionCheckerWidget::arrow(ModernMenuPos position) const
{
    for (CustomWidget *arrow : m_arrows) {
        if (arrow->property(kPositionProperty).toInt() == position)
            return arrow;
    }
    return nullptr;
}

void MenuPositionCheckerWidget::buttonClicked()
{
    auto *arrow = qobject_cast<CustomWidget *>(sender());
    // A direct call has no sender, so it ends here without a request.
    if (!arrow || !m_arrows.contains(arrow))
        return;
    emit moveMenuRequest(ModernMenuPos(arrow->property(kPositionProperty).toInt()));
    hideWidget();
}

void MenuPositionCheckerWidget::updateScale()
{
    // At a scale of 1.5 the square is 210 pixels wide.
    const int side = int(Settings::instance()->uiScale() * 140);
    setFixedSize(side, side);
}
