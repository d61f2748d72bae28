/*
 * Places the toolbar strip along one edge of its parent and lines up the navigation, tools, edit
 * and page panels on it. updateMenu() is the centre: a move, a scale change or a change of the
 * button descriptions leads there, and it works out the strip, the pages dialog's hidden and shown
 * places, the panels' direction and the end margin from m_position. Kind 0 has a navigation panel
 * and saves its edge in Settings; other kinds have none, so m_navigation may be null. The resource
 * bank is built on demand by a factory shared by the menus.
 */
#include "menus/modern/modernmenu.h"

#include "app/settings/settings.h"
#include "menus/modern/modernmenuedit.h"
#include "menus/modern/modernmenunavigation.h"
#include "menus/modern/modernmenupage.h"
#include "menus/modern/modernmenutools.h"
#include "panels/pages/pagesdialog.h"
#include "panels/tooldialogs/customtooldialog.h"

#include <QDebug>
#include <QGridLayout>

#include <algorithm>

namespace {

// A function-local static is created on first use, so the factory can be set before a menu exists
// and does not depend on the order of static initialisation.
ModernMenu::PanelFactory &resourceBankFactory()
{
    static ModernMenu::PanelFactory factory;
    return factory;
}

} // namespace

ModernMenu::ModernMenu(QWidget *parent, int kind, ModernMenuPos position, ToolSelection *toolSelection)
    : CustomWidget(parent), m_kind(kind), m_position(position)
{
    qRegisterMetaType<ModernMenuPos>("ModernMenuPos");
    setObjectName(kind == 0 ? QStringLiteral("modernMenu") : QStringLiteral("splitModernMenu"));
    // Set before buildPanels(), which passes it to the tools panel's constructor.
    m_toolSelection = toolSelection;
    buildPanels();
    buildSidePanels();
    setToolSelection(toolSelection);
    connectPanels();
    updateMenu();
    m_edit->updateScale();
    if (m_navigation)
        m_navigation->updateScale();
    m_page->updateScale();
    m_tools->updateScale();
    updateMenu();
}

void ModernMenu::buildPanels()
{
    resize(818, 54);
    m_layout = new QGridLayout(this);
    m_layout->setSpacing(5);
    m_layout->setContentsMargins(2, 2, 2, 2);
    if (m_kind == 0) {
        m_navigation = new ModernMenuNavigation(m_position, this);
        m_layout->addWidget(m_navigation, 0, 0);
    }
    m_tools = new ModernMenuTools(m_position, m_kind, this, m_toolSelection);
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    // A new QSizePolicy does not keep the space of a hidden widget, so the panel's own setting is
    // carried over.
    policy.setRetainSizeWhenHidden(m_tools->sizePolicy().retainSizeWhenHidden());
    m_tools->setSizePolicy(policy);
    m_layout->addWidget(m_tools, 0, 1);
    m_edit = new ModernMenuEdit(m_position, this);
    m_layout->addWidget(m_edit, 0, 2);
    m_page = new ModernMenuPage(m_position, this, m_kind == 1);
    m_layout->addWidget(m_page, 0, 3);
    if (m_kind == 1)
        connect(m_page, &ModernMenuPage::closeSplitScreen, this, &ModernMenu::closeSplitScreen);
}

void ModernMenu::buildSidePanels()
{
    setThemeObject(QStringLiteral("ToolbarBackground"));
    QWidget *parent = parentWidget();
    m_pagesDialog = new PagesDialog(parent);
    m_pagesDialog->setAnimationType(FREE_GEOMETRY);
    m_pagesDialog->hide();
    // The navigation panel gets a function, not the dialog, so the bank is not built until
    // something asks for it.
    if (m_navigation)
        m_navigation->setResourceBankSource([this]() -> CustomWidget * { return resourceBankDialog(); });
    m_page->setPagesDialog(m_pagesDialog);
    hideScreenShareIcon();
    updateMenu();
}

// The bank lists folders, collections and pictures: it costs the start a visible while, so it
// is built when the teacher first opens it.
void ModernMenu::setResourceBankFactory(const PanelFactory &factory)
{
    resourceBankFactory() = factory;
}

CustomWidget *ModernMenu::resourceBankDialog()
{
    // Returns the bank already built, or null when there is no factory yet; a later call tries
    // again.
    if (m_resourceBank || !resourceBankFactory())
        return m_resourceBank;
    m_resourceBank = resourceBankFactory()(parentWidget());
    m_resourceBank->setAnimationType(LEFT_TO_RIGHT_OPACITY2);
    m_resourceBank->hide();
    if (m_navigation)
        m_navigation->setResourceBankDialog(m_resourceBank);
    emit resourceBankBuilt(m_resourceBank);
    return m_resourceBank;
}

void ModernMenu::setSessionToolsDialog(CustomWidget *dialog)
{
    m_sessionTools = dialog;
    if (!dialog)
        return;
    dialog->setAnimationType(LEFT_TO_RIGHT_OPACITY2);
    dialog->hide();
    if (m_navigation)
        m_navigation->setSessionToolsDialog(dialog);
}

void ModernMenu::connectPanels()
{
    // unlockButtons() calls this again to restore the two move connections that lockButtons() cut.
    // The others are still there, and the unique flag keeps them from doubling; a doubled zoom
    // connection would pass one request on twice.
    const auto unique = Qt::UniqueConnection;
    connect(m_page, &ModernMenuPage::moveMenuRequest, this, &ModernMenu::moveMenu, unique);
    connect(m_page, &ModernMenuPage::moveMenuToRequest, this, &ModernMenu::moveMenuTo, unique);
    connect(m_tools, &ModernMenuTools::zoomInRequest, this, &ModernMenu::zoomInRequest, unique);
    connect(m_tools, &ModernMenuTools::zoomOutRequest, this, &ModernMenu::zoomOutRequest, unique);
    connect(m_tools, &ModernMenuTools::resetPageTransform, this, &ModernMenu::resetPageTransform, unique);
    Settings *settings = Settings::instance();
    connect(settings, &Settings::scaleUpdateRequest, this, &ModernMenu::updateScale, unique);
    connect(settings, &Settings::modernMenuButtonsDescriptionChanged, this,
            &ModernMenu::updateButtonsDescription, unique);
    connect(m_tools, &ModernMenuTools::updatePullOutButtonsPos, this,
            &ModernMenu::updatePullOutButtonsPosRequest, unique);
}

int ModernMenu::thickness(ModernMenuPos position)
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    // At a scale of 1 a vertical strip is 50 wide and a horizontal one 60 high, or 77 with button
    // descriptions on (60 * 1.289 = 77.34, cut to an int).
    if (!isHorizontalMenuPos(position))
        return int(s * 50);
    int h = int(s * 60);
    if (settings->modernButtonsDescription())
        h = int(h * 1.289);
    return h;
}

void ModernMenu::updateMenu()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    qDebug() << "ModernMenu: placing the menu in" << parent << parent->geometry();
    const int W = parent->width();
    const int H = parent->height();
    const int t = thickness(m_position);
    const int pw = m_pagesDialog ? m_pagesDialog->width() : 0;
    QRect menu;
    QRect hidden;
    QRect shown;
    // hidden lies just outside the window and shown just inside it, and the pages dialog moves
    // between them. It comes from the right, except when the menu is there itself. In a 1920 by
    // 1080 parent with t at 60 and a dialog 300 wide, MMP_BOTTOM gives a strip at y 1020, hidden
    // at x 1920 and shown at x 1620, both 1020 high.
    switch (m_position) {
    case MMP_BOTTOM:
        menu = QRect(0, H - t, W, t);
        hidden = QRect(W, 0, pw, H - t);
        shown = QRect(W - pw, 0, pw, H - t);
        break;
    case MMP_TOP:
        menu = QRect(0, 0, W, t);
        hidden = QRect(W, t, pw, H - t);
        shown = QRect(W - pw, t, pw, H - t);
        break;
    case MMP_LEFT:
        menu = QRect(0, 0, t, H);
        hidden = QRect(W, 0, pw, H);
        shown = QRect(W - pw, 0, pw, H);
        break;
    case MMP_RIGHT:
        menu = QRect(W - t, 0, t, H);
        hidden = QRect(-pw, 0, pw, H);
        shown = QRect(0, 0, pw, H);
        break;
    }
    // The margins come first: the panels size their buttons by the strip's inner thickness as
    // soon as the new geometry reaches them.
    QMargins margins(2, 2, 2, 2);
    const int endMargin = int(60 * Settings::instance()->uiScale());
    if (m_position == MMP_BOTTOM)
        margins.setRight(endMargin);
    else if (m_position == MMP_RIGHT)
        margins.setBottom(endMargin);
    m_layout->setContentsMargins(margins);
    setGeometry(menu);
    if (m_pagesDialog) {
        m_pagesDialog->setGeometry(hidden);
        m_pagesDialog->setAnimationRects(hidden, shown);
    }

    QList<QWidget *> panels{m_tools, m_edit, m_page};
    if (m_navigation)
        panels.prepend(m_navigation);
    // The panels leave the grid before one is added again, so cells of the old direction do not
    // mix with the new ones.
    for (QWidget *panel : panels)
        m_layout->removeWidget(panel);
    m_tools->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const bool horizontal = isHorizontalMenuPos(m_position);
    auto arrange = [horizontal](auto *panel) {
        if (!panel)
            return;
        if (horizontal)
            panel->arrangeHorizontally();
        else
            panel->arrangeVertically();
    };
    arrange(m_edit);
    arrange(m_navigation);
    arrange(m_page);
    arrange(m_tools);
    int cell = 0;
    for (QWidget *panel : {static_cast<QWidget *>(m_navigation), static_cast<QWidget *>(m_tools),
                           static_cast<QWidget *>(m_edit), static_cast<QWidget *>(m_page)}) {
        if (panel) {
            if (horizontal)
                m_layout->addWidget(panel, 0, cell);
            else
                m_layout->addWidget(panel, cell, 0);
        }
        // Counts on for a missing panel too, so the tools panel is in cell 1 with or without a
        // navigation panel.
        ++cell;
    }
    m_tools->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    if (m_navigation)
        m_navigation->updateHomeMenuGeometry();
    // The empty end of the strip gives way to buttons that would scroll out of sight.
    const int free = (horizontal ? W : H) - naturalLength(margins);
    if (m_position == MMP_BOTTOM)
        margins.setRight(qBound(2, margins.right() + free, endMargin));
    else if (m_position == MMP_RIGHT)
        margins.setBottom(qBound(2, margins.bottom() + free, endMargin));
    m_layout->setContentsMargins(margins);
    m_tools->updateDialogsGeometry();
}

// The strip's length with every button in view, at the margins given.
int ModernMenu::naturalLength(const QMargins &margins) const
{
    const bool horizontal = isHorizontalMenuPos(m_position);
    int length = horizontal ? margins.left() + margins.right() : margins.top() + margins.bottom();
    int cells = 0;
    for (QWidget *panel : {static_cast<QWidget *>(m_navigation), static_cast<QWidget *>(m_edit),
                           static_cast<QWidget *>(m_page)}) {
        if (!panel)
            continue;
        const QSize hint = panel->sizeHint();
        // A plain widget with no layout reports a size hint of -1, which must not shorten the sum.
        length += std::max(0, horizontal ? hint.width() : hint.height());
        ++cells;
    }
    // cells counts the panels besides the tools panel, which equals the number of gaps: three
    // others at a spacing of 5 add 15.
    length += m_tools->naturalLength() + m_layout->spacing() * cells;
    return length;
}

void ModernMenu::moveMenu()
{
    // Steps through the four edges and wraps from value 3 to 0.
    moveMenuTo(ModernMenuPos((int(m_position) + 1) % 4));
}

void ModernMenu::moveMenuTo(ModernMenuPos position)
{
    m_position = position;
    // A split menu moves without overwriting the saved edge of the main one.
    if (m_kind == 0)
        Settings::instance()->setModernMenuPos(int(position));
    m_tools->setMenuPosition(position);
    m_edit->setMenuPosition(position);
    m_page->setMenuPosition(position);
    if (m_navigation)
        m_navigation->setMenuPosition(position);
    // The panels have been told the edge by now, as they are arranged for it here; the signal
    // follows once the new geometry is in place.
    updateMenu();
    emit updatePullOutButtonsPosRequest();
}

void ModernMenu::showScreenShareIcon()
{
    if (m_navigation)
        m_navigation->showScreenShareIcon();
}

void ModernMenu::hideScreenShareIcon()
{
    if (m_navigation)
        m_navigation->hideScreenShareIcon();
}

void ModernMenu::updateScale()
{
    updateMenu();
    m_edit->updateScale();
    if (m_navigation)
        m_navigation->updateScale();
    m_page->updateScale();
    m_tools->updateScale();
}

void ModernMenu::updateButtonsDescription()
{
    // thickness() depends on this setting, so the strip is resized before the buttons are
    // refreshed.
    updateMenu();
    m_edit->updateButtons();
    if (m_navigation)
        m_navigation->updateButtons();
    m_page->updateButtons();
    m_tools->updateButtons();
}

void ModernMenu::setUiLocked(bool locked)
{
    if (locked)
        lockButtons();
    else
        unlockButtons();
}

void ModernMenu::lockButtons()
{
    m_edit->lockButtons();
    m_page->lockButtons();
    m_tools->lockButtons();
    if (m_navigation)
        m_navigation->lockButtons();
    // Move requests from the page panel go unanswered while locked; a direct call of moveMenuTo()
    // still moves the menu.
    disconnect(m_page, &ModernMenuPage::moveMenuRequest, this, &ModernMenu::moveMenu);
    disconnect(m_page, &ModernMenuPage::moveMenuToRequest, this, &ModernMenu::moveMenuTo);
}

void ModernMenu::unlockButtons()
{
    m_edit->unlockButtons();
    m_page->unlockButtons();
    m_tools->unlockButtons();
    if (m_navigation)
        m_navigation->unlockButtons();
    connectPanels();
}

// A grid keeps its column count after its items moved into rows, so the edge tells.
bool ModernMenu::isHorizontal() const
{
    return isHorizontalMenuPos(m_position);
}

void ModernMenu::watchPagesListUpdates(QObject *controller)
{
    m_pagesDialog->watchPagesListUpdates(controller);
}

void ModernMenu::setDocument(BDocument *document)
{
    m_tools->setDocument(document);
    m_page->setDocument(document);
}

void ModernMenu::setToolSelection(ToolSelection *selection)
{
    // Null leaves the earlier selection in place.
    if (!selection)
        return;
    m_toolSelection = selection;
    m_tools->setToolSelection(selection);
}

int ModernMenu::openedPanelHeight() const
{
    // Returns at the first visible dialog, so a second open one would not count.
    for (CustomToolDialog *dialog : m_tools->toolDialogs()) {
        if (dialog->isVisible())
            return dialog->height() + dialog->subDialogHeight();
    }
    return 0;
}

int ModernMenu::toolPopupBand() const
{
    if (!isHorizontalMenuPos(m_position))
        return 0;
    // Takes the thickest of the dialogs, open or not, unlike openedPanelHeight(). At a scale of 2,
    // a thickest dialog of 120 and lined tool colours give 120 + 70 = 190.
    int band = 0;
    for (CustomToolDialog *dialog : m_tools->toolDialogs())
        band = std::max(band, dialog->dockedThickness(width()));
    const Settings *settings = Settings::instance();
    if (settings->linedToolColors())
        band += int(35 * settings->uiScale());
    return band;
}
