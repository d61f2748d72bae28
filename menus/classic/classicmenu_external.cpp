// ClassicMenu: the External Apps pop-up, one tile per external application of the settings, and
// the external application list dialog that edits them.
#include "menus/classic/classicmenu.h"

#include "app/settings/settings.h"
#include "menus/classic/classiccaptions.h"
#include "menus/classic/customtoollistdialog.h"
#include "menus/externalapplication.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Takes items from the front until takeAt() returns null, which leaves the layout empty but alive,
// ready to be filled again. The widgets it held are destroyed with their items.
void emptyLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            layout->removeWidget(widget);
            delete widget;
        }
        // A nested layout is its own layout item, so its contents must go first: the delete below
        // frees the nested layout object itself.
        if (QLayout *nested = item->layout())
            emptyLayout(nested);
        delete item;
    }
}

} // namespace

void ClassicMenu::buildExternalAppsPopup()
{
    auto *popup = new CustomWidget(parentWidget());
    popup->setObjectName(QStringLiteral("classicPopup External Apps"));
    // updateCustomDialog() finds the pop-up through m_popups and fills its layout, so this insert
    // and the row must both come before that call.
    m_popups.insert(QStringLiteral("External Apps"), popup);
    auto *row = new QHBoxLayout(popup);
    row->setContentsMargins(0, 0, 0, 0);
    popup->setAutoHide(true);
    popup->setBackgroundColor(QColor(213, 213, 213));
    connect(popup, &CustomWidget::focusOut, this, QOverload<QPoint>::of(&ClassicMenu::dialogHidden));
    updateCustomDialog();
    popup->hide();
}

void ClassicMenu::buildExternalAppsDialog()
{
    m_customToolsDialog = new CustomToolListDialog(parentWidget());
    connect(m_customToolsDialog, &CustomToolListDialog::itemsChanged, this, &ClassicMenu::updateCustomDialog);
}

// Rebuilds the row from scratch, both at construction and after an edit of the list. It returns
// quietly while the pop-up is not yet in m_popups.
void ClassicMenu::updateCustomDialog()
{
    CustomWidget *popup = m_popups.value(QStringLiteral("External Apps"));
    if (!popup)
        return;
    QLayout *row = popup->layout();
    emptyLayout(row);
    Settings *settings = Settings::instance();
    const QList<QPixmap> pictures = settings->customToolsPixmap();
    const QStringList names = settings->customToolsName();
    const int w = itemWidth();
    for (int i = 0; i < pictures.size(); ++i) {
        // value(i) gives an empty name when there are fewer names than pictures.
        const QString name = names.value(i);
        auto *tile = new CustomWidget(popup);
        tile->setProperty("name", name);
        tile->setToolTip(name);
        tile->setMouseTracking(true);
        auto *column = new QVBoxLayout(tile);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *icon = new CustomWidget(tile);
        icon->setObjectName(QStringLiteral("iconWidget"));
        icon->setFixedSize(w, w);
        icon->setIcon(pictures.at(i));
        icon->setMouseTracking(true);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto *caption = new QLabel(tile);
        QFont font = caption->font();
        // A 9 point font at scale 0.5 gives 4.5, cut to 4. qMax keeps the size at 1 or more, since
        // Qt refuses point sizes of zero or less.
        font.setPointSize(qMax(1, int(font.pointSize() * m_scale)));
        caption->setFont(font);
        caption->setText(name);
        const int tileW = ClassicCaptions::widthFor(name, font, w, m_scale);
        tile->setFixedSize(tileW, itemHeight());
        caption->setFixedSize(tileW, int(15 * m_scale));
        caption->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        caption->setWordWrap(true);
        caption->setMouseTracking(true);
        column->addWidget(caption);
        // Forwarding the icon's click makes the tile the sender, and it is the tile that carries
        // the "name" property read by clickedCustomItem().
        connect(icon, &CustomWidget::clicked, tile, &CustomWidget::clicked);
        connect(tile, &CustomWidget::clicked, this, &ClassicMenu::clickedCustomItem);
        row->addWidget(tile);
    }
    // Each icon is a CustomWidget too, but a child of its tile, so searching direct children keeps
    // icons out of the width.
    const auto tiles = popup->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly);
    const int width = tiles.isEmpty() ? w : ClassicCaptions::rowWidth(tiles, row->spacing()) + row->spacing();
    popup->setGeometry(0, 0, width, itemHeight());
}

void ClassicMenu::clickedCustomItem()
{
    const QString name = sender() ? sender()->property("name").toString() : QString();
    m_popups.value(QStringLiteral("External Apps"))->hideWidget();
    hideMore();
    const int index = Settings::instance()->customToolsName().indexOf(name);
    // The name is no longer in the settings, so there is no record to start.
    if (index < 0)
        return;
    const QString record = Settings::instance()->customToolsDescription().value(index);
    ExternalApplication::fromRecord(record).start();
}
