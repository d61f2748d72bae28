// ModernDialogHome: the Save As side panel with its four formats, and the scaling of the form.
#include "menus/modern/moderndialoghome.h"

#include "app/settings/settings.h"
#include "widgets/widgetscaling.h"

#include <QGridLayout>

namespace {

struct Format
{
    const char *name;
    const char *icon;
    const char *checked;
    void (ModernDialogHome::*slot)();
};

// The order is the order from top to bottom in the panel. The margin sum in saveAs() counts on
// four rows, so adding a format means changing that too.
const Format kFormats[] = {
    {"buttonSaveImage", ":/icons/icons/modernMenu/StartMenu/SaveImage.png",
     ":/icons/icons/modernMenu/StartMenu/SaveImageActive.png", &ModernDialogHome::saveAsPicture},
    {"buttonSaveSorvel", ":/icons/icons/modernMenu/StartMenu/SaveSorvel.png",
     ":/icons/icons/modernMenu/StartMenu/SaveSorvelActive.png", &ModernDialogHome::saveAsIwb},
    {"buttonSavePdf", ":/icons/icons/modernMenu/StartMenu/SavePdf.png",
     ":/icons/icons/modernMenu/StartMenu/SavePdfActive.png", &ModernDialogHome::saveAsPdf},
    {"buttonSavePptx", ":/icons/icons/modernMenu/StartMenu/SavePptx.png",
     ":/icons/icons/modernMenu/StartMenu/SavePptxActive.png", &ModernDialogHome::saveAsPptx},
};

} // namespace

// Built on the first Save As. As a child of the menu's parent, the panel can lie beside the menu
// instead of being clipped to it.
void ModernDialogHome::createSaveAsPanel()
{
    m_saveAsPanel = new CustomWidget(parentWidget());
    m_saveAsPanel->setObjectName(QStringLiteral("saveAsPanel"));
    m_saveAsPanel->hide();
    m_saveAsPanel->setAnimationType(OPACITY);
    m_saveAsPanel->setBackgroundColor(QColor(30, 32, 37));
    m_saveAsPanel->resize(int(0.4 * width()), height());
    auto *grid = new QGridLayout(m_saveAsPanel);
    for (const Format &format : kFormats) {
        auto *button = new CustomWidget(m_saveAsPanel);
        button->setObjectName(QLatin1String(format.name));
        button->setIconPaths(QLatin1String(format.icon), QLatin1String(format.checked));
        // count() is the number of buttons added so far, so each one gets the next row of column
        // 0.
        grid->addWidget(button, grid->count(), 0);
        connect(button, &CustomWidget::clicked, this, format.slot);
        m_saveAsButtons.append(button);
    }
    // saveAs() reads this checked state to tell whether the panel is open.
    connect(m_saveAsPanel, &CustomWidget::visibleChanged, m_form.value(QStringLiteral("buttonSaveAs")),
            &CustomWidget::setChecked);
    connect(m_saveAsPanel, &CustomWidget::focusOut, this, &ModernDialogHome::saveAsWidgetFocusOut);
}

void ModernDialogHome::saveAs()
{
    if (!m_saveAsPanel)
        createSaveAsPanel();
    if (m_form.value(QStringLiteral("buttonSaveAs"))->isChecked()) {
        setAutoHide(true);
        m_saveAsPanel->hide();
        return;
    }
    // The start menu stays open while its side panel has the focus.
    setAutoHide(false);
    const QRect menu = geometry();
    const int buttonsHeight = m_form.value(QStringLiteral("widgetButtons"))->height();
    const int arrow = m_form.value(QStringLiteral("arrowTop"))->height();
    const int panelWidth = int(0.4 * menu.width());
    // QRect::right() is left + width - 1, so the added 1 puts the panel flush against the menu.
    int left = menu.right() + 1;
    int top = menu.top() + arrow;
    switch (Settings::instance()->modernMenuPos()) {
    case 0:
        top = menu.top();
        break;
    case 3:
        left = menu.left() - m_saveAsPanel->width();
        break;
    default:
        break;
    }
    m_saveAsPanel->setGeometry(left, top, panelWidth, buttonsHeight);
    const int side = int(0.7 * panelWidth);
    auto *grid = static_cast<QGridLayout *>(m_saveAsPanel->layout());
    for (CustomWidget *button : qAsConst(m_saveAsButtons))
        button->setFixedWidgetSize(side, side);
    grid->setSpacing(10);
    const int horizontal = int(0.15 * panelWidth);
    // Centres the four square buttons and three gaps of 10. A menu 250 wide gives a panel of 100,
    // a side of 70 and side margins of 15; with a block 500 high, (500 - 30 - 280) / 2 leaves 95
    // above and below.
    const int vertical = int((buttonsHeight - 3 * 10 - 4 * side) * 0.5);
    grid->setContentsMargins(horizontal, vertical, horizontal, vertical);
    m_saveAsPanel->showWidget(false, true);
}

void ModernDialogHome::saveAsWidgetFocusOut(QPoint p)
{
    if (m_saveAsPanel)
        m_saveAsPanel->hide();
    // p is compared in global coordinates. Focus lost to a point inside the menu keeps the menu
    // open and gives it the focus; any other point closes the menu too.
    if (QRect(mapToGlobal(QPoint(0, 0)), size()).contains(p))
        setFocus(Qt::OtherFocusReason);
    else
        hideWidget();
    setAutoHide(true);
}

void ModernDialogHome::updateScale()
{
    Settings *settings = Settings::instance();
    const double ratio = settings->scaleRatio();
    for (const char *name : {"widgetArrowBottom", "widgetArrowTop", "widgetButtons"})
        scaleWidgetTree(m_form.value(QLatin1String(name)), ratio);
    CustomWidget *newButton = m_form.value(QStringLiteral("buttonNew"));
    const int margin = int(12 * settings->uiScale());
    // Runs after the scaling, because the text is half the new height of the New button: 45 gives
    // 22 pixels. The lower bound of 1 is there because QFont rejects a pixel size of 0.
    for (CustomWidget *button : qAsConst(m_commandButtons)) {
        QFont font = button->textFont();
        font.setPixelSize(std::max(1, int(0.5 * newButton->height())));
        button->setTextFont(font);
        button->setTextMarginValues(margin, 0, 0, 0);
    }
    CustomWidget *message = m_form.value(QStringLiteral("buttonMessage"));
    const int h = message->height();
    const int w = message->width();
    // A button of 234 by 45 puts a square of 24 at x 198, y 11, near the right end.
    m_messageIndicator->setGeometry(int(w - 0.8 * h), int(0.25 * h), int(0.55 * h), int(0.55 * h));
    // Comes last, since the menu takes its size from the scaled blocks.
    adjustToContents();
}
