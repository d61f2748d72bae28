#include "panels/tooldialogs/onetouchtool.h"

#include "app/mainwindow.h"
#include "app/settings.h"
#include "board/toolselection.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>

namespace {

struct Item
{
    const char *icon;
    const char *caption;
    ToolSelection::Tools tool;
};

const Item kItems[] = {
    {"menu_pens", QT_TRANSLATE_NOOP("OneTouchTool", "Pen"), ToolSelection::T_PEN_PEN},
    {"menu_eraser", QT_TRANSLATE_NOOP("OneTouchTool", "Eraser"), ToolSelection::T_ERASER_LINE},
    {"menu_select", QT_TRANSLATE_NOOP("OneTouchTool", "Select"), ToolSelection::T_SELECTION},
    {"menu_scroll", QT_TRANSLATE_NOOP("OneTouchTool", "Scroll"), ToolSelection::T_CRUISE},
};

QPointer<OneTouchTool> s_instance;

} // namespace

OneTouchTool *OneTouchTool::instance()
{
    if (!s_instance)
        s_instance = new OneTouchTool(Settings::instance()->mainWindow());
    return s_instance;
}

OneTouchTool::OneTouchTool(QWidget *parent) : CustomWidget(parent)
{
    hide();
    setObjectName(QStringLiteral("OneTouchTool"));
    setAnimationType(OPACITY);
    setBackgroundColor(QColor(30, 32, 37));
    setRoundedCorners(true);
    setMovable(true, true, true, false);
    const double s = Settings::instance()->uiScale();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(8 * s), int(8 * s), int(8 * s), int(8 * s));
    layout->setSpacing(int(6 * s));
    for (const Item &item : kItems) {
        auto *button = new CustomWidget(this);
        button->setThemeObject(QStringLiteral("ToolbarButtonIcon"));
        button->setFixedWidgetSize(int(46 * s), int(46 * s));
        button->setIconPaths(QLatin1String(item.icon), QString(), Qt::KeepAspectRatio);
        button->setToolTip(tr(item.caption));
        const ToolSelection::Tools tool = item.tool;
        connect(button, &CustomWidget::clicked, this, [tool] {
            ToolSelection *tools = ToolSelection::instance();
            tools->setCurrentTool(tool);
            ToolSelection::ToolParams params;
            if (tool == ToolSelection::T_ERASER_LINE) {
                params.width = 40;
                params.color = QColor();
            }
            tools->setCurrentParams(params, false);
        });
        layout->addWidget(button);
    }
    adjustSize();
}

void OneTouchTool::showWidget(bool showLower)
{
    if (QWidget *window = parentWidget())
        move((window->width() - width()) / 2, window->height() / 3);
    CustomWidget::showWidget(showLower, true);
}

void OneTouchTool::hideWidget()
{
    CustomWidget::hideWidget();
}
