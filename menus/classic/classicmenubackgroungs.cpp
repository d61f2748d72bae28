/*
 * Lays out and runs a background picker whose four tile areas share one place under the header,
 * one shown at a time. The constructor reads the scale, then builds the header, the areas and the
 * tiles. After that a category click goes through showArea, and a tile click goes through its slot
 * to applyTile, which hands a PageBackground to ToolSelection. Sizes depend on m_scale, so a new
 * scale needs updateScale to lay everything out again. The first four entries of m_buttons and the
 * list from areas() are matched by index and must keep the same order.
 */
#include "menus/classic/classicmenubackgroungs.h"

#include "app/settings/settings.h"
#include "document/pagebackground.h"
#include "document/toolselection.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const QString kFolder = QStringLiteral(":/bg/icons/SessionTools/Backgrounds/");
constexpr int kSmallCell = 60;
constexpr int kTeachingCell = 80;

// Files only, in QDir's default order (by name, ignoring case): "0.png", "1.png", "10.png", ...
QStringList filesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files);
}

} // namespace

ClassicMenuBackgroungs::ClassicMenuBackgroungs(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("ClassicMenuBackgroungs"));
    // Read before the header is filled, because addCategoryButton sizes each button through
    // scaled().
    m_scale = Settings::instance()->uiScale();
    m_header = new CustomWidget(this);
    auto *row = new QHBoxLayout(m_header);
    row->setSpacing(20);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(40, 20));
    CustomWidget *grid = addCategoryButton(QStringLiteral("Grid"), kFolder + QStringLiteral("Box/0.png"));
    CustomWidget *spotted =
        addCategoryButton(QStringLiteral("Spotted"), kFolder + QStringLiteral("Spot/0.png"));
    CustomWidget *line =
        addCategoryButton(QStringLiteral("Line"), kFolder + QStringLiteral("Teaching/miniature/0.png"));
    CustomWidget *pattern =
        addCategoryButton(QStringLiteral("Pattern"), kFolder + QStringLiteral("Grain/0.png"));
    CustomWidget *browse =
        addCategoryButton(QStringLiteral("Browse"), QStringLiteral(":/icons/icons/dir.png"));
    row->addItem(new QSpacerItem(40, 20));
    m_header->setGeometry(0, 0, scaled(250), scaled(65));

    m_box = newArea();
    m_spot = newArea();
    m_teaching = newArea();
    m_grain = newArea();
    m_spot->hide();
    m_teaching->hide();
    m_grain->hide();

    connect(grid, &CustomWidget::clicked, this, &ClassicMenuBackgroungs::showBoxItems);
    connect(spotted, &CustomWidget::clicked, this, &ClassicMenuBackgroungs::showSpotsItems);
    connect(line, &CustomWidget::clicked, this, &ClassicMenuBackgroungs::showTeachingItems);
    connect(pattern, &CustomWidget::clicked, this, &ClassicMenuBackgroungs::showGrainItems);
    connect(browse, &CustomWidget::clicked, this, &ClassicMenuBackgroungs::bgFromFileRequest);

    // The Box tiles come before resize, since fitArea gives m_box its height and may widen the
    // header: at scale 1 it grows from 250 to 5 * 60 + 10 = 310.
    buildBoxTiles();
    resize(m_header->width(), m_header->height() + m_box->height() + 20);
    buildSpotTiles();
    buildTeachingTiles();
    buildGrainTiles();
}

int ClassicMenuBackgroungs::scaled(int pixels) const
{
    return int(pixels * m_scale);
}

CustomWidget *ClassicMenuBackgroungs::addCategoryButton(const QString &caption, const QString &icon)
{
    auto *button = new CustomWidget(m_header);
    button->setObjectName(caption);
    button->setToolTip(caption);
    // Keeps the full caption, because updateWidgetScale replaces the label's text with an elided
    // one and needs the original at the next scale.
    button->setProperty("name", caption);
    button->setBackgroundColors(QColor(), QColor(179, 249, 253));
    auto *column = new QVBoxLayout(button);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *iconWidget = new CustomWidget(button);
    iconWidget->setObjectName(QStringLiteral("iconWidget"));
    iconWidget->setIconPaths(icon, QString(), Qt::KeepAspectRatio);
    column->addWidget(iconWidget);
    auto *label = new QLabel(button);
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setText(caption);
    column->addWidget(label);
    // The icon covers most of the button and gets the clicks there, so its signal is passed on as
    // the button's own.
    connect(iconWidget, &CustomWidget::clicked, button, &CustomWidget::clicked);
    m_header->layout()->addWidget(button);
    m_buttons.append(button);
    updateWidgetScale(button);
    return button;
}

void ClassicMenuBackgroungs::updateWidgetScale(CustomWidget *widget)
{
    if (!widget)
        return;
    widget->setFixedSize(scaled(50), scaled(65));
    for (QObject *child : widget->children()) {
        if (auto *icon = qobject_cast<CustomWidget *>(child)) {
            icon->setFixedSize(scaled(50), scaled(50));
        } else if (auto *label = qobject_cast<QLabel *>(child)) {
            QFont font = label->font();
            font.setPixelSize(qMax(1, scaled(12)));
            // The font is set before the caption is measured, so the cut fits the size shown.
            label->setFont(font);
            const QString caption = widget->property("name").toString();
            label->setText(label->fontMetrics().elidedText(caption, Qt::ElideRight, scaled(50)));
            label->setFixedSize(scaled(50), scaled(15));
        }
    }
}

CustomWidget *ClassicMenuBackgroungs::newArea()
{
    auto *area = new CustomWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    return area;
}

// The index runs row by row: 7 with five columns lands in row 1, column 2. The slot is a string
// from SLOT(), so a misspelt name fails only at run time. applyTile reads the picturePath property
// back from the clicked tile.
void ClassicMenuBackgroungs::addTile(CustomWidget *area, int index, int columns, const QString &icon,
                                     const char *slot)
{
    auto *tile = new CustomWidget(area);
    tile->setIconPaths(icon, QString(), Qt::KeepAspectRatio);
    tile->setProperty("picturePath", icon);
    tile->setToolTip(QFileInfo(icon).fileName());
    connect(tile, SIGNAL(clicked()), this, slot);
    static_cast<QGridLayout *>(area->layout())->addWidget(tile, index / columns, index % columns);
}

void ClassicMenuBackgroungs::buildBoxTiles()
{
    int i = 0;
    for (const QString &file : filesOf(kFolder + QStringLiteral("Box/")))
        addTile(m_box, i++, 5, kFolder + QStringLiteral("Box/") + file, SLOT(bgBoxShadingItemClicked()));
    fitArea(m_box, 5, kSmallCell);
}

// Numbered names keep the tiles in numeric order, where a listing by name would put 10.png before
// 2.png; the folder has to hold 0.png to 19.png.
void ClassicMenuBackgroungs::buildSpotTiles()
{
    for (int n = 0; n < 20; ++n)
        addTile(m_spot, n, 5, kFolder + QStringLiteral("Spot/%1.png").arg(n), SLOT(bgSpotsItemClicked()));
    fitArea(m_spot, 5, kSmallCell);
}

void ClassicMenuBackgroungs::buildTeachingTiles()
{
    int i = 0;
    // The names come from the full pictures but the tiles show miniatures, so each file needs a
    // miniature of the same name. Listing files only leaves out the miniature subfolder itself.
    for (const QString &file : filesOf(kFolder + QStringLiteral("Teaching/"))) {
        // The small "9.png" is a pattern, tiled like the grids, not a page picture.
        const char *slot =
            file == QLatin1String("9.png") ? SLOT(bgBoxShadingItemClicked()) : SLOT(bgTeachingItemClicked());
        addTile(m_teaching, i++, 3, kFolder + QStringLiteral("Teaching/miniature/") + file, slot);
    }
    fitArea(m_teaching, 3, kTeachingCell);
}

void ClassicMenuBackgroungs::buildGrainTiles()
{
    for (int n = 0; n < 18; ++n)
        addTile(m_grain, n, 5, kFolder + QStringLiteral("Grain/%1.png").arg(n), SLOT(bgGrainItemClicked()));
    fitArea(m_grain, 5, kSmallCell);
}

void ClassicMenuBackgroungs::fitArea(CustomWidget *area, int columns, int cell)
{
    const int side = scaled(cell);
    for (CustomWidget *tile : area->findChildren<CustomWidget *>())
        tile->setFixedSize(side, side);
    auto *grid = static_cast<QGridLayout *>(area->layout());
    const int rows = grid->rowCount();
    // Two layouts are known here, five columns with 10 spare pixels or else three, so another
    // column count needs its own width.
    const int w = columns == 5 ? 5 * side + 10 : 3 * side;
    area->setFixedSize(w, rows * side);
    area->move(0, scaled(65));
    if (m_header->width() < w)
        m_header->resize(w, m_header->height());
}

void ClassicMenuBackgroungs::showArea(CustomWidget *area)
{
    const QList<CustomWidget *> all = areas();
    // Runs over the four areas only, so the fifth button, Browse, keeps its state.
    for (int i = 0; i < all.size(); ++i) {
        all.at(i)->setVisible(all.at(i) == area);
        m_buttons.at(i)->setChecked(all.at(i) == area);
    }
    // The picker is resized first because the centring uses width(): at scale 1 a Teaching area
    // 240 wide in a picker 310 wide moves to x = 35.
    resize(m_header->width(), m_header->height() + area->height() + 20);
    area->move((width() - area->width()) / 2, area->y());
    area->update();
}

void ClassicMenuBackgroungs::showBoxItems()
{
    showArea(m_box);
}

void ClassicMenuBackgroungs::showSpotsItems()
{
    showArea(m_spot);
}

void ClassicMenuBackgroungs::showTeachingItems()
{
    showArea(m_teaching);
}

void ClassicMenuBackgroungs::showGrainItems()
{
    showArea(m_grain);
}

void ClassicMenuBackgroungs::applyTile(bool stretched)
{
    hideWidget();
    // sender() is the clicked tile only while its signal is being delivered; on a direct call it
    // is null and no background is set.
    auto *tile = qobject_cast<CustomWidget *>(sender());
    if (!tile)
        return;
    const QString icon = tile->property("picturePath").toString();
    PageBackground background;
    background.pixmapPath = icon;
    if (stretched) {
        QString full = icon;
        // Turns Teaching/miniature/3.png into Teaching/3.png to load the full picture, while
        // pixmapPath keeps the tile's own path.
        full.remove(QStringLiteral("miniature/"), Qt::CaseSensitive);
        background.pixmap = QPixmap(full);
        background.placement = qint16(BgType::STRETCHED);
    } else {
        background.pixmap = QPixmap(icon);
    }
    ToolSelection::instance()->setPageBackground(background);
}

void ClassicMenuBackgroungs::bgBoxShadingItemClicked()
{
    applyTile(false);
}

void ClassicMenuBackgroungs::bgSpotsItemClicked()
{
    applyTile(false);
}

void ClassicMenuBackgroungs::bgGrainItemClicked()
{
    applyTile(false);
}

void ClassicMenuBackgroungs::bgTeachingItemClicked()
{
    applyTile(true);
}

// Column counts and cell sizes repeat those of the build methods and must change together with
// them.
void ClassicMenuBackgroungs::fitAreas()
{
    fitArea(m_box, 5, kSmallCell);
    fitArea(m_spot, 5, kSmallCell);
    fitArea(m_teaching, 3, kTeachingCell);
    fitArea(m_grain, 5, kSmallCell);
}

void ClassicMenuBackgroungs::updateScale()
{
    m_scale = Settings::instance()->uiScale();
    // Goes back to the base width first, since fitArea can only widen the header and a smaller
    // scale would otherwise not shrink it.
    m_header->setGeometry(0, 0, scaled(250), scaled(65));
    for (CustomWidget *button : qAsConst(m_buttons))
        updateWidgetScale(button);
    fitAreas();
    for (CustomWidget *area : areas()) {
        // isVisibleTo also holds while the picker itself is hidden, so the chosen area is found
        // and centred again after fitArea has moved it to x = 0.
        if (area->isVisibleTo(this)) {
            showArea(area);
            return;
        }
    }
    resize(m_header->width(), m_header->height() + m_box->height() + 20);
}
