/*
 * Builds collapsible groups of tiles, one of fixed colours and the others from picture folders,
 * and turns a tile click into a PageBackground handed to ToolSelection. The constructor appends
 * each group to m_groups and fills it through a pointer into that vector. A tile carries its own
 * data, a background colour or a picturePath property, so the click slots need nothing but
 * sender(). The picture slots differ only in two choices, tiled or stretched and shown picture or
 * full-size one, and meet in applyImage().
 */
#include "settingsui/sessionthemes.h"

#include "app/settings/settings.h"
#include "document/pagebackground.h"
#include "document/picturebounds.h"
#include "document/toolselection.h"
#include "settingsui/customsessionsubmenubutton.h"
#include "settingsui/sessionpage.h"
#include "widgets/widgetscaling.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {

// Ends with a slash, so folder names are appended directly.
const QString kFolder = QStringLiteral(":/bg/icons/SessionTools/Backgrounds/");
constexpr int kThemeColumns = 4;

// One tile per entry, in this order: 36 colours fill nine rows of four.
const QRgb kSolidColours[] = {
    qRgb(255, 255, 255), qRgb(0, 0, 0),       qRgb(255, 0, 0),     qRgb(0, 255, 0),     qRgb(0, 0, 255),
    qRgb(204, 0, 204),   qRgb(51, 153, 102),  qRgb(0, 255, 255),   qRgb(255, 255, 179), qRgb(255, 255, 0),
    qRgb(179, 179, 0),   qRgb(51, 51, 0),     qRgb(255, 204, 204), qRgb(255, 77, 77),   qRgb(204, 0, 0),
    qRgb(77, 0, 0),      qRgb(242, 242, 242), qRgb(216, 216, 216), qRgb(110, 110, 110), qRgb(66, 66, 66),
    qRgb(224, 224, 209), qRgb(153, 153, 102), qRgb(107, 107, 71),  qRgb(46, 46, 31),    qRgb(230, 238, 255),
    qRgb(51, 119, 255),  qRgb(0, 51, 153),    qRgb(0, 17, 51),     qRgb(204, 255, 204), qRgb(102, 255, 102),
    qRgb(0, 204, 0),     qRgb(0, 51, 0),      qRgb(255, 204, 128), qRgb(255, 173, 34),  qRgb(255, 153, 0),
    qRgb(102, 61, 0),
};

} // namespace

SessionThemes::SessionThemes(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("backgrounds"));
    setWindowTitle(QStringLiteral("Form"));
    CustomWidget *content = SessionPage::scrolledContent(this);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // The solid group and up to five picture groups. The pointer to the solid group is used again
    // after the others are appended; without the reserved space an append could move the vector's
    // contents and leave it dangling. Adding a group means raising this number.
    m_groups.reserve(6);

    // Groups appear in page order; a group whose pictures are not shipped is left out.
    Group *solid = addGroup(contentLayout, QStringLiteral("solid"), QStringLiteral("widgetSolid"),
                            QT_TR_NOOP("Solid Colour"));
    buildSolid(solid);
    // The slot is kept as a SLOT() string, so that one loop can connect tiles of different groups
    // to different slots.
    struct ImageGroup
    {
        const char *name;
        const char *objectName;
        const char *title;
        const char *folder;
        const char *slot;
    } const imageGroups[] = {
        {"grid", "widgetGrid", QT_TR_NOOP("Grid"), "Box", SLOT(gridItemClicked())},
        {"spot", "widgetSpotShadow", QT_TR_NOOP("Spot Shadow"), "Spot", SLOT(spotShadowItemClicked())},
        {"lined", "widgetLine", QT_TR_NOOP("Lined"), "Teaching/miniature", SLOT(linedItemClicked())},
        {"patterned", "widgetPatterned", QT_TR_NOOP("Patterned"), "Grain", SLOT(patternedItemClicked())},
        {"meetings", "widgetMeetings", QT_TR_NOOP("Meetings"), "Meetings/miniature",
         SLOT(meetingItemClicked())},
    };
    for (const ImageGroup &entry : imageGroups) {
        const QString folder = kFolder + QLatin1String(entry.folder);
        // A missing folder gives an empty list too. The group then has no entry at all, and
        // groupIndex() returns -1 for its name.
        if (QDir(folder).entryList(QDir::Files).isEmpty())
            continue;
        Group *group =
            addGroup(contentLayout, QLatin1String(entry.name), QLatin1String(entry.objectName), entry.title);
        buildImages(group, folder, entry.slot);
        // Picture groups start closed, their line hidden along with the tiles.
        group->tiles->hide();
        group->line->hide();
    }
    // The lined pictures that are repeated over the page; the other lined ones are stretched.
    // These are full-size paths without the miniature folder, the form linedItemClicked() compares
    // with.
    for (const QString &name :
         {QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("11"),
          QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")})
        m_tiledLined.append(kFolder + QStringLiteral("Teaching/") + name + QStringLiteral(".png"));
    // The last group has no line under it.
    m_groups.last().line->hide();
    // Which group comes last depends on the folders found; with none it is the solid group. Null
    // keeps submenuButtonClicked() from showing the line again.
    m_groups.last().line = nullptr;
    contentLayout->addStretch(1);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &SessionThemes::updateScale);
    // The solid tiles were never hidden, so only the header still has to show the open state.
    solid->header->setOpen(true);
}

// Returns the address of the copy inside m_groups, good only while the vector does not reallocate.
// The title comes in as source text and is translated here.
SessionThemes::Group *SessionThemes::addGroup(QVBoxLayout *content, const QString &name,
                                              const QString &objectName, const char *title)
{
    QWidget *parent = content->parentWidget();
    Group group;
    group.name = name;
    group.header = new CustomSessionSubmenuButton(parent);
    group.header->setTitle(tr(title));
    group.tiles = new QWidget(parent);
    group.tiles->setObjectName(objectName);
    group.grid = new QGridLayout(group.tiles);
    group.grid->setSpacing(10);
    group.grid->setContentsMargins(10, 10, 10, 10);
    group.grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    group.line = SessionPage::separator(parent, QString());
    content->addWidget(group.header);
    content->addWidget(group.tiles);
    content->addWidget(group.line);
    connect(group.header, &CustomWidget::toggled, this, &SessionThemes::submenuButtonClicked);
    m_groups.append(group);
    return &m_groups.last();
}

// The slot must be a SLOT() string, since the connection is made by name.
CustomWidget *SessionThemes::addTile(Group *group, const char *slot)
{
    const int side = int(80 * Settings::instance()->uiScale());
    auto *tile = new CustomWidget(group->tiles);
    tile->setFocusPolicy(Qt::NoFocus);
    tile->setFixedSize(side, side);
    // The count before adding gives the place: with five tiles present the next goes to row 1,
    // column 1.
    const int index = group->grid->count();
    group->grid->addWidget(tile, index / kThemeColumns, index % kThemeColumns);
    connect(tile, SIGNAL(clicked()), this, slot);
    return tile;
}

void SessionThemes::buildSolid(Group *group)
{
    // The tile's background colour is both what the user sees and what solidItemClicked() reads
    // back.
    for (QRgb colour : kSolidColours)
        addTile(group, SLOT(solidItemClicked()))->setBackgroundColor(QColor(colour));
}

// Makes tiles only for files directly in the folder, in QDir's default name order. Returns false
// if there were none.
bool SessionThemes::buildImages(Group *group, const QString &folder, const char *slot)
{
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString &file : files) {
        const QString path = folder + QLatin1Char('/') + file;
        CustomWidget *tile = addTile(group, slot);
        tile->setIconPaths(path);
        // Read back by the click slots; a tile without it would give an empty path.
        tile->setProperty("picturePath", path);
    }
    return !files.isEmpty();
}

QList<CustomSessionSubmenuButton *> SessionThemes::headers() const
{
    QList<CustomSessionSubmenuButton *> list;
    for (const Group &group : m_groups)
        list.append(group.header);
    return list;
}

// Matches the short name given to addGroup(), such as "grid", not the translated title; -1 when
// there is no such group.
int SessionThemes::groupIndex(const QString &group) const
{
    for (int i = 0; i < m_groups.size(); ++i) {
        if (m_groups.at(i).name == group)
            return i;
    }
    return -1;
}

QWidget *SessionThemes::tiles(const QString &group) const
{
    const int index = groupIndex(group);
    return index < 0 ? nullptr : m_groups.at(index).tiles;
}

// Null means either an unknown group or the last one, which has no line.
QFrame *SessionThemes::lineUnder(const QString &group) const
{
    const int index = groupIndex(group);
    return index < 0 ? nullptr : m_groups.at(index).line;
}

void SessionThemes::solidItemClicked()
{
    auto *tile = qobject_cast<CustomWidget *>(sender());
    if (!tile)
        return;
    // Only the colour is set; the picture fields keep their defaults.
    PageBackground background;
    background.color = tile->backgroundColor();
    ToolSelection::instance()->setPageBackground(background);
}

void SessionThemes::gridItemClicked()
{
    applyImage(true, false);
}

void SessionThemes::spotShadowItemClicked()
{
    applyImage(true, false);
}

void SessionThemes::patternedItemClicked()
{
    applyImage(true, false);
}

// The full path is worked out here only to choose the placement: a thumbnail
// Teaching/miniature/8.png becomes Teaching/8.png, which is in the list and so is tiled. The call
// to applyImage() starts again from the tile's property and shortens the path itself.
void SessionThemes::linedItemClicked()
{
    auto *tile = qobject_cast<CustomWidget *>(sender());
    if (!tile)
        return;
    QString full = tile->property("picturePath").toString();
    full.remove(QStringLiteral("/miniature"), Qt::CaseSensitive);
    applyImage(m_tiledLined.contains(full), true);
}

void SessionThemes::meetingItemClicked()
{
    applyImage(false, true);
}

// The sender's picture (or the full-size picture its thumbnail stands for) as the page background.
void SessionThemes::applyImage(bool tiled, bool fullSize)
{
    // Still the clicked tile, because the slots call this directly while handling the signal.
    // Called outside a slot, it does nothing.
    auto *tile = qobject_cast<CustomWidget *>(sender());
    if (!tile)
        return;
    QString path = tile->property("picturePath").toString();
    // Dropping the folder from the path is the whole mapping, so a full-size picture must have the
    // same file name as its thumbnail and lie one folder above it.
    if (fullSize)
        path.remove(QStringLiteral("/miniature"), Qt::CaseSensitive);
    PageBackground background;
    background.pixmapPath = path;
    background.pixmap = PictureBounds::pixmapFromFile(path);
    background.placement = qint16(tiled ? BgType::TILED : BgType::STRETCHED);
    ToolSelection::instance()->setPageBackground(background);
}

// Opens or closes only the group whose header sent the signal; the others keep their state.
void SessionThemes::submenuButtonClicked()
{
    for (const Group &group : qAsConst(m_groups)) {
        if (group.header != sender())
            continue;
        const bool open = group.header->isChecked();
        group.tiles->setVisible(open);
        if (group.line)
            group.line->setVisible(open);
    }
}

void SessionThemes::updateScale()
{
    const double ratio = Settings::instance()->scaleRatio();
    // The const view avoids a detach of the vector, which would move the groups.
    for (const Group &group : qAsConst(m_groups)) {
        scaleWidgetTree(group.tiles, ratio);
        scaleWidgetTree(group.header, ratio);
    }
}
