#include "panels/tooldialogs/customtooldialog.h"

#include "app/settings.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>

CustomToolDialog::CustomToolDialog(QWidget *parent, bool docked)
    : CustomWidget(parent), m_docked(docked), m_toolSelection(ToolSelection::instance())
{
    hide();
    if (!docked)
        setAutoHide(true);
    setBackgroundColor(QColor(246, 246, 246, 255));
    setAnimationType(OPACITY);
    Settings *settings = Settings::instance();
    m_menuPosition = settings->modernMenuPos();
    int h = int(60 * settings->uiScale());
    if (settings->modernButtonsDescription())
        h = int(h * 1.289);
    setFixedSize(h, h);
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(5, 5, 5, 5);
    m_layout->setSpacing(0);
}

CustomWidget *CustomToolDialog::makeButton(const QString &iconKey, const QString &caption)
{
    const double s = Settings::instance()->uiScale();
    const int b = int(73 * s);
    const int h = int(50 * s);
    auto *button = new CustomWidget(this);
    button->setThemeObject(QStringLiteral("ToolDialogButton"));
    button->setFixedWidgetSize(b, h);
    button->setIconPaths(iconKey, QString(), Qt::KeepAspectRatio);
    button->setToolTip(caption);
    m_buttons.append(button);
    relayButtons();
    return button;
}

CustomWidget *CustomToolDialog::addTool(const QString &iconKey, const QString &caption,
                                        ToolSelection::Tools tool)
{
    CustomWidget *button = makeButton(iconKey, caption);
    m_toolButtons.insert(button, tool);
    connect(button, &CustomWidget::clicked, this, &CustomToolDialog::toolWidgetClicked);
    return button;
}

CustomWidget *CustomToolDialog::addAction(const QString &iconKey, const QString &caption)
{
    return makeButton(iconKey, caption);
}

CustomWidget *CustomToolDialog::buttonOf(ToolSelection::Tools tool) const
{
    return qobject_cast<CustomWidget *>(m_toolButtons.key(tool, nullptr));
}

void CustomToolDialog::setToolParamsMap(const QMap<ToolSelection::Tools, ToolSelection::ToolParams> &map)
{
    m_toolParams = map;
}

// Pens keep parameters per tool, every other group per group.
ToolSelection::Tools CustomToolDialog::storeKey(ToolSelection::Tools tool)
{
    const int group = ToolSelection::toolGroup(tool);
    return ToolSelection::Tools(group == ToolSelection::T_PEN ? int(tool) : group);
}

ToolSelection::ToolParams CustomToolDialog::getToolParams(ToolSelection::Tools tool) const
{
    if (m_toolParams.contains(tool))
        return m_toolParams.value(tool);
    return m_toolParams.value(storeKey(tool));
}

void CustomToolDialog::selectTool(ToolSelection::Tools tool)
{
    m_currentTool = tool;
    for (auto it = m_toolButtons.cbegin(); it != m_toolButtons.cend(); ++it) {
        if (auto *button = qobject_cast<CustomWidget *>(it.key()))
            button->setChecked(it.value() == tool);
    }
}

void CustomToolDialog::setTool()
{
    if (m_currentTool == ToolSelection::T_NONE)
        return;
    m_toolSelection->setCurrentTool(m_currentTool);
    m_toolSelection->setCurrentParams(getToolParams(ToolSelection::Tools(m_currentTool)), false);
}

void CustomToolDialog::toolWidgetClicked()
{
    const ToolSelection::Tools tool =
        m_toolButtons.value(qobject_cast<QWidget *>(sender()), ToolSelection::T_NONE);
    if (tool == ToolSelection::T_NONE)
        return;
    selectTool(tool);
    setTool();
    emit toolClicked(tool);
}

void CustomToolDialog::hideWidget()
{
    CustomWidget::hideWidget();
    emit updatePullOutButtonsPos();
}

void CustomToolDialog::setToolSelection(ToolSelection *selection)
{
    if (selection)
        m_toolSelection = selection;
}

void CustomToolDialog::setMenuPosition(int position)
{
    m_menuPosition = position;
}

void CustomToolDialog::setDialogGeometry(const QRect &rect)
{
    setFixedSize(rect.size());
    setGeometry(rect);
    setAnimationRects(rect, rect);
}

void CustomToolDialog::arrangeForMenuPosition()
{
    relayButtons();
}

void CustomToolDialog::setButtonVisible(CustomWidget *button, bool visible)
{
    button->setVisible(visible);
    relayButtons();
}

// The visible buttons stand together in the middle of the strip, with stretch on both sides.
void CustomToolDialog::relayButtons()
{
    for (CustomWidget *button : qAsConst(m_buttons))
        m_layout->removeWidget(button);
    for (int i = 0; i < m_layout->columnCount(); ++i)
        m_layout->setColumnStretch(i, 0);
    for (int i = 0; i < m_layout->rowCount(); ++i)
        m_layout->setRowStretch(i, 0);
    const bool horizontal = m_menuPosition == 0 || m_menuPosition == 1;
    int index = 1;
    for (CustomWidget *button : qAsConst(m_buttons)) {
        if (button->isHidden() && button->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        if (horizontal)
            m_layout->addWidget(button, 0, index++, Qt::AlignCenter);
        else
            m_layout->addWidget(button, index++, 0, Qt::AlignCenter);
    }
    if (horizontal) {
        m_layout->setColumnStretch(0, 1);
        m_layout->setColumnStretch(index, 1);
    } else {
        m_layout->setRowStretch(0, 1);
        m_layout->setRowStretch(index, 1);
    }
}

void CustomToolDialog::watchWidgetVisibility(QWidget *widget)
{
    if (auto *custom = qobject_cast<CustomWidget *>(widget))
        connect(custom, &CustomWidget::visibleChanged, this, &CustomToolDialog::onWidgetHiddenVisibleChanged,
                Qt::UniqueConnection);
}

void CustomToolDialog::onWidgetHiddenVisibleChanged(bool visible)
{
    if (!visible && isVisible())
        hideWidget();
}

void CustomToolDialog::focusOutEvent(QFocusEvent *event)
{
    const bool wasVisible = isVisible();
    CustomWidget::focusOutEvent(event);
    if (wasVisible && isAutoHide() && !isVisible())
        emit hiddenByFocusOut();
}
