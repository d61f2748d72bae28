/*
 * Lays out type buttons and one swatch per distinct colour in a single row or column, and keeps
 * separate line and fill colours. The checked type button decides which of the two a click changes
 * and which one the selector marks. Every change ends in updateSelection(), which finds the swatch
 * by colour and slides the selector there, or jumps if the widget is hidden. Re-layouts and
 * resizes move the swatches, so they activate the layout first and then place the selector
 * directly.
 */
#include "panels/tooldialogs/moderndialogcolorline.h"

#include "panels/tooldialogs/toolcolors.h"

#include <QDebug>
#include <QGridLayout>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace {
const QString kTools = QStringLiteral(":/icons/icons/modernMenu/Tools/");
}

ModernDialogColorLine::ModernDialogColorLine(int menuPosition, QWidget *parent, const QString &colorMapPath)
    : CustomWidget(parent), m_menuPosition(menuPosition)
{
    setBackgroundColor(QColor(246, 246, 246, 255));
    setAnimationType(OPACITY);
    m_layout = new QGridLayout(this);
    m_layout->setSpacing(5);

    m_lineButton = makeTypeButton(kTools + "LineIcon.png", kTools + "LineIconActive.png");
    m_fillButton = makeTypeButton(kTools + "FillIcon.png", kTools + "FillIconActive.png");
    m_noColorButton = makeTypeButton(kTools + "TranspIcon.png", kTools + "TranspIconActive.png");
    // An invalid colour stands for "no colour": colorClicked() reads the background of whatever
    // was clicked, so this button sends QColor() by the same path as a swatch.
    m_noColorButton->setBackgroundColor(QColor());
    m_lineButton->setChecked(true);
    m_fillButton->hide();

    // One spacer at each end takes up the free room and keeps the buttons together in the middle.
    // The transparent background is also the mark by which resizeEvent() leaves spacers out of the
    // sizing.
    auto spacer = [] {
        auto *widget = new CustomWidget;
        widget->setBackgroundColor(Qt::transparent);
        widget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        return widget;
    };
    m_layout->addWidget(spacer(), 0, 0);
    m_layout->addWidget(m_lineButton, 0, 1);
    m_layout->addWidget(m_fillButton, 0, 2);
    m_layout->addWidget(m_noColorButton, 0, 3);

    QList<QColor> seen;
    for (const QList<QColor> &row : ToolColors::colorRows(colorMapPath)) {
        for (const QColor &color : row) {
            // Swatches are looked up by colour, so a repeated colour would give a second swatch
            // that the selector could never reach.
            if (seen.contains(color))
                continue;
            seen.append(color);
            auto *swatch = new CustomWidget(this);
            swatch->setBackgroundColor(color);
            swatch->setFixedSize(50, 50);
            swatch->setCircleShape(true);
            connect(swatch, &CustomWidget::clicked, this, &ModernDialogColorLine::colorClicked);
            // The item count is the next free column: four items fill columns 0 to 3, so the first
            // swatch goes to column 4.
            m_layout->addWidget(swatch, 0, m_layout->count());
            m_swatches.insert(swatch, color);
        }
    }
    m_layout->addWidget(spacer(), 0, m_layout->count());

    m_selector = new CustomWidget(this);
    m_selector->setIconPaths(kTools + "ColorSelector.png", QString());
    // The selector sits on top of a swatch and must let clicks through to it.
    m_selector->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectorAnimation = new QPropertyAnimation(m_selector, "pos", this);
    m_selectorAnimation->setDuration(350);
    m_selectorAnimation->setEasingCurve(QEasingCurve::InOutBack);
    hide();
    connect(this, &CustomWidget::showAnimationEnded, this, &ModernDialogColorLine::updateSelection);
    connect(m_lineButton, &CustomWidget::clicked, this, &ModernDialogColorLine::colorTypeChanged);
    connect(m_fillButton, &CustomWidget::clicked, this, &ModernDialogColorLine::colorTypeChanged);
    connect(m_noColorButton, &CustomWidget::clicked, this, &ModernDialogColorLine::colorClicked);
}

CustomWidget *ModernDialogColorLine::makeTypeButton(const QString &normal, const QString &checked)
{
    auto *button = new CustomWidget(this);
    button->setIconPaths(normal, checked);
    button->setFixedSize(50, 50);
    return button;
}

QWidget *ModernDialogColorLine::swatchOf(const QColor &color) const
{
    // A search by value that includes alpha, so callers pass the opaque colour from shownColor().
    // Gives null for a colour that is not in the map.
    return m_swatches.key(color, nullptr);
}

void ModernDialogColorLine::colorClicked()
{
    auto *source = qobject_cast<CustomWidget *>(sender());
    if (!source)
        return;
    const QColor color = source->backgroundColor();
    if (m_lineButton->isChecked()) {
        m_color = color;
        emit colorChanged(color);
    } else {
        m_fillColor = color;
        emit fillColorChanged(color);
    }
    updateSelection();
}

void ModernDialogColorLine::colorTypeChanged()
{
    auto *source = qobject_cast<CustomWidget *>(sender());
    // Also rejects a null sender. The two buttons act as a pair with exactly one checked; no
    // colour changes here, only the one being marked.
    if (source != m_lineButton && source != m_fillButton)
        return;
    m_lineButton->setChecked(source == m_lineButton);
    m_fillButton->setChecked(source == m_fillButton);
    updateSelection();
}

void ModernDialogColorLine::setColor(QColor color, bool fillColor)
{
    // Stored as given, alpha included, and no signal is emitted.
    if (fillColor)
        m_fillColor = color;
    else
        m_color = color;
    updateSelection();
}

void ModernDialogColorLine::setFillEnabled(bool on)
{
    m_fillButton->setVisible(on);
    // With the fill button gone, clicks must not go on changing the fill colour unseen, so the
    // line type takes over.
    if (!on && !m_lineButton->isChecked()) {
        m_lineButton->setChecked(true);
        m_fillButton->setChecked(false);
    }
    // Showing or hiding a button shifts the swatches, so the selector waits 100 ms for the layout
    // to settle before it reads their positions.
    QTimer::singleShot(100, this, &ModernDialogColorLine::updateSelection);
}

bool ModernDialogColorLine::isFillEnabled() const
{
    // Asks for the button's own state: isVisible() would also be false whenever the whole line is
    // hidden.
    return !m_fillButton->isHidden();
}

QColor ModernDialogColorLine::shownColor() const
{
    // Works on a copy, so the stored colour keeps its alpha; for example alpha 128 is looked up as
    // 255. An invalid colour stays invalid.
    QColor color = m_lineButton->isChecked() ? m_color : m_fillColor;
    if (color.isValid())
        color.setAlpha(255);
    return color;
}

void ModernDialogColorLine::updateSelection()
{
    QWidget *swatch = swatchOf(shownColor());
    // A colour without a swatch leaves the selector where it is.
    if (!swatch || m_selector->pos() == swatch->pos())
        return;
    if (isHidden()) {
        m_selector->move(swatch->pos());
        return;
    }
    m_selectorAnimation->stop();
    m_selectorAnimation->setStartValue(m_selector->pos());
    m_selectorAnimation->setEndValue(swatch->pos());
    m_selectorAnimation->start();
}

void ModernDialogColorLine::moveItems(bool toRow)
{
    // Cell (0, 0) belongs to both the row and the column, so its spacer stays put. Going vertical,
    // the item at (0, 4) moves to (4, 0). If the items already lie the wanted way, the lookups
    // find nothing and a repeated call changes nothing.
    for (int i = 1; i < m_layout->count(); ++i) {
        QLayoutItem *item = toRow ? m_layout->itemAtPosition(i, 0) : m_layout->itemAtPosition(0, i);
        if (!item)
            continue;
        QWidget *widget = item->widget();
        m_layout->removeWidget(widget);
        if (toRow)
            m_layout->addWidget(widget, 0, i);
        else
            m_layout->addWidget(widget, i, 0);
    }
}

void ModernDialogColorLine::placeSelectorAtOnce(const char *error)
{
    QWidget *swatch = swatchOf(shownColor());
    if (!swatch) {
        qDebug() << error;
        return;
    }
    // The moved items get their new positions only when the layout runs, so it is forced before
    // the swatch position is read.
    m_layout->activate();
    m_selectorAnimation->stop();
    m_selector->move(swatch->pos());
}

void ModernDialogColorLine::arrangeHorizontally()
{
    moveItems(true);
    placeSelectorAtOnce("Error, selector widget null for horizontal re-layout.");
}

void ModernDialogColorLine::arrangeVertically()
{
    moveItems(false);
    placeSelectorAtOnce("Error, selector widget null for vertical re-layout.");
}

void ModernDialogColorLine::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    const bool row = m_menuPosition == 0 || m_menuPosition == 1;
    // d is the thickness of the strip and along its length, whichever way it lies.
    const int d = row ? event->size().height() : event->size().width();
    const int along = row ? event->size().width() : event->size().height();
    const int margin = int(d * 0.1);
    m_layout->setContentsMargins(margin, margin, margin, margin);
    QList<CustomWidget *> sized;
    // The no-colour button passes this test, as its invalid background differs from transparent.
    for (CustomWidget *child : findChildren<CustomWidget *>()) {
        if (child->backgroundColor() != QColor(Qt::transparent) && child != m_selector)
            sized.append(child);
    }
    // The whole map must fit along the row: on a short row the swatches shrink rather than run
    // off its end.
    int shown = 0;
    // Before the first show, children count as hidden without having been hidden on purpose; these
    // still take up room. Only an explicitly hidden one, such as the fill button, is left out.
    for (CustomWidget *child : qAsConst(sized))
        shown += child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide) ? 0 : 1;
    int side = d - 2 * margin;
    if (shown > 0) {
        // The spacers at both ends make one more gap than there are shown items. For a 400 x 60
        // row with 12 items and spacing 5: the margin is 6, the room 400 - 12 - 65 = 323, and the
        // side drops from 48 to 26.
        const int room = along - 2 * margin - (shown + 1) * m_layout->spacing();
        side = std::min(side, room / shown);
    }
    // On a very short strip the room can be zero or negative, so the side is kept at 1 or more.
    side = std::max(side, 1);
    for (CustomWidget *child : qAsConst(sized))
        child->setFixedSize(side, side);
    m_selector->setFixedSize(side, side);
    m_layout->activate();
    m_selectorAnimation->stop();
    if (QWidget *swatch = swatchOf(shownColor()))
        m_selector->move(swatch->pos());
}
