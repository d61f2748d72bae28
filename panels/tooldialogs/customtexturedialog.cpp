/*
 * Fills a one-line grid with tiles for the PNG files of a resource folder and keeps one of them
 * checked. Loading puts an expanding spacer in cell 0, the tiles after it and a second spacer at
 * the end; the two arrange methods carry those cells between row 0 and column 0. The map from tile
 * to file path links a click to the path that pixmapChecked sends out and checkedPixmapName
 * returns.
 */
#include "panels/tooldialogs/customtexturedialog.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QResizeEvent>

CustomTextureDialog::CustomTextureDialog(int menuPosition, QWidget *parent)
    : CustomWidget(parent), m_menuPosition(menuPosition)
{
    hide();
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(5);
    setAnimationType(OPACITY);
}

void CustomTextureDialog::addSpacer(int column)
{
    auto *spacer = new CustomWidget(this);
    spacer->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_grid->addWidget(spacer, 0, column);
}

void CustomTextureDialog::loadPixmaps(const QString &folder)
{
    addSpacer(0);
    loadFolder(folder);
    // With four tiles the grid holds five items by now, so this spacer lands in column 5, right
    // after the last tile.
    addSpacer(m_grid->count());
}

void CustomTextureDialog::loadMagicPixmaps()
{
    loadPixmaps(QStringLiteral(":/icons/icons/modernMenu/Tools/PenMagic/"));
}

void CustomTextureDialog::loadTexturePixmaps()
{
    loadPixmaps(QStringLiteral(":/icons/icons/modernMenu/Tools/PenTextures"));
}

void CustomTextureDialog::loadFolder(const QString &path)
{
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        // completeSuffix() returns everything after the first dot, so "a.PNG" passes while
        // "a.b.png" is logged and skipped.
        if (entry.completeSuffix().toLower() == QLatin1String("png"))
            addItem(entry.filePath());
        else
            qDebug("Error: unsupported magic pen: %s", entry.filePath().toLocal8Bit().constData());
    }
}

void CustomTextureDialog::addItem(const QString &path)
{
    auto *tile = new CustomWidget(this);
    tile->setBackgroundColors(Qt::white, QColor(2, 180, 254));
    tile->setBackgroundColorHover(QColor(144, 222, 254));
    tile->setBorder(true, QColor(161, 161, 161), 2);
    tile->setIconPaths(path, QString());
    connect(tile, &CustomWidget::clicked, this, &CustomTextureDialog::itemClicked);
    m_pixmapNames.insert(tile, path);
    m_grid->addWidget(tile, 0, m_grid->count());
    // The first tile starts checked without a pixmapChecked signal, so its path has to be fetched
    // through checkedPixmapName().
    if (!m_checkedItem) {
        m_checkedItem = tile;
        tile->setChecked(true);
    }
}

QString CustomTextureDialog::checkedPixmapName() const
{
    return m_pixmapNames.value(m_checkedItem);
}

void CustomTextureDialog::itemClicked()
{
    auto *tile = qobject_cast<CustomWidget *>(sender());
    // A click on the tile that is already checked ends here, so pixmapChecked reports changes and
    // not repeated clicks.
    if (!tile || tile == m_checkedItem || !m_pixmapNames.contains(tile))
        return;
    if (m_checkedItem)
        m_checkedItem->setChecked(false);
    m_checkedItem = tile;
    tile->setChecked(true);
    emit pixmapChecked(m_pixmapNames.value(tile));
}

void CustomTextureDialog::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    // The tiles take the strip's thickness as their side: its height at positions 0 and 1, where
    // it is a row, otherwise its width.
    const int t =
        (m_menuPosition == 0 || m_menuPosition == 1) ? event->size().height() : event->size().width();
    for (QWidget *tile : m_pixmapNames.keys())
        tile->setFixedSize(t, t);
}

void CustomTextureDialog::arrangeHorizontally()
{
    // Cell (0, 0) belongs to both row and column, so the leading spacer stays put and the move
    // starts at 1. The first empty cell ends it, which makes a call on a strip that is already a
    // row do nothing.
    for (int i = 1; QLayoutItem *item = m_grid->itemAtPosition(i, 0); ++i) {
        QWidget *widget = item->widget();
        m_grid->removeWidget(widget);
        m_grid->addWidget(widget, 0, i);
    }
}

void CustomTextureDialog::arrangeVertically()
{
    for (int i = 1; QLayoutItem *item = m_grid->itemAtPosition(0, i); ++i) {
        QWidget *widget = item->widget();
        m_grid->removeWidget(widget);
        m_grid->addWidget(widget, i, 0);
    }
}
