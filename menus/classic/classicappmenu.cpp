/*
 * Builds the one context menu for the board's objects and refills it for each selection. The
 * actions are made once in the constructor and kept in m_actions by their untranslated names;
 * prepareForSelection empties the menu, fillFor lists the entries that suit the selection, and
 * takeOutFor removes what an object does not support. A chosen entry leaves as one of the menu's
 * own signals, found through m_signals, while the hosted pen and fill widgets report through slots
 * here. The names are keys as well as texts and must be spelt alike wherever they occur.
 */
#include "menus/classic/classicappmenu.h"

#include "app/settings/settings.h"
#include "document/bobject.h"
#include "document/toolselection.h"
#include "menus/classic/classicwidgetmenu.h"
#include "widgets/colorpaletewidget.h"
#include "widgets/fillpaletewidget.h"
#include "widgets/penwidthwidget.h"

#include <QWidgetAction>

namespace {

ClassicAppMenu *singleton = nullptr;

// A static inside the function is built on first use, so the test can be stored whatever the order
// in which other static objects are set up. It is empty until setSpeechAvailability is called.
std::function<bool()> &speechAvailability()
{
    static std::function<bool()> available;
    return available;
}

const char *const kSel = ":/selectionMenu/icons/selectionMenu/";

// One row of a menu table. The name serves as the translation source, the key in m_actions and the
// action's name property; the signal is kept as SIGNAL text so that a loop can connect the rows.
struct Entry
{
    const char *name;
    const char *icon; // a file of the selection-menu folder, a whole resource path, or none
    const char *signal;
};

const Entry kEntries[] = {
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Cut"), ":/icons/icons/cut.png", SIGNAL(cut())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Copy"), ":/icons/icons/copy.png", SIGNAL(copy())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Paste"), ":/icons/icons/past.png", SIGNAL(paste())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Delete"), "://icons/icons/delete.png", SIGNAL(itemDelete())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Vote settings"), nullptr, SIGNAL(showVoteSettings())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Clone"), "copydirect.png", SIGNAL(cloneItem())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Copy To Document"), "copyToDocument.png", SIGNAL(copyToDocument())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Select All"), "", SIGNAL(selectAll())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Show Property Editor"), ":/icons/icons/classicMenu/property.png",
     SIGNAL(showPropertyBrowser())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Replay"), "replay.png", SIGNAL(replay())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Lock"), "lock.png", SIGNAL(lock())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Edit hyperlink"), "edditHyperLink.png", SIGNAL(editHyperLink())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Edit"), nullptr, SIGNAL(editObject())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Center"), "center.png", SIGNAL(center())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Radius"), "radius.png", SIGNAL(radius())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Inscribed Circle"), "inscribedCircle.png", SIGNAL(inscribed())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Export"), "export.png", SIGNAL(itemExport())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Set As Background"), "setBackground.png",
     SIGNAL(setAsBackground())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Flip"), "reversal.png", SIGNAL(reversal())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Mirrored"), "mirrored.png", SIGNAL(mirrored())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Read Aloud"), "inscribedCircle.png", SIGNAL(readAloud())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Animation"), "transitions.png", SIGNAL(smartAnimation())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Recognize handwriting"), ":/icons/icons/handwriting.png",
     SIGNAL(recognizeHandwriting())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Image Ocr"), ":/icons/icons/imageOcr/menuIcon.png",
     SIGNAL(imageOcr())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Image Slice"),
     ":/icons/icons/modernMenu/EditMenu/moreMenu/ImageSlice.png", SIGNAL(imageSlice())},
};

const Entry kGroupEntries[] = {
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Group"), "group.png", SIGNAL(group())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Ungroup"), "ungroup.png", SIGNAL(ungroup())},
};

const Entry kOrderEntries[] = {
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Bring Item To Front"), "item_toFront.png", SIGNAL(itemToFront())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Bring Item To Top"), "item_toTop.png", SIGNAL(itemToTop())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Send Item To Bottom"), "item_toBottom.png", SIGNAL(itemToBottom())},
    {QT_TRANSLATE_NOOP("ClassicAppMenu", "Send Item To Back"), "item_toBack.png", SIGNAL(itemToBack())},
};

// The board has no alignment of objects: these entries are offered and do nothing.
const char *const kAlignEntries[] = {
    QT_TRANSLATE_NOOP("ClassicAppMenu", "Top"),
    QT_TRANSLATE_NOOP("ClassicAppMenu", "Vertical Center"),
    QT_TRANSLATE_NOOP("ClassicAppMenu", "Bottom"),
    QT_TRANSLATE_NOOP("ClassicAppMenu", "Left"),
    QT_TRANSLATE_NOOP("ClassicAppMenu", "Horizontal Center"),
    QT_TRANSLATE_NOOP("ClassicAppMenu", "Right"),
};

// A path that starts with a colon is used as it stands; other names are looked up in the
// selection-menu folder, so lock.png becomes :/selectionMenu/icons/selectionMenu/lock.png. A null
// or empty name gives an empty icon.
QIcon entryIcon(const char *icon)
{
    if (!icon || !*icon)
        return QIcon();
    const QString path = QString::fromLatin1(icon);
    return QIcon(path.startsWith(QLatin1Char(':')) ? path : QString::fromLatin1(kSel) + path);
}

// A function is registered instead of a menu, because a widget cannot be made before the
// QApplication exists and this line runs during static initialisation.
const BoardMenuHooks::Registration classicappmenuRegistration([]() -> ObjectContextMenu * {
    return ClassicAppMenu::instance(nullptr);
});

} // namespace

ClassicAppMenu *ClassicAppMenu::instance(QWidget *parent)
{
    if (!singleton)
        singleton = new ClassicAppMenu(parent);
    return singleton;
}

// The test is asked again at each filling for a single object, so its answer may change while the
// program runs. An empty function turns Read Aloud off.
void ClassicAppMenu::setSpeechAvailability(const std::function<bool()> &available)
{
    speechAvailability() = available;
}

ClassicAppMenu::ClassicAppMenu(QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("ClassicAppMenu"));
    Settings *settings = Settings::instance();
    m_scale = settings->uiScale();
    QFont scaledFont = font();
    // The size is cut to a whole number, 9 points at a scale of 1.5 giving 13. A font set in
    // pixels reports -1 as its point size, and the lower bound of 1 keeps setPointSize from
    // getting a value it rejects.
    scaledFont.setPointSize(qMax(1, int(scaledFont.pointSize() * m_scale)));
    setFont(scaledFont);
    m_pasteAvailable = false;

    // The submenus, entries, separators and widget menus must all exist before the lists below are
    // put together, since add silently passes over a name it cannot find.
    buildSubmenus();
    for (const Entry &entry : kEntries)
        addEntry(QString::fromLatin1(entry.name), QString::fromLatin1(entry.icon ? entry.icon : ""),
                 entry.signal, this);
    m_actions.value(QStringLiteral("Select All"))->setIcon(QIcon());
    for (int i = 0; i < 5; ++i) {
        auto *line = new QAction(this);
        line->setSeparator(true);
        m_separators.append(line);
    }
    buildWidgetMenus();

    // The first showing's entries; every preparation fills the menu anew.
    QList<QAction *> shown;
    for (const char *name : {"Cut", "Copy", "Paste", "Delete", "Vote settings", "Clone"})
        add(shown, name);
    if (settings->isDesktopMode())
        add(shown, "Copy To Document");
    shown << separator(1);
    for (const char *name : {"Pen width", "Pen colour", "Fill colour"})
        add(shown, name);
    shown << separator(2);
    for (const char *name : {"Group", "Order", "Align"})
        add(shown, name);
    shown << separator(3);
    for (const char *name : {"Select All", "Show Property Editor"})
        add(shown, name);
    shown << separator(4);
    for (const char *name : {"Replay", "Lock", "Edit hyperlink", "Center", "Radius", "Inscribed Circle",
                             "Export", "Set As Background", "Flip", "Mirrored", "Read Aloud", "Animation",
                             "Recognize handwriting", "Image Ocr", "Image Slice"})
        add(shown, name);
    shown << separator(5);
    addActions(shown);

    m_actions.value(QStringLiteral("Cut"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    m_actions.value(QStringLiteral("Copy"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    m_actions.value(QStringLiteral("Paste"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    m_actions.value(QStringLiteral("Delete"))->setShortcut(QKeySequence(Qt::Key_Delete));
    m_actions.value(QStringLiteral("Select All"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    wireEntries();
}

// Submenu entries are placed in their submenu for good, whereas the menu's own entries are only
// stored here and listed later.
QAction *ClassicAppMenu::addEntry(const QString &name, const QString &icon, const char *signal, QMenu *owner)
{
    auto *action = new QAction(entryIcon(icon.isEmpty() ? nullptr : icon.toLatin1().constData()),
                               tr(name.toLatin1().constData()), owner);
    action->setProperty("name", name);
    // Submenu entries carry the submenu's name in their key. Without it the entry Group would
    // replace the submenu Group in m_actions; with it the two are Group/Group and Group.
    const QString key = owner == this ? name : owner->property("name").toString() + QLatin1Char('/') + name;
    m_actions.insert(key, action);
    if (signal)
        m_signals.insert(action, QByteArray(signal));
    if (owner != this)
        owner->addAction(action);
    return action;
}

void ClassicAppMenu::buildSubmenus()
{
    const auto submenu = [this](const char *title) {
        auto *menu = new QMenu(tr(title), this);
        menu->setFont(font());
        // addEntry reads this name to form its keys, so it has to be set before the first entry is
        // added.
        menu->setProperty("name", QString::fromLatin1(title));
        m_actions.insert(QString::fromLatin1(title), menu->menuAction());
        return menu;
    };
    m_group = submenu(QT_TRANSLATE_NOOP("ClassicAppMenu", "Group"));
    for (const Entry &entry : kGroupEntries)
        addEntry(QString::fromLatin1(entry.name), QString::fromLatin1(entry.icon), entry.signal, m_group);
    m_order = submenu(QT_TRANSLATE_NOOP("ClassicAppMenu", "Order"));
    for (const Entry &entry : kOrderEntries)
        addEntry(QString::fromLatin1(entry.name), QString::fromLatin1(entry.icon), entry.signal, m_order);
    m_align = submenu(QT_TRANSLATE_NOOP("ClassicAppMenu", "Align"));
    for (const char *name : kAlignEntries)
        addEntry(QString::fromLatin1(name), QString(), nullptr, m_align);
}

void ClassicAppMenu::buildWidgetMenus()
{
    const auto widgetMenu = [this](const char *title, QWidget *hosted) {
        auto *menu = new ClassicWidgetMenu(this);
        menu->setTitle(tr(title));
        menu->setFont(font());
        auto *action = new QWidgetAction(menu);
        // The action takes ownership of the widget, which is why the widgets below are made
        // without a parent.
        action->setDefaultWidget(hosted);
        menu->addAction(action);
        m_actions.insert(QString::fromLatin1(title), menu->menuAction());
        return menu;
    };
    m_penWidth = new PenWidthWidget;
    m_penWidth->setBackgroundColor(Qt::transparent);
    m_penWidthMenu = widgetMenu(QT_TRANSLATE_NOOP("ClassicAppMenu", "Pen width"), m_penWidth);
    connect(m_penWidth, &PenWidthWidget::widthChanged, this, &ClassicAppMenu::widgetWidthChanged);
    connect(m_penWidth, &PenWidthWidget::objectBorderChanged, this, &ClassicAppMenu::objectBorderChanged);

    m_penPalette = new ColorPaleteWidget;
    m_penColorMenu = widgetMenu(QT_TRANSLATE_NOOP("ClassicAppMenu", "Pen colour"), m_penPalette);
    connect(m_penPalette, &ColorPaleteWidget::colorChanged, this, &ClassicAppMenu::widgetPenColorChanged);

    m_fillPalette = new FillPaleteWidget;
    m_fillColorMenu = widgetMenu(QT_TRANSLATE_NOOP("ClassicAppMenu", "Fill colour"), m_fillPalette);
    connect(m_fillPalette, &ColorPaleteWidget::colorChanged, this, &ClassicAppMenu::widgetFillColorChanged);
    connect(m_fillPalette, QOverload<QColor>::of(&FillPaleteWidget::opacityChanged), this,
            &ClassicAppMenu::widgetFillOpacityChanged);
    connect(m_fillPalette, &FillPaleteWidget::objectFillChanged, this, &ClassicAppMenu::objectFillChanged);
}

// Connects each action's triggered signal straight to the menu signal named in its row. It runs in
// the constructor and after each filling; without UniqueConnection, one click after three fillings
// would emit cut() four times.
void ClassicAppMenu::wireEntries()
{
    for (auto it = m_signals.constBegin(); it != m_signals.constEnd(); ++it)
        connect(it.key(), SIGNAL(triggered()), this, it.value().constData(), Qt::UniqueConnection);
}

void ClassicAppMenu::add(QList<QAction *> &shown, const char *name) const
{
    if (QAction *action = m_actions.value(QString::fromLatin1(name)))
        shown.append(action);
}

// ---- preparation

void ClassicAppMenu::prepareForSelection(const BObjectList &objects)
{
    // actions() returns a copy of the list, so entries can be removed while looping. The actions
    // live on, because removeAction takes them out of the menu without deleting them.
    for (QAction *action : actions())
        removeAction(action);
    fillFor(objects);
    wireEntries();
}

// Works in two passes. The first lists entries by the number of objects, the mode and the first
// object's type; the second lets each object take out what it cannot use, so that what remains
// suits the whole selection. Entries appear in the order in which they are listed here.
void ClassicAppMenu::fillFor(const BObjectList &objects)
{
    const int n = objects.size();
    const bool desktop = Settings::instance()->isDesktopMode();
    QAction *paste = m_actions.value(QStringLiteral("Paste"));
    QList<QAction *> shown;
    if (n == 0) {
        if (m_pasteAvailable)
            shown << paste;
        shown << separator(1);
        add(shown, "Select All");
        // An earlier filling may have greyed Paste out. In this branch it is left off the list
        // when there is nothing to paste, so it need not be greyed as well.
        paste->setEnabled(true);
        addActions(shown);
        return;
    }
    paste->setEnabled(m_pasteAvailable);
    const BObject *first = objects.first();
    const int type = first->objectType();
    for (const char *name : {"Cut", "Copy", "Paste", "Delete", "Clone"})
        add(shown, name);
    if (n == 1)
        add(shown, "Show Property Editor");
    if (desktop)
        add(shown, "Copy To Document");
    shown << separator(1);
    add(shown, "Pen width");
    add(shown, "Pen colour");
    // With several objects only the first one's type is known here, so Fill colour is offered and
    // left to takeOutFor, which drops it if, say, one of them is a pen stroke.
    if (n > 1 || ToolSelection::toolGroup(type) == ToolSelection::T_SHAPE)
        add(shown, "Fill colour");
    shown << separator(2);
    // A single group gets this submenu too, as Ungroup is inside it.
    if (n > 1 || type == ToolSelection::T_GROUP)
        add(shown, "Group");
    add(shown, "Order");
    if (n > 1)
        add(shown, "Align");
    shown << separator(3);
    add(shown, "Select All");
    shown << separator(4);
    if (n == 1) {
        add(shown, "Edit hyperlink");
        // The function is tested before it is called, since calling an empty std::function throws.
        const bool speech = speechAvailability() && speechAvailability()();
        if (speech && type == ToolSelection::T_TEXT)
            add(shown, "Read Aloud");
    }
    for (const char *name : {"Replay", "Lock", "Edit", "Center", "Radius", "Inscribed Circle"})
        add(shown, name);
    if (n == 1)
        add(shown, "Export");
    if (!desktop)
        add(shown, "Set As Background");
    for (const char *name : {"Flip", "Mirrored", "Animation", "Recognize handwriting"})
        add(shown, name);
    if (n == 1 && type == ToolSelection::T_IMAGE)
        add(shown, "Image Ocr");
    if (n == 1 && (type == ToolSelection::T_IMAGE || type == ToolSelection::T_VIDEO_GIF))
        add(shown, "Image Slice");
    shown << separator(5);

    // The removals add up: with a text and an image selected, the text's branch would keep Edit,
    // but the image's takes it out for both.
    for (const BObject *object : objects)
        takeOutFor(object, shown);
    addActions(shown);
}

// Removes from the list what one object does not support. The first matching branch decides, and
// tests on type and on group are mixed, so moving a branch can change the result for a type that
// matches more than one. A type that matches none keeps the whole list.
void ClassicAppMenu::takeOutFor(const BObject *object, QList<QAction *> &shown) const
{
    const int type = object->objectType();
    const int group = ToolSelection::toolGroup(type);
    QStringList out;
    const QStringList drawings = {QStringLiteral("Center"), QStringLiteral("Radius"),
                                  QStringLiteral("Inscribed Circle")};
    const QString recognize = QStringLiteral("Recognize handwriting");
    const QString edit = QStringLiteral("Edit");
    const QString background = QStringLiteral("Set As Background");
    const QString fill = QStringLiteral("Fill colour");
    if (type == ToolSelection::T_VOTE) {
        // A vote offers only its removal and its settings.
        QAction *remove = m_actions.value(QStringLiteral("Delete"));
        // Delete is looked for before the list is cleared, so that it comes back only if it was
        // offered. A vote among other objects leaves just these two entries, since no branch below
        // takes either of them out.
        const bool hadDelete = shown.contains(remove);
        shown.clear();
        if (hadDelete)
            shown << remove;
        shown << m_actions.value(QStringLiteral("Vote settings"));
        return;
    }
    if (group == ToolSelection::T_PEN) {
        out << edit << drawings << background << fill;
    } else if (group == ToolSelection::T_LINE) {
        out << recognize << edit << drawings << background << fill;
    } else if (type == ToolSelection::T_GROUP) {
        out << edit << background << drawings;
    } else if (type == ToolSelection::T_TEXT) {
        out << recognize << background << drawings;
    } else if (group == ToolSelection::T_SHAPE) {
        out << recognize << edit << background;
        // A circle keeps Center and Radius but loses Inscribed Circle; the two triangles keep
        // Inscribed Circle and lose the others; any other shape in this branch loses all three.
        if (type != ToolSelection::T_SHAPE_CIRCLE)
            out << QStringLiteral("Center") << QStringLiteral("Radius");
        if (type != ToolSelection::T_SHAPE_TRIANGLE && type != ToolSelection::T_SHAPE_RIGHT_TRIANGLE)
            out << QStringLiteral("Inscribed Circle");
    } else if (group == ToolSelection::T_COMPLEX_SHAPE) {
        out << recognize << edit << background << drawings << fill;
    } else if (type == ToolSelection::T_SHAPE_2DCOORDSYSTEM || type == ToolSelection::T_SHAPE_3DCOORDSYSTEM) {
        out << recognize << edit << background << drawings;
    } else if (group == ToolSelection::T_MULTIMEDIA || type == ToolSelection::T_VIDEO_GIF) {
        out << recognize << edit << drawings << background << fill;
    } else if (type == ToolSelection::T_IMAGE) {
        // This is the one branch that leaves Set As Background in the list, which fillFor offers
        // outside desktop mode.
        out << edit << drawings << fill << recognize;
    } else if (type == ToolSelection::T_CHART) {
        out << recognize << background << drawings;
    } else if (type == ToolSelection::T_TABLE) {
        out << edit << recognize << background << drawings;
    } else if (type == ToolSelection::T_SCRATCHCARD) {
        out << recognize << edit << background << drawings << QStringLiteral("Animation")
            << QStringLiteral("Export") << QStringLiteral("Replay") << QStringLiteral("Lock")
            << QStringLiteral("Copy To Document");
    }
    for (const QString &name : qAsConst(out))
        shown.removeAll(m_actions.value(name));
}

// ---- the hosted widgets

void ClassicAppMenu::setPenWidth(int width)
{
    m_penWidthValue = width;
    m_penWidth->setWidth(width);
}

void ClassicAppMenu::setPenColor(const QColor &color)
{
    m_penColor = color;
    if (m_penColor.alpha() < 255)
        m_penColor.setAlpha(255);
    m_penPalette->setCurrentColor(m_penColor);
}

void ClassicAppMenu::setFillColor(const QColor &color)
{
    // The colour is stored as given, but the palette gets it in two parts: red at alpha 128 is
    // shown as opaque red with a transparency of 128. That second value is an alpha, so 255 means
    // opaque.
    m_fillColor = color;
    // The settings' no-fill colour is a marker, so the palette is given an invalid colour in place
    // of a real one.
    if (color == Settings::instance()->noFillColor()) {
        m_fillPalette->setCurrentColor(QColor());
        m_fillPalette->setTransparency(255);
        return;
    }
    QColor opaque = color;
    opaque.setAlpha(255);
    m_fillPalette->setCurrentColor(opaque);
    m_fillPalette->setTransparency(color.alpha());
}

// The flag is read at the next filling; a menu already filled does not change.
void ClassicAppMenu::pasteAvailable()
{
    m_pasteAvailable = true;
}

void ClassicAppMenu::pasteNotAvailable()
{
    m_pasteAvailable = false;
}

// Changes made in the hosted widget arrive here. They are stored and passed on but not written
// back to the widget they came from; setPenWidth is the way in from outside.
void ClassicAppMenu::widgetWidthChanged(int width)
{
    m_penWidthValue = width;
    emit widthChanged(width);
}

void ClassicAppMenu::widgetPenColorChanged(QColor color)
{
    m_penColor = color;
    emit penColorChanged(color);
}

void ClassicAppMenu::widgetFillColorChanged(QColor color)
{
    m_fillColor = color;
    emit fillColorChanged(color);
    emit objectFillChanged();
}

// Only the colour is passed on here; for a change of opacity objectFillChanged is left to the
// palette's own signal of that name, which buildWidgetMenus forwards.
void ClassicAppMenu::widgetFillOpacityChanged(QColor color)
{
    m_fillColor = color;
    emit fillColorChanged(color);
}
