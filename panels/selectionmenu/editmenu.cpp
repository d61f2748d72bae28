/*
 * Builds the floating list of editing commands and decides which rows suit the selected items. The
 * constructor makes one row per table entry and keeps all but the title in members.
 * updateEntries() sets a start state from the number of items, then lets each item type hide or
 * add rows; it remembers the last non-empty selection so that leaving order mode can bring the
 * rows back. Clicks arrive in itemClicked(), which emits the row's command or swaps the list for
 * the four order rows. fitInto() and updateScale() adapt the size.
 */
#include "panels/selectionmenu/editmenu.h"

#include "app/settings/settings.h"
#include "board/speechhook.h"
#include "document/toolselection.h"
#include "panels/selectionmenu/editmenuentry.h"
#include "widgets/customwidget.h"
#include "widgets/widgetscaling.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString moreFolder = QStringLiteral(":/icons/icons/modernMenu/EditMenu/moreMenu/");

// One line of the table the constructor builds rows from. QT_TRANSLATE_NOOP only marks the caption
// for the translation tools, so the row is given the source text. ME_INVALID as id means there is
// no command to emit: the title and "Order".
struct Row
{
    const char *caption;
    const char *icon;
    EditMenu::MenuEntry id;
    EditMenuEntry *EditMenu::*member;
};

// In list order. An icon starting with ':' is a full resource path.
const Row rows[] = {
    {QT_TRANSLATE_NOOP("EditMenu", "Edit Menu"), "", EditMenu::ME_INVALID, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Order"), "Order.png", EditMenu::ME_INVALID, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Edit Hyperlink"), "EditHyperlink.png", EditMenu::ME_EDITHYPERLINK,
     nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Lock"), "Lock.png", EditMenu::ME_LOCK, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Replay"), "Replay.png", EditMenu::ME_REPLAY, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Cut"), "Cut.png", EditMenu::ME_CUT, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Clone"), "Clone.png", EditMenu::ME_CLONEITEM, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Flip"), "Flip.png", EditMenu::ME_REVERSAL, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Mirrored"), "Mirrored.png", EditMenu::ME_MIRRORED, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Export"), "Export.png", EditMenu::ME_EXPORTIMAGE, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Set As Background"), "SetAsBackground.png", EditMenu::ME_SETASBACKGROUND,
     nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Animation"), "Animation.png", EditMenu::ME_SMART_ANIMATION, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Copy"), "Copy.png", EditMenu::ME_COPY, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Infinite Clone"), "InfinityClone.png", EditMenu::ME_INFINITECLONE,
     nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Copy To Document"), "CopyToDocument.png", EditMenu::ME_COPY_TO_DOCUMENT,
     nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Group"), "Group.png", EditMenu::ME_GROUP, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Ungroup"), "Ungroup.png", EditMenu::ME_UNGROUP, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Add To Resource Bank"), "AddToResourceBank.png",
     EditMenu::ME_ADDTORESOURCES, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Centre"), "Centre.png", EditMenu::ME_CENTER, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Radius"), "Radius.png", EditMenu::ME_RADIUS, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Read Alound"), "ReadAloud.png", EditMenu::ME_READALOUD, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Inscribed Circle"), "InscribeCircle.png", EditMenu::ME_INSCRIBED,
     nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Send Item To Back"), "SendToBack.png", EditMenu::ME_ITEM_TO_BACK,
     nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Send Item To Bottom"), "SendToBottom.png", EditMenu::ME_ITEM_TO_BOTTOM,
     nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Bring Item To Front"), "BringToFront.png", EditMenu::ME_ITEM_TO_FRONT,
     nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Bring Item To Top"), "BringToTop.png", EditMenu::ME_ITEM_TO_TOP, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Recognize handwriting"), "RecogniseHandwriting.png",
     EditMenu::ME_HANDWRITING, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Show Property Editor"), ":/icons/icons/classicMenu/property.png",
     EditMenu::ME_SHOWPROPERTYBROWSER, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Image OCR"), ":/icons/icons/imageOcr/menuIcon.png",
     EditMenu::ME_IMAGE_OCR, nullptr},
    {QT_TRANSLATE_NOOP("EditMenu", "Image Slice"), "ImageSlice.png", EditMenu::ME_IMAGE_SLICE, nullptr},
};

// A range test on the enum's numbers: whatever lies between these two values counts as an order
// command, so the order ids have to stay together with these two at the ends.
bool isOrderId(EditMenu::MenuEntry id)
{
    return id >= EditMenu::ME_ITEM_TO_FRONT && id <= EditMenu::ME_ITEM_TO_BOTTOM;
}

// Runs during static initialization and makes the enum known to Qt's type system under this name,
// which a queued connection carrying it needs.
const int editmenuRegistration = qRegisterMetaType<EditMenu::MenuEntry>("EditMenu::MenuEntry");

} // namespace

EditMenu::EditMenu(QWidget *parent) : QWidget(parent)
{
    Q_UNUSED(editmenuRegistration)
    // A window of its own that never takes the focus: the selection it acts on stays selected.
    setWindowFlags(windowFlags() | Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    buildForm();
    // The rows kept in members, in list order after the title row.
    EditMenuEntry *EditMenu::*const members[] = {&EditMenu::m_order,
                                                 &EditMenu::m_editHyperlink,
                                                 &EditMenu::m_lock,
                                                 &EditMenu::m_replay,
                                                 &EditMenu::m_cut,
                                                 &EditMenu::m_clone,
                                                 &EditMenu::m_flip,
                                                 &EditMenu::m_mirrored,
                                                 &EditMenu::m_export,
                                                 &EditMenu::m_setAsBackground,
                                                 &EditMenu::m_animation,
                                                 &EditMenu::m_copy,
                                                 &EditMenu::m_infiniteClone,
                                                 &EditMenu::m_copyToDocument,
                                                 &EditMenu::m_group,
                                                 &EditMenu::m_ungroup,
                                                 &EditMenu::m_addToResources,
                                                 &EditMenu::m_centre,
                                                 &EditMenu::m_radius,
                                                 &EditMenu::m_readAloud,
                                                 &EditMenu::m_inscribed,
                                                 &EditMenu::m_toBack,
                                                 &EditMenu::m_toBottom,
                                                 &EditMenu::m_toFront,
                                                 &EditMenu::m_toTop,
                                                 &EditMenu::m_handwriting,
                                                 &EditMenu::m_propertyEditor,
                                                 &EditMenu::m_imageOcr,
                                                 &EditMenu::m_imageSlice};
    // The index ties the table to the members list: row 0 is the title and has no member, row 5
    // ("Cut") goes to members[4], which is m_cut. A row added or moved in one list needs the same
    // change in the other, or members point to wrong rows and a longer table reads past the end.
    int index = 0;
    for (const Row &row : rows) {
        const QString icon = QString::fromLatin1(row.icon);
        // A bare name such as "Lock.png" gets moreFolder in front; an empty icon stays empty.
        const QString path = icon.isEmpty() || icon.startsWith(QLatin1Char(':')) ? icon : moreFolder + icon;
        EditMenuEntry *added = addEntry(path, QString::fromLatin1(row.caption), row.id);
        if (index > 0)
            this->*members[index - 1] = added;
        ++index;
    }
    connect(m_buttonDelete, &CustomWidget::clicked, this, &EditMenu::deleteItemRequest);
    connect(m_buttonMore, &CustomWidget::clicked, this, &EditMenu::backToSelectionMenu);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &EditMenu::updateScale);
    alignHeader();
    adjustSize();
}

void EditMenu::buildForm()
{
    setObjectName(QStringLiteral("EditMenu"));
    setWindowTitle(QCoreApplication::translate("EditMenu", "Form"));
    resize(200, 317);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(5);
    m_verticalLayout->setContentsMargins(1, 0, 1, 1);
    m_headerLayout = new QHBoxLayout();
    m_headerLayout->setObjectName(QStringLiteral("headerLayout"));
    m_buttonMore = new CustomWidget(this);
    m_buttonMore->setObjectName(QStringLiteral("buttonMore"));
    m_buttonDelete = new CustomWidget(this);
    m_buttonDelete->setObjectName(QStringLiteral("buttonDelete"));
    for (CustomWidget *button : {m_buttonMore, m_buttonDelete}) {
        button->setMinimumSize(46, 46);
        button->setMaximumSize(46, 46);
        m_headerLayout->addWidget(button);
    }
    m_verticalLayout->addLayout(m_headerLayout);
    m_mainWidget = new CustomWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    // A new QSizePolicy has its height-for-width flag off, so the widget's own setting is carried
    // over before the policy is replaced.
    policy.setHeightForWidth(m_mainWidget->sizePolicy().hasHeightForWidth());
    m_mainWidget->setSizePolicy(policy);
    m_mainWidget->setBackgroundColor(QColor(254, 254, 254, 180));
    m_mainWidget->setBorder(true, QColor(76, 81, 90, 200), 1);
    m_verticalLayout->addWidget(m_mainWidget);
    m_mainWidgetLayout = new QVBoxLayout(m_mainWidget);
    m_mainWidgetLayout->setObjectName(QStringLiteral("mainWidgetlayout"));
    m_mainWidgetLayout->setSpacing(0);
    m_mainWidgetLayout->setContentsMargins(1, 1, 1, 1);
    m_buttonDelete->setBackgroundImagePaths(moreFolder + QStringLiteral("Delete.png"),
                                            moreFolder + QStringLiteral("OnPressBackground.png"));
    m_buttonMore->setBackgroundImagePaths(moreFolder + QStringLiteral("AdditionalOptions.png"),
                                          moreFolder + QStringLiteral("OnPressBackground.png"));
}

// Rows are made as direct children of m_mainWidget, which is what entries() searches for, and the
// layout stacks them in the order of the calls.
EditMenuEntry *EditMenu::addEntry(const QString &iconPath, const QString &caption, MenuEntry id)
{
    auto *row = new EditMenuEntry(m_mainWidget);
    row->setEntry(iconPath, caption, id);
    connect(row, &EditMenuEntry::entryClicked, this, &EditMenu::itemClicked);
    m_mainWidgetLayout->addWidget(row);
    return row;
}

// Keeps the two header buttons at the left by giving the rest of the row width to the right
// margin. With a row 200 wide, buttons of 46 each and a spacing of 6 the margin is 200 - 98 = 102;
// a narrower row than the buttons gives 0.
void EditMenu::alignHeader()
{
    int rowWidth = 0;
    // Until a row has been given a size, width() returns just a default that says nothing about
    // the list, so the minimum width stands in.
    if (QLayoutItem *first = m_mainWidgetLayout->itemAt(0)) {
        if (QWidget *row = first->widget())
            rowWidth =
                row->width() > 0 && row->testAttribute(Qt::WA_Resized) ? row->width() : row->minimumWidth();
    }
    const int header = m_buttonMore->width() + m_buttonDelete->width() + m_headerLayout->spacing();
    m_headerLayout->setContentsMargins(0, 0, qMax(0, rowWidth - header), 0);
}

// The list's rows keep their height where it fits; on a low screen they are made lower, down to
// a size still easy to touch, so that the list ends above the menu bar instead of over it.
void EditMenu::fitInto(int room)
{
    const QList<EditMenuEntry *> rows = entries();
    int shown = 0;
    for (EditMenuEntry *row : rows) {
        row->setRowHeight(0);
        // isHidden() tells whether the row itself was hidden. isVisible() would be false for all
        // rows while the menu is not on screen, and the count would be 0.
        shown += row->isHidden() ? 0 : 1;
    }
    m_mainWidget->adjustSize();
    adjustSize();
    // Having no shown row must also end here, as shown is the divisor below.
    if (shown == 0 || height() <= room)
        return;
    const QMargins margins = m_mainWidgetLayout->contentsMargins();
    // The height that rows can't use: header, spacing and the margins around and inside the list.
    // A window of 600 with a list of 550 and list margins of 1 + 1 gives 52.
    const int besideRows = height() - m_mainWidget->height() + margins.top() + margins.bottom();
    const int lowest = int(26 * Settings::instance()->uiScale());
    // With 52 beside 12 rows, a room of 412 gives (412 - 52) / 12 = 30 a row. A room of 340 would
    // give 24, but at scale 1.0 the floor is 26, and the menu then stays taller than the room.
    const int rowHeight = qMax(lowest, (room - besideRows) / shown);
    for (EditMenuEntry *row : rows)
        row->setRowHeight(rowHeight);
    m_mainWidget->adjustSize();
    adjustSize();
}

// Returns the first row with exactly this caption, or null if there is none.
EditMenuEntry *EditMenu::entry(const QString &caption) const
{
    for (EditMenuEntry *row : entries()) {
        if (row->caption() == caption)
            return row;
    }
    return nullptr;
}

QList<EditMenuEntry *> EditMenu::entries() const
{
    // Hidden rows are included, so a caller that wants the shown ones has to test for that.
    return m_mainWidget->findChildren<EditMenuEntry *>(QString(), Qt::FindDirectChildrenOnly);
}

void EditMenu::setShown(EditMenuEntry *row, bool shown)
{
    if (row)
        row->setVisible(shown);
}

// Entering passes an empty list, which updateEntries() does not store; m_lastTypes survives, and
// leaving order mode rebuilds the normal rows from it.
void EditMenu::setOrderMode(bool on)
{
    m_orderMode = on;
    updateEntries(on ? QList<int>() : m_lastTypes);
}

// The order of the passes matters: start state, then order mode, then the rules of each type,
// which override what came before. The rows are set anew on each call, so nothing is left over
// from an earlier selection.
void EditMenu::updateEntries(const QList<int> &types)
{
    if (!types.isEmpty() && types != m_lastTypes)
        m_lastTypes = types;
    const int n = types.size();
    applyStartState(n, n == 1 ? types.first() : ToolSelection::T_NONE);
    const QList<EditMenuEntry *> normalRows = {
        m_animation,     m_cut,    m_clone,   m_copyToDocument, m_copy,      m_infiniteClone,
        m_order,         m_group,  m_ungroup, m_mirrored,       m_flip,      m_lock,
        m_editHyperlink, m_replay, m_centre,  m_radius,         m_inscribed, m_export};
    const QList<EditMenuEntry *> orderRows = {m_toBack, m_toBottom, m_toFront, m_toTop};
    // The rows missing from normalRows need no hiding for the empty list that setOrderMode() and
    // itemClicked() pass: with n at 0 the start state has already hidden them.
    if (m_orderMode) {
        for (EditMenuEntry *row : normalRows)
            setShown(row, false);
    }
    for (EditMenuEntry *row : orderRows)
        setShown(row, m_orderMode);
    adjustSize();
    for (int type : types) {
        qDebug() << "--- item type:" << ToolSelection::toolGroup(type) << type;
        applyTypeRules(type, n);
    }
    m_mainWidget->adjustSize();
    adjustSize();
}

// Sets all rows except the title and the four order rows. The type is T_NONE unless exactly one
// item is selected.
void EditMenu::applyStartState(int n, int type)
{
    Settings *settings = Settings::instance();
    const bool desktop = settings->isDesktopMode();
    setShown(m_propertyEditor, n == 1);
    for (EditMenuEntry *row : {m_animation, m_cut, m_clone, m_copy, m_infiniteClone, m_order})
        setShown(row, true);
    setShown(m_copyToDocument, desktop && !settings->isPaintingBlocked());
    setShown(m_group, n > 1);
    setShown(m_ungroup, n == 1 && type == ToolSelection::T_GROUP);
    for (EditMenuEntry *row : {m_mirrored, m_flip, m_lock})
        setShown(row, true);
    setShown(m_addToResources, false);
    setShown(m_editHyperlink, n == 1);
    for (EditMenuEntry *row : {m_replay, m_centre, m_radius, m_inscribed})
        setShown(row, true);
    setShown(m_export, n == 1);
    setShown(m_imageOcr, false);
    setShown(m_imageSlice, false);
    setShown(m_setAsBackground, !desktop && n == 1 && type == ToolSelection::T_IMAGE);
    setShown(m_readAloud, n == 1 && type == ToolSelection::T_TEXT && SpeechHook::isAvailable());
    // Starts hidden; applyTypeRules() shows it as soon as one of the items is of the pen group or
    // is itself a group.
    setShown(m_handwriting, false);
}

// Called once per selected item, and the effects add up: a row hidden for one item is gone for the
// whole selection. The rows that rules show and those they hide don't overlap, so the order of the
// types makes no difference. n is the size of the whole selection.
void EditMenu::applyTypeRules(int type, int n)
{
    const int group = ToolSelection::toolGroup(type);
    const auto hideMarks = [this] {
        for (EditMenuEntry *row : {m_centre, m_radius, m_inscribed})
            setShown(row, false);
    };
    const auto scratchCardRule = [this, &hideMarks] {
        hideMarks();
        for (EditMenuEntry *row :
             {m_lock, m_editHyperlink, m_replay, m_animation, m_copyToDocument, m_export})
            setShown(row, false);
    };
    if (group == ToolSelection::T_PEN) {
        setShown(m_handwriting, true);
        hideMarks();
    } else if (group == ToolSelection::T_LINE || group == ToolSelection::T_MULTIMEDIA ||
               type == ToolSelection::T_VIDEO_GIF) {
        hideMarks();
        if (n == 1 && type == ToolSelection::T_VIDEO_GIF)
            setShown(m_imageSlice, true);
    }
    // A second, independent chain: the first looks mainly at the type's group, this one mainly at
    // the type itself, and both run for each item.
    if (type == ToolSelection::T_GROUP) {
        setShown(m_handwriting, true);
        hideMarks();
    } else if (type == ToolSelection::T_TEXT || type == ToolSelection::T_SHAPE_2DCOORDSYSTEM ||
               type == ToolSelection::T_SHAPE_3DCOORDSYSTEM || type == ToolSelection::T_CHART ||
               type == ToolSelection::T_TABLE) {
        hideMarks();
    } else if (type == ToolSelection::T_IMAGE) {
        hideMarks();
        if (n == 1) {
            setShown(m_imageOcr, true);
            setShown(m_imageSlice, true);
        }
    } else if (type == ToolSelection::T_WEBVIEW) {
        setShown(m_cut, false);
        setShown(m_mirrored, false);
        scratchCardRule();
    } else if (type == ToolSelection::T_SCRATCHCARD) {
        scratchCardRule();
    } else if ((group == ToolSelection::T_SHAPE || group == ToolSelection::T_COMPLEX_SHAPE) &&
               type != ToolSelection::T_SVG) {
        // A picture drawn from SVG is not a shape of ours: it keeps the rows, as an unknown kind.
        if (type != ToolSelection::T_SHAPE_CIRCLE) {
            setShown(m_centre, false);
            setShown(m_radius, false);
        }
        // In this branch a circle keeps Centre and Radius but loses Inscribed Circle, and a
        // triangle the reverse. Selected together, they leave none of the three.
        if (type != ToolSelection::T_SHAPE_TRIANGLE && type != ToolSelection::T_SHAPE_RIGHT_TRIANGLE)
            setShown(m_inscribed, false);
    }
}

void EditMenu::itemClicked(EditMenu::MenuEntry id)
{
    if (id != ME_INVALID) {
        // Order commands don't ask to go back, so the order rows can be pressed several times in a
        // row. For other commands that request goes out ahead of the id.
        if (!isOrderId(id))
            emit backToSelectionMenu();
        emit clickedMenu(id);
        return;
    }
    // The title row has ME_INVALID too, so the sender tells "Order" from it, and a click on the
    // title does nothing. This works only when the call comes through the row's signal.
    if (sender() == m_order) {
        m_orderMode = true;
        updateEntries({});
    }
}

void EditMenu::updateScale()
{
    Settings *settings = Settings::instance();
    const double f = settings->scaleRatio();
    const double s = settings->uiScale();
    scaleWidgetTree(m_buttonDelete, f);
    scaleWidgetTree(m_buttonMore, f);
    scaleWidgetTree(m_mainWidget, f);
    // Worked out from the base of 200, so 300 at a scale of 1.5, and not from the current width;
    // rounding can't build up over several changes.
    m_mainWidget->setMinMaxWidth(int(200 * s));
    for (EditMenuEntry *row : findChildren<EditMenuEntry *>())
        row->applyScale();
    // Comes after the scaling, since the margin depends on the new widths of the buttons and the
    // first row.
    alignHeader();
    adjustSize();
}
