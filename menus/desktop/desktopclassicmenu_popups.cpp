// DesktopClassicMenu: building its ten pop-up columns and sizing them for the UI scale.
#include "menus/desktop/desktopclassicmenu.h"

#include "app/settings/settings.h"
#include "widgets/layoutitems.h"

#include <QFontMetrics>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kPopupIcons = QStringLiteral(":/icons/icons/classicMenu/");
const QColor kPopupBackground(213, 213, 213, 255);
const QColor kPopupChecked(232, 255, 255);

// Puts the icon root and a subfolder before each file name, keeping the order: "Zoom/" and
// "zoom-in.png" give ":/icons/icons/classicMenu/Zoom/zoom-in.png". addEntries() pairs icons with
// names by position and depends on that order.
QStringList prefixed(const QString &folder, const QStringList &files)
{
    QStringList paths;
    for (const QString &file : files)
        paths << kPopupIcons + folder + file;
    return paths;
}

} // namespace

// The common form: a child of the menu's parent, so that it floats over the board, hiding itself
// when it loses the focus with the cursor outside.
CustomWidget *DesktopClassicMenu::newPopup(const QString &item)
{
    auto *popup = new CustomWidget(parentWidget());
    popup->setObjectName(item + QStringLiteral(" pop-up"));
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    popup->setAutoHide(true);
    popup->setBackgroundColor(kPopupBackground);
    connect(popup, &CustomWidget::focusOut, this, &DesktopClassicMenu::dialogHidden);
    // Without an explicit hide, the pop-up would appear by itself if its parent is shown later, as
    // Qt shows children that were not hidden.
    popup->hide();
    // An insert under an existing name replaces the pointer without deleting the old widget, which
    // is why buildPropertyPopup() takes the old pop-up out first.
    m_popups.insert(item, popup);
    return popup;
}

// names and icons are parallel lists, and icons must be at least as long as names. slot is the
// text made by SLOT(), so a misspelt handler is noticed only at run time, when the connection
// fails.
void DesktopClassicMenu::addEntries(const QString &item, const QStringList &names, const QStringList &icons,
                                    const char *slot)
{
    CustomWidget *popup = newPopup(item);
    for (int i = 0; i < names.size(); ++i) {
        auto *entry = createWidget(names.at(i), icons.at(i));
        // The entries have to be direct children of the pop-up: fitSquarePopup() counts them
        // there, and resizePopups() and entry() search there.
        entry->setParent(popup);
        popup->layout()->addWidget(entry);
        connect(entry, SIGNAL(clicked()), this, slot);
        // The first entry is remembered as the current one until another is chosen, but it is not
        // checked here.
        if (i == 0)
            m_currentEntries.insert(item, entry);
    }
    // Comes after the loop because the height depends on the number of entries.
    fitSquarePopup(popup);
}

// One column of squares, with a spacing counted for each entry. Three entries with a spacing of 6
// at scale 1.5 give a width of 66 and a height of 3 * 6 + 3 * 66 = 216.
void DesktopClassicMenu::fitSquarePopup(CustomWidget *popup)
{
    // Only direct children count, so that a CustomWidget nested inside an entry does not add to
    // the height.
    const int n = popup->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly).size();
    const int spacing = popup->layout()->spacing();
    popup->setGeometry(0, 0, int(44 * m_scale), int(n * spacing + n * 44 * m_scale));
}

void DesktopClassicMenu::buildPopups()
{
    // The names below are also the keys by which the handlers recognise an entry. Renaming one
    // here without changing its handler leaves a click that matches nothing.
    addEntries(
        QStringLiteral("Zoom"),
        {QStringLiteral("Zoom in"), QStringLiteral("Zoom out"), QStringLiteral("Zoom area")},
        prefixed(QStringLiteral("Zoom/"),
                 {QStringLiteral("zoom-in.png"), QStringLiteral("zoom-out.png"), QStringLiteral("zoom.png")}),
        SLOT(clickedZoomItem()));
    // The first name, "Pencil", becomes the remembered entry of this pop-up, so changing the order
    // also changes the starting choice.
    addEntries(QStringLiteral("Pens"),
               {QStringLiteral("Pencil"), QStringLiteral("Magic Pencil"), QStringLiteral("Point to Point"),
                QStringLiteral("Highlighter"), QStringLiteral("Soft Brush"),
                QStringLiteral("Calligraphic Pen")},
               prefixed(QStringLiteral("Pen/"),
                        {QStringLiteral("pencil.png"), QStringLiteral("penMagic.png"),
                         QStringLiteral("penP2P.png"), QStringLiteral("penHighlighter.png"),
                         QStringLiteral("penSoft.png"), QStringLiteral("penCalligraph.png")}),
               SLOT(clickedPenItem()));
    buildLinePopup();
    buildPropertyPopup();
    addEntries(QStringLiteral("Eraser"),
               {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Big"),
                QStringLiteral("Ellipse Eraser"), QStringLiteral("Object Eraser"),
                QStringLiteral("Page Eraser")},
               prefixed(QStringLiteral("Eraser/"),
                        {QStringLiteral("eraserSmall.png"), QStringLiteral("eraserMiddle.png"),
                         QStringLiteral("eraserBig.png"), QStringLiteral("eraserEllipse.png"),
                         QStringLiteral("eraserObject.png"), QStringLiteral("eraserPage.png")}),
               SLOT(clickedEraserItem()));
    addEntries(QStringLiteral("Scratch Card"),
               {QStringLiteral("Scratch Card Area"), QStringLiteral("Scratch Card Brush")},
               prefixed(QStringLiteral("Scratch/"),
                        {QStringLiteral("scratchArea.png"), QStringLiteral("scratchBrush.png")}),
               SLOT(clickedScratchItem()));
    addEntries(
        QStringLiteral("Insert"),
        {QStringLiteral("Office"), QStringLiteral("Image"), QStringLiteral("Flash"), QStringLiteral("Video"),
         QStringLiteral("Chart"), QStringLiteral("Table"), QStringLiteral("Background Colour"),
         QStringLiteral("Background Image"), QStringLiteral("Clear Background")},
        prefixed(QStringLiteral("Insert/"),
                 {QStringLiteral("office.png"), QStringLiteral("image.png"), QStringLiteral("flash.png"),
                  QStringLiteral("video.png"), QStringLiteral("chart.png"), QStringLiteral("table.png"),
                  QStringLiteral("bgColor.png"), QStringLiteral("bgImage.png"),
                  QStringLiteral("bgClear.png")}),
        SLOT(clickedInsertItem()));
    addEntries(QStringLiteral("Math Tools"),
               {QStringLiteral("Ruler"), QStringLiteral("Triangle"), QStringLiteral("Protractor"),
                QStringLiteral("GeoProtractor"), QStringLiteral("Protractor180360"),
                QStringLiteral("Compasses"), QStringLiteral("Function"), QStringLiteral("Math Formula")},
               prefixed(QStringLiteral("Math/"),
                        {QStringLiteral("ruler.png"), QStringLiteral("triangle.png"),
                         QStringLiteral("protractor.png"), QStringLiteral("geoprotractor.png"),
                         QStringLiteral("protractor_180_360.png"), QStringLiteral("compasses.png"),
                         QStringLiteral("function.png"), QStringLiteral("mathFormula.png")}),
               SLOT(clickedMathItem()));
    addEntries(QStringLiteral("Others"),
               {QStringLiteral("Shade"), QStringLiteral("Black Screen"), QStringLiteral("Full Screen Edit"),
                QStringLiteral("Screen Capture"), QStringLiteral("Screen Record"),
                QStringLiteral("Spotlight"), QStringLiteral("Exhibition Stand"),
                QStringLiteral("On-Screen Keyboard")},
               prefixed(QStringLiteral("Others/"),
                        {QStringLiteral("shade.png"), QStringLiteral("blackScreen.png"),
                         QStringLiteral("fullScreen.png"), QStringLiteral("screenCapture.png"),
                         QStringLiteral("screenRecord.png"), QStringLiteral("spotlight.png"),
                         QStringLiteral("exhibition.png"), QStringLiteral("keyboard.png")}),
               SLOT(clickedOthersItem()));
    CustomWidget *apps = newPopup(QStringLiteral("External Apps"));
    // An invalid colour replaces the grey that newPopup() has set.
    apps->setBackgroundColor(QColor());
    // The pop-up must already be in m_popups, since the filling looks it up by name.
    fillExternalAppsPopup();
}

// These entries are wide strips instead of squares and carry a number instead of a name, so
// addEntries() and fitSquarePopup() do not suit them.
void DesktopClassicMenu::buildLinePopup()
{
    CustomWidget *popup = newPopup(QStringLiteral("Line"));
    const QStringList icons = prefixed(QStringLiteral("Line/"),
                                       {QStringLiteral("line-line.png"), QStringLiteral("style-dash.png"),
                                        QStringLiteral("Style-dot.png"), QStringLiteral("style-dash-dot.png"),
                                        QStringLiteral("style-dash-dot-dot.png")});
    for (int type = 0; type < icons.size(); ++type) {
        auto *entry = new CustomWidget(popup);
        entry->setObjectName(QStringLiteral("line style %1").arg(type));
        // The number is the position in the icon list, and clickedLineItem() turns it into a pen
        // style. The icons and the styles there have to keep the same order.
        entry->setProperty("type", type);
        entry->setFixedSize(int(125 * m_scale), int(25 * m_scale));
        entry->setIconPaths(icons.at(type), QString());
        entry->setBackgroundColors(QColor(), kPopupChecked);
        popup->layout()->addWidget(entry);
        connect(entry, &CustomWidget::clicked, this, &DesktopClassicMenu::clickedLineItem);
        if (type == 0)
            m_currentEntries.insert(QStringLiteral("Line"), entry);
    }
    const int n = icons.size();
    // With five entries, a spacing of 6 and scale 1.5 the height is 30 + 187.5, cut to 217; the
    // width of 187.5 becomes 187.
    popup->setGeometry(0, 0, int(125 * m_scale), int(n * popup->layout()->spacing() + n * 25 * m_scale));
}

// Colour, transparency and size of the current tool, each under its label.
void DesktopClassicMenu::buildPropertyPopup()
{
    // resizePopups() calls this again for a new scale. Taking the old pop-up out of the map makes
    // it unreachable at once, while deleteLater() leaves its destruction, with all its controls,
    // to the event loop.
    if (CustomWidget *old = m_popups.take(QStringLiteral("Property")))
        old->deleteLater();
    // The labels belong to the old pop-up, so these pointers would dangle once it is destroyed.
    m_propertyLabels.clear();
    CustomWidget *popup = newPopup(QStringLiteral("Property"));
    // The cast holds because newPopup() gives its pop-ups a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(popup->layout());
    QFont font;
    font.setPixelSize(int(14 * m_scale));
    auto addLabel = [&](const QString &text) {
        auto *label = new QLabel(popup);
        label->setFont(font);
        label->setToolTip(text);
        // A text wider than the column is shortened with an ellipsis; the tooltip keeps it whole.
        label->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, int(44 * m_scale)));
        layout->addWidget(label, 0, Qt::AlignHCenter);
        m_propertyLabels << label;
    };
    addLabel(tr("Colour"));
    m_colorSwatch = new CustomWidget(popup);
    m_colorSwatch->setObjectName(QStringLiteral("settingsColorWidget"));
    m_colorSwatch->setFixedSize(int(35 * m_scale), int(35 * m_scale));
    m_colorSwatch->setBackgroundColor(Qt::black);
    layout->addWidget(m_colorSwatch, 0, Qt::AlignHCenter);
    connect(m_colorSwatch, &CustomWidget::clicked, this, &DesktopClassicMenu::clickedSettingsColor);
    addLabel(tr("Transparent"));
    m_transparency = new QSlider(Qt::Vertical, popup);
    m_transparency->setObjectName(QStringLiteral("settingsTransparentWidget"));
    m_transparency->setRange(0, 255);
    // Set before the connection below, so that the starting value does not reach
    // clickedSettingsTransp(). That slot leads to settingsUpdated(), which reads the size box, and
    // the new one does not exist yet.
    m_transparency->setValue(255);
    layout->addWidget(m_transparency, 0, Qt::AlignHCenter);
    connect(m_transparency, &QSlider::valueChanged, this, &DesktopClassicMenu::clickedSettingsTransp);
    addLabel(tr("Size"));
    m_size = new QSpinBox(popup);
    // Setting the range can itself move the value, for example from 0 up to the minimum.
    // Connecting afterwards keeps that from being stored as the current tool's width.
    m_size->setRange(Settings::instance()->minPenWidth(), Settings::instance()->maxPenWidth());
    layout->addWidget(m_size, 0, Qt::AlignHCenter);
    // QOverload picks the int form, as valueChanged may also exist with a text argument.
    connect(m_size, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &DesktopClassicMenu::clickedSettingsSize);
    popup->setGeometry(0, 0, int(44 * m_scale), int(400 * m_scale));
}

// One square entry per external application of the settings, holding the application's picture.
void DesktopClassicMenu::fillExternalAppsPopup()
{
    CustomWidget *popup = m_popups.value(QStringLiteral("External Apps"));
    // The old entries are cleared first, so that refilling for a new scale does not append a
    // second set.
    clearLayout(popup->layout());
    Settings *settings = Settings::instance();
    const QStringList names = settings->customToolsName();
    const QList<QPixmap> pictures = settings->customToolsPixmap();
    const int side = int(44 * m_scale);
    for (int i = 0; i < names.size(); ++i) {
        auto *entry = new CustomWidget(popup);
        entry->setFixedSize(side, side);
        // clickedCustomItem() finds the application's record in the settings by this name.
        entry->setProperty("name", names.at(i));
        entry->setToolTip(names.at(i));
        entry->setAttribute(Qt::WA_MouseTracking);
        auto *inner = new QVBoxLayout(entry);
        inner->setContentsMargins(0, 0, 0, 0);
        auto *icon = new CustomWidget(entry);
        icon->setObjectName(QStringLiteral("iconWidget"));
        icon->setFixedSize(side, side);
        // value() gives a null pixmap if there are fewer pictures than names, so such an entry has
        // no picture but still works.
        icon->setIcon(pictures.value(i));
        icon->setAttribute(Qt::WA_MouseTracking);
        inner->addWidget(icon);
        // The icon covers the entire entry and receives its clicks. Passing them on through the
        // entry's own signal makes the entry the sender in clickedCustomItem(); the icon has no
        // "name" property to read.
        connect(icon, &CustomWidget::clicked, entry, &CustomWidget::clicked);
        connect(entry, &CustomWidget::clicked, this, &DesktopClassicMenu::clickedCustomItem);
        popup->layout()->addWidget(entry);
    }
    const int n = names.size();
    // Without applications the pop-up keeps the size of one square instead of a height of 0. Two
    // entries of side 44 with a spacing of 6 give 12 + 88 = 100.
    popup->setGeometry(0, 0, side, n == 0 ? side : int(n * popup->layout()->spacing() + n * side));
}

void DesktopClassicMenu::clearLayout(QLayout *layout)
{
    LayoutItems::clear(layout);
}

// Brings the pop-ups to the current m_scale, which must be set beforehand. Square and line entries
// are resized in place, so their checked state and the pointers in m_currentEntries stay valid.
void DesktopClassicMenu::resizePopups()
{
    const int side = int(44 * m_scale);
    for (const QString &item : {QStringLiteral("Zoom"), QStringLiteral("Pens"), QStringLiteral("Eraser"),
                                QStringLiteral("Scratch Card"), QStringLiteral("Insert"),
                                QStringLiteral("Math Tools"), QStringLiteral("Others")}) {
        CustomWidget *popup = m_popups.value(item);
        for (CustomWidget *entry : popup->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly))
            entry->setFixedSize(side, side);
        fitSquarePopup(popup);
    }
    // Refilled rather than resized, because each entry holds an inner icon widget with a fixed
    // size of its own.
    fillExternalAppsPopup();
    CustomWidget *line = m_popups.value(QStringLiteral("Line"));
    const QList<CustomWidget *> styles =
        line->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (CustomWidget *entry : styles)
        entry->setFixedSize(int(125 * m_scale), int(25 * m_scale));
    const int n = styles.size();
    line->setGeometry(0, 0, int(125 * m_scale), int(n * line->layout()->spacing() + n * 25 * m_scale));
    // Built anew because the font and the shortened label texts depend on the scale as well as the
    // sizes.
    buildPropertyPopup();
    // The new controls start with a black swatch, full opacity and the smallest size. They have to
    // be loaded from the maps again, or the next change in the pop-up would store those starting
    // values for the current tool.
    updateSettingsDialog();
}

CustomWidget *DesktopClassicMenu::entry(const QString &item, const QString &name) const
{
    CustomWidget *popup = m_popups.value(item);
    // An unknown pop-up name gives null, as does an entry name without a match at the end.
    if (!popup)
        return nullptr;
    for (CustomWidget *w : popup->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Line entries have no name and match by their number as text: "3" finds the entry of type
        // 3. The isValid() test is needed because a missing "type" reads as an empty string and
        // would match an empty name.
        if (w->property("name").toString() == name ||
            (w->property("type").isValid() && w->property("type").toString() == name))
            return w;
    }
    return nullptr;
}
