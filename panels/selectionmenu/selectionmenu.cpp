/*
 * Builds the button column, chooses the buttons that fit a selection, and keeps the column, its
 * pop-ups and the long action list moving, hiding and scaling together. The pop-ups are created on
 * first use, so the code here tests them for null, while the list exists from the constructor on.
 * A new selection sets the buttons first and then hands the same object types to the list. Column
 * and list take turns on the screen, and most decisions here depend on which of them is visible.
 */
#include "panels/selectionmenu/selectionmenu.h"

#include "app/settings/settings.h"
#include "board/selection.h"
#include "document/bobject.h"
#include "document/toolselection.h"
#include "panels/tooldialogs/moderndialogcolor.h"
#include "panels/tooldialogs/moderndialogfillcolor.h"
#include "panels/tooldialogs/modernpenwidthwidget.h"
#include "widgets/widgetscaling.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QVBoxLayout>

namespace {

const QString iconFolder = QStringLiteral(":/icons/icons/modernMenu/EditMenu/");

// Constructed during static initialisation, this object hands over a factory, so that a menu can
// be made by code that knows only the interface. The cast makes the lambda return the interface
// pointer, not a SelectionMenu pointer.
const SelectionMenuHook::Registration selectionmenuRegistration([](QWidget *parent) {
    return static_cast<SelectionMenuInterface *>(new SelectionMenu(parent));
});

// Objects whose line and fill cannot be styled from the menu.
bool hidesStyleButtons(int type)
{
    // Two tool groups are ruled out as a whole; the switch then names single types from other
    // groups.
    const int group = ToolSelection::toolGroup(type);
    if (group == ToolSelection::T_ERASER || group == ToolSelection::T_MULTIMEDIA)
        return true;
    switch (type) {
    case ToolSelection::T_TEXT:
    case ToolSelection::T_SCRATCHCARD:
    case ToolSelection::T_GROUP:
    case ToolSelection::T_SHAPE_2DCOORDSYSTEM:
    case ToolSelection::T_SHAPE_3DCOORDSYSTEM:
    case ToolSelection::T_SVG:
    case ToolSelection::T_VIDEO_GIF:
    case ToolSelection::T_IMAGE:
    case ToolSelection::T_CHART:
    case ToolSelection::T_TABLE:
    case ToolSelection::T_WEBVIEW:
    case ToolSelection::T_VOTE:
        return true;
    default:
        return false;
    }
}

} // namespace

SelectionMenu::SelectionMenu(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    updateScale();
    // The list gets the column's parent rather than the column itself, so hiding the column does
    // not take the list away with it.
    m_editMenu = new EditMenu(parentWidget());
    m_editMenu->hide();
    setBackgroundColor(QColor(41, 45, 49, 255));
    connect(m_buttonEdit, &CustomWidget::clicked, this, &SelectionMenu::editObject);
    connect(m_buttonVote, &CustomWidget::clicked, this, &SelectionMenu::showVoteSettings);
    // Buttons with nothing to open are wired straight to a signal; the three style buttons and
    // More go to slots, which manage the pop-ups and the list.
    connect(m_buttonRemove, &CustomWidget::clicked, this, &SelectionMenu::itemDelete);
    connect(m_buttonLineSize, &CustomWidget::clicked, this, &SelectionMenu::clickedWidthWidget);
    connect(m_buttonFillBorder, &CustomWidget::clicked, this, &SelectionMenu::clickedColorWidget);
    connect(m_buttonFill, &CustomWidget::clicked, this, &SelectionMenu::clickedFillWidget);
    connect(m_buttonMore, &CustomWidget::clicked, this, &SelectionMenu::clickedMoreWidget);
    connect(m_buttonAddNote, &CustomWidget::clicked, this, &SelectionMenu::addNote);
    connect(m_buttonEditMindMap, &CustomWidget::clicked, this, &SelectionMenu::editMindMap);
    connect(m_buttonSelectMindMap, &CustomWidget::clicked, this, &SelectionMenu::selectMindMap);
    connect(m_editMenu, &EditMenu::clickedMenu, this, &SelectionMenu::clickedEditMenu);
    connect(m_editMenu, &EditMenu::deleteItemRequest, this, &SelectionMenu::onDeleteItemRequest);
    connect(m_editMenu, &EditMenu::backToSelectionMenu, this, &SelectionMenu::onBackToSelectionMenu);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &SelectionMenu::updateScale);
}

// The buttons stack from top to bottom in the order they are added here. The layout gives no room
// to hidden ones, so the column closes up around whatever updateForSelection leaves visible.
void SelectionMenu::buildForm()
{
    setObjectName(QStringLiteral("SelectionMenu"));
    setWindowTitle(QCoreApplication::translate("SelectionMenu", "Form"));
    resize(50, 450);
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(8);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_buttonEdit =
        addButton(QStringLiteral("buttonEdit"), QStringLiteral("Edit.png"), QStringLiteral("EditActive.png"));
    m_buttonVote = addButton(QStringLiteral("buttonVote"), QStringLiteral("Vote.png"), QString());
    m_buttonRemove = addButton(QStringLiteral("buttonRemove"), QStringLiteral("Delete.png"),
                               QStringLiteral("DeleteActive.png"));
    m_buttonLineSize = addButton(QStringLiteral("buttonLineSize"), QStringLiteral("LineThickness.png"),
                                 QStringLiteral("LineThicknessActive.png"));
    m_buttonFillBorder = addButton(QStringLiteral("buttonFillBorder"), QStringLiteral("LineFill.png"),
                                   QStringLiteral("LineFillActive.png"));
    m_buttonFill =
        addButton(QStringLiteral("buttonFill"), QStringLiteral("Fill.png"), QStringLiteral("FillActive.png"));
    m_buttonMore =
        addButton(QStringLiteral("buttonMore"), QStringLiteral("More.png"), QStringLiteral("MoreActive.png"));
    m_buttonAddNote = addButton(QStringLiteral("buttonAddNote"), QStringLiteral("Note.png"),
                                QStringLiteral("NoteActive.png"));
    m_buttonEditMindMap = addButton(QStringLiteral("buttonEditMindMap"), QStringLiteral("Edit.png"),
                                    QStringLiteral("EditActive.png"));
    m_buttonSelectMindMap = addButton(QStringLiteral("buttonSelectMindMap"), QStringLiteral("More.png"),
                                      QStringLiteral("MoreActive.png"));
}

CustomWidget *SelectionMenu::addButton(const QString &objectName, const QString &icon,
                                       const QString &checkedIcon)
{
    auto *button = new CustomWidget(this);
    button->setObjectName(objectName);
    button->setMinimumSize(42, 42);
    button->setMaximumSize(42, 42);
    // An empty checked icon has to stay empty; with the folder prefixed it would become a path to
    // the folder itself.
    button->setIconPaths(iconFolder + icon, checkedIcon.isEmpty() ? QString() : iconFolder + checkedIcon);
    m_layout->addWidget(button);
    return button;
}

CustomWidget *SelectionMenu::button(const QString &objectName) const
{
    // Looks only at direct children, so a widget nested deeper with the same name is not found.
    // The result is null when no button has that name.
    return findChild<CustomWidget *>(objectName, Qt::FindDirectChildrenOnly);
}

// ---- buttons for a selection

void SelectionMenu::updateForSelection(const BObjectList &objects)
{
    const QList<int> types = objectTypes(objects);
    // Buttons keep their visibility from the previous selection, so each one is set to a known
    // start state before the types are examined.
    m_buttonRemove->setVisible(true);
    for (CustomWidget *style : {m_buttonLineSize, m_buttonFillBorder, m_buttonFill})
        style->setVisible(true);
    for (CustomWidget *extra : {m_buttonVote, m_buttonAddNote, m_buttonEditMindMap, m_buttonSelectMindMap})
        extra->setVisible(false);
    m_buttonMore->setVisible(true);
    // The size test comes first, so first() is never called on an empty selection.
    m_buttonEdit->setVisible(objects.size() == 1 && objects.first()->hasEditAction());

    // isHidden() reports the button's own flag. isVisible() would be false for each button while
    // the column itself is hidden, and the scan would end at once. With an arc followed by a text,
    // the arc hides Fill, the text hides all three buttons, and a third object is no longer looked
    // at.
    for (int type : types) {
        // The scan ends at the first object that takes the three style buttons away.
        if (m_buttonLineSize->isHidden())
            break;
        const int group = ToolSelection::toolGroup(type);
        if (type == ToolSelection::T_SHAPE_ARC)
            m_buttonFill->setVisible(false);
        if (group == ToolSelection::T_PEN || group == ToolSelection::T_LINE ||
            group == ToolSelection::T_COMPLEX_SHAPE)
            m_buttonFill->setVisible(false);
        if (hidesStyleButtons(type)) {
            // From here on m_buttonLineSize is hidden, which is what ends the loop on its next
            // pass.
            for (CustomWidget *style : {m_buttonLineSize, m_buttonFillBorder, m_buttonFill})
                style->setVisible(false);
            if (type == ToolSelection::T_VOTE) {
                m_buttonMore->setVisible(false);
                m_buttonVote->setVisible(true);
            }
        } else if (group == ToolSelection::T_SHAPE) {
            // Both bounds are exclusive, and a second selected object is enough to keep the note
            // button away.
            if (types.size() == 1 && type > ToolSelection::T_FLOWSHAPE_LINE && type < 1054)
                m_buttonAddNote->setVisible(true);
        } else if (type == ToolSelection::T_MINDMAP_NODE) {
            // The loop never shows More again, so one mind map node reached in a mixed selection
            // removes it for the whole selection. The style buttons stay.
            m_buttonMore->setVisible(false);
            m_buttonEditMindMap->setVisible(true);
            m_buttonSelectMindMap->setVisible(true);
        }
    }
    // Runs after the last visibility change, so the column shrinks or grows to the buttons that
    // are left.
    adjustSize();
    m_editMenu->updateEntries(types);
}

// ---- showing, hiding, moving

void SelectionMenu::showSelectionMenu()
{
    // While the list is open it stands in for the column, so a request to show the column is
    // ignored; onBackToSelectionMenu brings it back.
    if (m_editMenu->isVisible() || isVisible())
        return;
    show();
    raise();
}

void SelectionMenu::hideSelectionMenu()
{
    // The click slots act as toggles: with the button checked, they uncheck it and hide its
    // pop-up. Called without the test, they would open the pop-up instead.
    if (m_buttonLineSize->isChecked())
        clickedWidthWidget();
    if (m_buttonFill->isChecked())
        clickedFillWidget();
    if (m_buttonFillBorder->isChecked())
        clickedColorWidget();
    m_editMenu->hide();
    hide();
}

void SelectionMenu::moveTo(const QPoint &point)
{
    // The column stays put while the list is open; the point then goes to the list. Pop-ups are
    // placed after the move because placePopup works from the column's current position.
    if (!m_editMenu->isVisible())
        move(point);
    const QList<QPair<QWidget *, CustomWidget *>> popups = {
        {m_widthPopup, m_buttonLineSize}, {m_colorPopup, m_buttonFillBorder}, {m_fillPopup, m_buttonFill}};
    for (const auto &popup : popups) {
        if (popup.first && popup.first->isVisible())
            placePopup(popup.first, popup.second);
    }
    if (m_editMenu->isVisible())
        m_editMenu->move(point);
}

void SelectionMenu::reparent(QWidget *parent)
{
    // Qt hides a widget when its parent changes, so whatever was open must be shown again by the
    // caller.
    setParent(parent);
    for (QWidget *popup : {static_cast<QWidget *>(m_widthPopup), static_cast<QWidget *>(m_colorPopup),
                           static_cast<QWidget *>(m_fillPopup)}) {
        if (popup)
            popup->setParent(parent);
    }
    // setParent() resets the window flags. Without saving and restoring them the list would turn
    // into a plain child widget inside the new parent.
    const Qt::WindowFlags flags = m_editMenu->windowFlags();
    m_editMenu->setParent(parent);
    m_editMenu->setWindowFlags(flags);
}

void SelectionMenu::setInsets(int top, int bottom)
{
    // Only stored: an open pop-up or list keeps its place until it is next positioned.
    m_topInset = top;
    m_bottomInset = bottom;
}

// ---- placement queries

bool SelectionMenu::isEditMenuVisible() const
{
    return m_editMenu && m_editMenu->isVisible();
}

QRect SelectionMenu::editMenuRect() const
{
    // rect() starts at (0, 0), so this gives the list's size but not its place, and does so even
    // while the list is hidden.
    return m_editMenu ? m_editMenu->rect() : QRect();
}

int SelectionMenu::editMenuWidth() const
{
    // Also answers for a hidden list; -1 stands for no list.
    return m_editMenu ? m_editMenu->width() : -1;
}

int SelectionMenu::openPopupWidth() const
{
    for (QWidget *popup : {static_cast<QWidget *>(m_widthPopup), static_cast<QWidget *>(m_colorPopup),
                           static_cast<QWidget *>(m_fillPopup)}) {
        // The first visible pop-up decides; 0 means none is open.
        if (popup && popup->isVisible())
            return popup->width();
    }
    return 0;
}

bool SelectionMenu::isUnderCursor() const
{
    const QPoint cursor = QCursor::pos();
    const auto under = [&cursor](const QWidget *widget) {
        // The cursor is mapped into each widget's own coordinates, so the same test works for
        // pop-ups inside the parent and for the list, which is a window of its own.
        return widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(cursor));
    };
    if (rect().contains(mapFromGlobal(cursor)))
        return true;
    return under(m_widthPopup) || under(m_colorPopup) || under(m_fillPopup) || under(m_editMenu);
}

// ---- scaling

void SelectionMenu::updateScale()
{
    Settings *settings = Settings::instance();
    scaleWidgetTree(this, settings->scaleRatio());
    if (m_widthPopup)
        m_widthPopup->updateScale();
    // The factor 0.75 must match the one clickedColorWidget uses when it creates the pop-up, or
    // the size would jump after a scale change. A UI scale of 2 gives 1.5.
    if (m_colorPopup)
        m_colorPopup->setScale(0.75 * settings->uiScale());
    if (m_fillPopup)
        m_fillPopup->updateScale();
    // Comes last, since the column's size follows from its rescaled buttons.
    adjustSize();
}
