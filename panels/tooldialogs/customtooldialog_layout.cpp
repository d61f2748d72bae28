// CustomToolDialog: the row or column for the menu's edge, the UI scale, and the places of the
// colour row, the pixmap choosers, the colour boxes and the preset dialogs.
#include "panels/tooldialogs/customtooldialog.h"

#include "app/settings/settings.h"
#include "panels/tooldialogs/customtexturedialog.h"
#include "panels/tooldialogs/customtoolcheckerbutton.h"
#include "panels/tooldialogs/customtoolsizewidget.h"
#include "panels/tooldialogs/moderndialogcolorbox.h"
#include "panels/tooldialogs/moderndialogcolorline.h"
#include "panels/tooldialogs/moderndialogsize.h"
#include "panels/tooldialogs/moderndialogtransparency.h"

#include <QFontMetrics>
#include <QGridLayout>

#include <algorithm>

namespace {
// Edges 2 and 3 stand the items in a column; other values, unknown ones included, count as a row.
bool isColumnEdge(int edge)
{
    return edge == 2 || edge == 3;
}
} // namespace

// Null is ignored, so a selection once set is not lost; the click handlers use m_toolSelection
// without testing it.
void CustomToolDialog::setToolSelection(ToolSelection *selection)
{
    if (selection)
        m_toolSelection = selection;
}

// Stores the edge and hands it to the sub-dialogs that exist at this moment. The items themselves
// move only when arrangeForMenuPosition runs.
void CustomToolDialog::setMenuPosition(int position)
{
    m_menuPosition = position;
    if (m_sizeDialog)
        m_sizeDialog->setMenuPosition(position);
    if (m_colorBox)
        m_colorBox->setMenuPosition(position);
    if (m_fillColorBox)
        m_fillColorBox->setMenuPosition(position);
    if (m_colorLine)
        m_colorLine->setMenuPosition(position);
    if (m_transparencyDialog)
        m_transparencyDialog->setMenuPosition(position);
    if (m_magicDialog)
        m_magicDialog->setMenuPosition(position);
    if (m_textureDialog)
        m_textureDialog->setMenuPosition(position);
}

// A docked pop-up is the strip the menu hands it, so its size is fixed to that strip.
void CustomToolDialog::setDialogGeometry(const QRect &rect)
{
    // The fixed size comes first, since setGeometry is held within the size limits and an earlier
    // fixed size would win. placeLines then folds the items by the new width or height.
    setFixedSize(rect.size());
    setGeometry(rect);
    if (m_docked)
        placeLines();
    // The companions are placed from the pop-up's own position and size, so they follow only after
    // it has moved.
    moveDialogColorLine();
    for (CustomTextureDialog *chooser : {m_textureDialog, m_magicDialog}) {
        if (chooser)
            chooser->setGeometry(chooserGeometry());
    }
}

// The captioned buttons take the width their edge gives them (fitCaption).
void CustomToolDialog::fitButtons()
{
    const double s = Settings::instance()->uiScale();
    const int b = int(73 * s);
    const int h = int(50 * s);
    const bool row = !isColumnEdge(m_menuPosition);
    // Buttons without a caption are passed over and keep the size they have.
    for (CustomWidget *button : qAsConst(m_buttons)) {
        if (!button->text().isEmpty())
            button->setFixedSize(fitCaption(button, b, h, s, row), h);
    }
}

// Lays the items out for the current edge and, unless docked, sizes the pop-up to them. The
// buttons are fitted first because their sizes are added up at the end.
void CustomToolDialog::arrangeForMenuPosition()
{
    const double s = Settings::instance()->uiScale();
    const bool column = isColumnEdge(m_menuPosition);
    fitButtons();
    // Starts from a single line, for which the second argument is not used. A docked strip is
    // folded later, when setDialogGeometry gives it its length.
    placeItems(1, 1);
    // Drops the leading spacer, which has to be the first entry of m_lineItems.
    QList<QWidget *> moved = m_lineItems.mid(1);
    for (CustomTextureDialog *chooser : {m_magicDialog, m_textureDialog}) {
        if (chooser)
            column ? chooser->arrangeVertically() : chooser->arrangeHorizontally();
    }
    if (m_colorLine)
        column ? m_colorLine->arrangeVertically() : m_colorLine->arrangeHorizontally();
    for (CustomToolSizeWidget *slider : {m_sizeWidget, m_transparencyWidget}) {
        if (!slider)
            continue;
        if (column) {
            slider->arrangeVertically();
            slider->setFixedSize(int(73 * s), int(150 * s));
        } else {
            slider->arrangeHorizontally();
            slider->setFixedSize(int(150 * s), int(50 * s));
        }
    }
    column ? m_checkerButton->arrangeVertically(s) : m_checkerButton->arrangeHorizontally(s);

    // A docked strip gets its size from the menu. With fewer than two entries nothing would be
    // left to measure once the trailing spacer is gone.
    if (m_docked || moved.size() < 2)
        return;
    // Twice the first item (the leading spacer's share), the others once, the trailing spacer left out.
    moved.removeLast();
    const int margin = m_layout->contentsMargins().left();
    int along = 0;
    int across = 0;
    // Example for a row at scale 1: two buttons 73 wide and a slider 150 wide give 2 * 73 + 73 +
    // 150 = 369 along; across is the tallest item, 50, plus both margins.
    for (int i = 0; i < moved.size(); ++i) {
        const QSize size = moved.at(i)->size();
        along += (i == 0 ? 2 : 1) * (column ? size.height() : size.width());
        across = std::max(across, column ? size.width() : size.height());
    }
    if (column)
        setFixedSize(across + 2 * margin, along);
    else
        setFixedSize(along, across + 2 * margin);
}

// Resizes the items for the UI scale and then has them arranged again. The pop-up is hidden first
// and is not shown again here.
void CustomToolDialog::updateScale()
{
    hide();
    const double s = Settings::instance()->uiScale();
    const int a = int(150 * s);
    const int b = int(73 * s);
    const int h = int(50 * s);
    const int m = int(10 * s);
    // These totals give a free pop-up a first size; arrangeForMenuPosition replaces it with one
    // measured from the arranged items when there are enough of them.
    int totalWidth = int(60 * s);
    int totalHeight = int(60 * s);
    const bool column = isColumnEdge(m_menuPosition);
    // Only direct children are resized, because the parts inside a slider are sized by the
    // slider's own resizeEvent.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == m_leadingSpacer || child == m_trailingSpacer)
            continue;
        // Tested before the button case: a slider is a CustomWidget too and would otherwise be cut
        // to button size. The row size given here is turned for a column in
        // arrangeForMenuPosition.
        if (qobject_cast<CustomToolSizeWidget *>(child)) {
            child->setFixedSize(a, h);
            column ? totalHeight += h : totalWidth += a;
            continue;
        }
        int w = b;
        child->setMinimumSize(b, h);
        child->setMaximumSize(b, h);
        if (auto *button = qobject_cast<CustomWidget *>(child)) {
            w = button->text().isEmpty() ? b : fitCaption(button, b, h, s, !column);
            button->setFixedSize(w, h);
        }
        if (column) {
            totalHeight += h;
            totalWidth = std::max(totalWidth, child->width() + m);
        } else {
            totalWidth += w;
        }
    }
    // The colour boxes keep their share of the scale, so they grow and shrink with the rest.
    for (ModernDialogColorBox *box : {m_colorBox, m_fillColorBox}) {
        if (box)
            box->setScale(0.6 * s);
    }
    if (!m_docked)
        setFixedSize(totalWidth, totalHeight);
    arrangeForMenuPosition();
}

// A strip 50 scaled pixels thick along the pop-up: above it for edge 0, below for 1, to the right
// for 2 and to the left for 3. At scale 1.5 with y at 200, edge 0 gives a top of 125 and a height
// of 75.
QRect CustomToolDialog::chooserGeometry() const
{
    const double s = Settings::instance()->uiScale();
    const int m = int(50 * s);
    switch (m_menuPosition) {
    case 0:
        return QRect(x(), int(y() - 50 * s), width(), m);
    case 1:
        return QRect(x(), y() + height(), width(), m);
    case 2:
        return QRect(x() + width(), 0, m, height());
    case 3:
        return QRect(int(x() - 50 * s), 0, m, height());
    }
    return QRect();
}

QRect CustomToolDialog::colorLineGeometry() const
{
    const double s = Settings::instance()->uiScale();
    const int r = int(35 * s);
    switch (m_menuPosition) {
    case 0:
        return QRect(x(), int(y() - 35 * s), width(), r);
    case 1:
        return QRect(x(), y() + height(), width(), r);
    case 2:
        return QRect(x() + width(), y(), r, height());
    case 3:
        return QRect(int(x() - 35 * s), y(), r, height());
    }
    // An unknown edge gives an invalid rectangle, which moveDialogColorLine rejects, so the line
    // stays where it was.
    return QRect();
}

void CustomToolDialog::moveDialogColorLine()
{
    if (!Settings::instance()->linedToolColors() || !m_colorLine)
        return;
    const QRect rect = colorLineGeometry();
    if (rect.isValid())
        m_colorLine->setGeometry(rect);
}

// Centres the dialog on the button, 10 unscaled pixels away from it, in the coordinates of the
// pop-up's parent; the pop-up must therefore have one.
QRect CustomToolDialog::subDialogGeometry(QWidget *button, QWidget *dialog) const
{
    QRect r = button->rect();
    r.moveTopLeft(button->mapTo(parentWidget(), QPoint(0, 0)));
    const QPoint c = r.center();
    const int w = dialog->width();
    const int h = dialog->height();
    QRect rect;
    switch (m_menuPosition) {
    case 0:
        // Example: a button centred at x 300 with its top at 500 and a box of 200 by 150 give the
        // corner (200, 340).
        rect = QRect(int(c.x() - w * 0.5), r.top() - 10 - h, w, h);
        break;
    case 1:
        rect = QRect(int(c.x() - w * 0.5), r.bottom() + 10, w, h);
        break;
    case 2:
        rect = QRect(r.right() + 10, int(c.y() - h * 0.5), w, h);
        break;
    case 3:
        rect = QRect(r.left() - 10 - w, int(c.y() - h * 0.5), w, h);
        break;
    default:
        return dialog->geometry();
    }
    // A wide box over a button near the left side would start off the parent: centre 60 and width
    // 200 give -40, which becomes 0.
    if (rect.left() < 0)
        rect.moveLeft(0);
    return rect;
}

QPoint CustomToolDialog::presetDialogPosition(QWidget *slider, QWidget *dialog) const
{
    const QRect g = slider->geometry();
    const QPoint c = g.center();
    const int w = dialog->width();
    const int h = dialog->height();
    switch (m_menuPosition) {
    case 0:
        return QPoint(int(c.x() - w * 0.5), y() - h);
    case 1:
        return QPoint(int(c.x() - w * 0.5), y() + height());
    case 2:
        // The lower of the two limits decides: a slider bottom of 650, a pop-up height of 600 and
        // a dialog 200 high give 400.
        return QPoint(x() + width(), std::min(g.bottom(), height()) - h);
    case 3:
        return QPoint(x() - w, std::min(g.bottom(), height()) - h);
    }
    return dialog->pos();
}

// Tells how much height the visible companion adds to the pop-up. At the column edges it lies to
// the side and adds none. The colour line is asked first, the choosers only when it is not
// visible.
int CustomToolDialog::subDialogHeight() const
{
    if (m_colorLine && m_colorLine->isVisible())
        return isColumnEdge(m_menuPosition) ? 0 : m_colorLine->height();
    for (CustomTextureDialog *chooser : {m_magicDialog, m_textureDialog}) {
        if (chooser && chooser->isVisible())
            return isColumnEdge(m_menuPosition) ? 0 : chooser->height();
    }
    return 0;
}
