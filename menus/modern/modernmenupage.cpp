/*
 * Turns clicks on the page controls into calls on the page sorter, the navigator or the
 * split-screen form. Each button's click arrives in mainItemClicked(), which tells them apart by
 * sender(). The check marks of Page and Locate follow the visibility of the widgets they open,
 * through dialogVisibleChanged(), and the click code reads them back to learn what is open.
 * setPagesDialog() should come before setDocument(), because only setDocument() hands the document
 * to the dialog.
 */
#include "menus/modern/modernmenupage.h"

#include "app/settings/settings.h"
#include "board/splitscreensettings.h"
#include "document/bdocument.h"
#include "menus/modern/menupositioncheckerwidget.h"
#include "menus/modern/modernmenubutton.h"
#include "panels/pages/pagesdialog.h"
#include "widgets/pagenavigator.h"
#include "widgets/widgetscaling.h"

ModernMenuPage::ModernMenuPage(ModernMenuPos position, QWidget *parent, bool splitMenu)
    : ModernMenuPanel(position, parent)
{
    // Columns are given out in the order of the addButton() calls, so Close and Settings are made
    // first. Without a split menu both pointers stay null.
    if (splitMenu) {
        m_close = addButton("_buttonClose", QStringLiteral("menu_splitscreen_close"), tr("Close"));
        m_settings =
            addButton("_buttonSettings", QStringLiteral("menu_splitscreen_settings"), tr("Settings"));
    }
    m_back = addButton("_buttonBack", QStringLiteral("menu_page_back"), tr("Back"));
    m_next = addButton("_buttonNext", QStringLiteral("menu_page_next"), tr("Next"));
    m_locate = addButton("_buttonLocate", QStringLiteral("menu_locate"), tr("Locate"));
    m_page = addButton("_buttonPage", QStringLiteral("menu_page"), tr("Page"));
    m_addPage = addButton("_buttonAddPage", QStringLiteral("menu_add_page"), tr("Add Page"));
    m_move = addButton("_buttonMove", QStringLiteral("menu_move_menu"), QString());
    for (ModernMenuButton *button : qAsConst(m_buttons))
        connect(button, &ModernMenuButton::buttonClicked, this, &ModernMenuPage::mainItemClicked);

    // A child of menuParent() instead of this panel, so the menu strip does not clip it; it has to
    // be scaled and placed separately.
    m_navigator = new PageNavigator(menuParent());
    m_navigator->setAnimationType(BOTTOM_TO_TOP_SLIDE);
    m_navigator->hide();
    m_page->setText(QStringLiteral("1"));
    QFont font = m_page->iconWidget()->textFont();
    // A fifth of the height: 100 pixels give 20. The lower bound matters below 5 pixels, where the
    // product is cut to 0, which is no valid pixel size.
    font.setPixelSize(std::max(1, int(0.2 * m_page->height())));
    m_page->setTextFont(font);
    m_page->setTextColor(Qt::white);
    connect(m_navigator, &CustomWidget::visibleChanged, this, &ModernMenuPage::dialogVisibleChanged);
    connect(m_move, &CustomWidget::longPress, this, &ModernMenuPage::showMoveMenuDialog);
}

QWidget *ModernMenuPage::menuParent() const
{
    QWidget *menu = parentWidget();
    return menu && menu->parentWidget() ? menu->parentWidget() : menu;
}

QList<ModernMenuButton *> ModernMenuPage::pageButtons() const
{
    return {m_back, m_next, m_locate, m_page, m_addPage, m_move};
}

void ModernMenuPage::setPagesDialog(PagesDialog *dialog)
{
    // Otherwise a replaced dialog would go on changing the page number and the check mark.
    if (m_pages)
        disconnect(m_pages, nullptr, this, nullptr);
    m_pages = dialog;
    if (!dialog)
        return;
    connect(dialog, &CustomWidget::visibleChanged, this, &ModernMenuPage::dialogVisibleChanged);
    connect(dialog, &PagesDialog::currentIndexChanged, this, &ModernMenuPage::currentPageChanged);
}

void ModernMenuPage::setDocument(BDocument *document)
{
    // Also done when the same document comes again, so there is a single connection afterwards.
    if (m_document)
        disconnect(m_document, &BDocument::pageChanged, this, &ModernMenuPage::updateNavigatorPage);
    m_document = document;
    if (m_pages)
        m_pages->setDocument(document);
    if (!document)
        return;
    connect(document, &BDocument::pageChanged, this, &ModernMenuPage::updateNavigatorPage);
    // The signal reports later changes only, so the page the document is on now is fetched once.
    updateNavigatorPage();
}

void ModernMenuPage::mainItemClicked()
{
    // Null when the slot is called directly. Close and Settings are null too outside a split menu,
    // so their branches test the button first: null would match them otherwise.
    auto *button = qobject_cast<ModernMenuButton *>(sender());
    if (button == m_back) {
        if (m_pages)
            m_pages->prevPage();
    } else if (button == m_next) {
        if (m_pages)
            m_pages->nextPage();
    } else if (button == m_locate) {
        // Checked means the navigator is visible. It is placed anew at each opening, as the menu
        // may have moved since.
        if (m_locate->isChecked()) {
            m_navigator->hideWidget();
        } else {
            placeNavigator();
            m_navigator->showWidget(false, true);
        }
    } else if (button == m_page) {
        showPagesIfClosed();
    } else if (button == m_addPage) {
        if (m_pages)
            m_pages->addEmptyPage();
    } else if (button == m_move) {
        if (m_navigator->isVisible())
            m_navigator->hideWidget();
        emit moveMenuRequest();
    } else if (button && button == m_close) {
        emit closeSplitScreen();
    } else if (button && button == m_settings) {
        emit splitScreenSettingsRequest();
        auto *form = new SplitScreenSettings(this);
        form->showWithCurrentMode();
    }
}

void ModernMenuPage::showPagesIfClosed()
{
    // Checked means the sorter is visible, so Page opens it but does not close it.
    if (!m_page->isChecked() && m_pages)
        m_pages->showPages();
}

void ModernMenuPage::dialogVisibleChanged(bool visible)
{
    if (m_pages && sender() == m_pages)
        m_page->setChecked(visible);
    else if (sender() == m_navigator)
        m_locate->setChecked(visible);
}

void ModernMenuPage::updateNavigatorPage()
{
    if (m_document)
        m_navigator->setPage(m_document->currentPage());
}

void ModernMenuPage::currentPageChanged(int index)
{
    m_page->setText(QString::number(index));
}

void ModernMenuPage::updateScale()
{
    Settings *settings = Settings::instance();
    scaleWidgetTree(this, settings->scaleRatio());
    // The navigator is outside this widget tree. It is hidden because its place was worked out
    // from the old button size.
    m_navigator->applyScale(settings->scaleRatio());
    if (m_navigator->isVisible())
        m_navigator->hide();
    updateButtons();
    QFont font = m_page->iconWidget()->textFont();
    font.setPixelSize(std::max(1, int(settings->uiScale() * 16)));
    m_page->setTextFont(font);
}

// Beside the button on the menu's inner side, centred on it and kept inside the parent.
QPoint ModernMenuPage::placeBeside(QWidget *button, QWidget *parent, const QSize &size) const
{
    QRect l = button->rect();
    const QPoint global = button->mapToGlobal(QPoint(0, 0));
    l.moveTopLeft(parent ? parent->mapFromGlobal(global) : global);
    const QPoint c = l.center();
    const int w = size.width();
    const int h = size.height();
    int x = 0;
    int y = 0;
    const bool horizontal = isHorizontalMenuPos(m_position);
    switch (m_position) {
    case MMP_BOTTOM:
        x = int(c.x() - w * 0.5);
        y = l.y() - h - 10;
        break;
    case MMP_TOP:
        x = int(c.x() - w * 0.5);
        y = l.y() + l.height() + 10;
        break;
    case MMP_LEFT:
        x = l.x() + l.width() + 10;
        y = int(c.y() - h * 0.5);
        break;
    case MMP_RIGHT:
        x = l.x() - w - 10;
        y = int(c.y() - h * 0.5);
        break;
    }
    const int parentWidth = parent ? parent->width() : w;
    const int parentHeight = parent ? parent->height() : h;
    if (horizontal) {
        // Only the axis along the strip is limited. At the bottom edge, a button 80 wide at x 900
        // has its centre at 939; a widget 300 wide would span 789 to 1089, so a parent 1000 wide
        // moves it to 700. The test against 0 comes last: a widget wider than the parent starts at
        // 0.
        if (x + w > parentWidth)
            x = parentWidth - w;
        if (x < 0)
            x = 0;
    } else {
        if (y + h > parentHeight)
            y = parentHeight - h;
        if (y < 0)
            y = 0;
    }
    return QPoint(x, y);
}

void ModernMenuPage::placeNavigator()
{
    QSize size = m_navigator->nativeSize();
    if (!size.isValid())
        size = m_navigator->size();
    m_navigator->setGeometry(QRect(placeBeside(m_locate, m_navigator->parentWidget(), size), size));
}

void ModernMenuPage::showMoveMenuDialog()
{
    // Made on the first long press and kept. Its choice is passed on signal to signal.
    if (!m_checker) {
        m_checker = new MenuPositionCheckerWidget(menuParent());
        connect(m_checker, &MenuPositionCheckerWidget::moveMenuRequest, this,
                &ModernMenuPage::moveMenuToRequest);
    }
    m_checker->move(placeBeside(m_move, m_checker->parentWidget(), m_checker->size()));
    m_checker->showWidget(false, true);
}

void ModernMenuPage::lockButtons()
{
    // Close and Settings are not in pageButtons(), so they still answer in a locked split menu.
    for (ModernMenuButton *button : pageButtons())
        disconnect(button, &ModernMenuButton::buttonClicked, this, &ModernMenuPage::mainItemClicked);
}

void ModernMenuPage::unlockButtons()
{
    // The unique connection lets unlocking run twice, or without a lock before it; a doubled
    // connection would turn two pages per click.
    for (ModernMenuButton *button : pageButtons())
        connect(button, &ModernMenuButton::buttonClicked, this, &ModernMenuPage::mainItemClicked,
                Qt::UniqueConnection);
}
