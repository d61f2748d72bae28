/*
 * Builds a grid of tool tiles from one table and turns a click on a tile into a request for its
 * tool. The table's id travels with the tile as the property "id", and the single click slot reads
 * it back from the sender to choose the action. Most requests go to the shared ToolSelection; the
 * quick pen is a bar that the page creates itself and shows or hides. Tile labels are fitted to
 * the tile's pixel size, so they are fitted again whenever the scale changes.
 */
#include "settingsui/sessionpresentationtools.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "menus/modern/modernmenubussines.h"
#include "settingsui/sessionpage.h"
#include "widgets/widgetscaling.h"

#include <QDebug>
#include <QFontMetrics>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {

const QString iconFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/");

// Labels are only marked for translation here, under the class name as context, so that tr() in
// the constructor finds them.
struct ItemRow
{
    int id;
    const char *icon; // a bare name lives in the page's icon folder
    const char *label;
};

// The items whose tools the program has, in id order; the others (magnifier, screen camera,
// OCR, ...) join this table with their ids as their tools are built. Ids up to 13 are
// the mini-tool codes their items ask for.
const ItemRow itemRows[] = {
    {0, "Magnifier", QT_TRANSLATE_NOOP("SessionPresentationTools", "Magnifier")},
    {1, "ScreenWrap", QT_TRANSLATE_NOOP("SessionPresentationTools", "Screen Wrap")},
    {2, "Spotlight", QT_TRANSLATE_NOOP("SessionPresentationTools", "Spotlight")},
    {3, "ScreenCamera", QT_TRANSLATE_NOOP("SessionPresentationTools", "Screen Recorder")},
    {4, "Clock", QT_TRANSLATE_NOOP("SessionPresentationTools", "Clock")},
    {5, "Calendar", QT_TRANSLATE_NOOP("SessionPresentationTools", "Calendar")},
    {6, "Timer", QT_TRANSLATE_NOOP("SessionPresentationTools", "Timer")},
    {7, "Visualiser", QT_TRANSLATE_NOOP("SessionPresentationTools", "Visualiser")},
    {8, "PageReplay", QT_TRANSLATE_NOOP("SessionPresentationTools", "Page Replay")},
    {9, "BoardInBoard", QT_TRANSLATE_NOOP("SessionPresentationTools", "Board in Board")},
    {10, "Screenshot", QT_TRANSLATE_NOOP("SessionPresentationTools", "Screenshot")},
    {11, "BlackScreen", QT_TRANSLATE_NOOP("SessionPresentationTools", "Black Screen")},
    {14, ":/icons/icons/Annoscript/Annoscript.png",
     QT_TRANSLATE_NOOP("SessionPresentationTools", "Annoscript")},
    {15, "QuickPen", QT_TRANSLATE_NOOP("SessionPresentationTools", "Quick Pen")},
    {16, "Mandala", QT_TRANSLATE_NOOP("SessionPresentationTools", "Mandala")},
    {992, ":/icons/icons/WebView/WebView.png", QT_TRANSLATE_NOOP("SessionPresentationTools", "Web View")},
    {993, ":/icons/icons/splitscreen/splitscreen.png",
     QT_TRANSLATE_NOOP("SessionPresentationTools", "Split Screen")},
};

// "Clock" becomes ":/icons/icons/SessionTools/PresentationTools/Clock.png", while a name that
// starts with a colon is already a full resource path and passes unchanged.
QString iconPath(const char *icon)
{
    const QString name = QString::fromLatin1(icon);
    return name.startsWith(QLatin1Char(':')) ? name : iconFolder + name + QStringLiteral(".png");
}

} // namespace

SessionPresentationTools::SessionPresentationTools(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("presentation"));
    setWindowTitle(QStringLiteral("Form"));
    CustomWidget *content = SessionPage::scrolledContent(this);
    auto *contentLayout = new QVBoxLayout(content);
    m_grid = new QWidget(content);
    m_grid->setObjectName(QStringLiteral("widgetPresentation"));
    auto *grid = new QGridLayout(m_grid);
    contentLayout->addWidget(m_grid);
    contentLayout->addStretch(1);

    // Counts places in the grid apart from the ids, which have gaps: id 14 follows id 11 and takes
    // index 12, so row 4, column 0.
    int index = 0;
    for (const ItemRow &row : itemRows) {
        CustomWidget *entry = makeItem(m_grid, grid, index++, row.id, iconPath(row.icon), tr(row.label));
        connect(entry, &CustomWidget::clicked, this, &SessionPresentationTools::presentationItemClicked);
        m_items.append(entry);
    }
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this,
            &SessionPresentationTools::updateScale);
}

CustomWidget *SessionPresentationTools::item(int id) const
{
    for (CustomWidget *entry : m_items) {
        if (entry->property("id").toInt() == id)
            return entry;
    }
    return nullptr;
}

// The order of calls matters: fitItemText reads the tile's size and text, so both are set before
// it. The caller connects the click.
CustomWidget *SessionPresentationTools::makeItem(QWidget *parent, QGridLayout *grid, int index, int id,
                                                 const QString &icon, const QString &label)
{
    const double s = Settings::instance()->uiScale();
    auto *entry = new CustomWidget(parent);
    entry->setFixedSize(int(80 * s), int(96 * s));
    entry->setIconPaths(icon);
    entry->setBackgroundImagePaths(QStringLiteral(":/icons/icons/SessionTools/Subjects/BgNotActive.png"),
                                   QStringLiteral(":/icons/icons/SessionTools/Subjects/BgActive.png"),
                                   Qt::KeepAspectRatio);
    entry->setProperty("id", id);
    entry->setThemeObject(QStringLiteral("SessionToolsItem"));
    // Elided before the label comes, so that a long label never widens the item.
    entry->setTextElided(true);
    entry->setText(label, Qt::AlignHCenter | Qt::AlignBottom);
    fitItemText(entry);
    grid->addWidget(entry, index / 3, index % 3);
    return entry;
}

// A label of several words that does not fit on one line at a readable size takes two lines at
// that size: shrunk to fit one line, "Formula Recognition" came out at a few pixels.
void SessionPresentationTools::fitItemText(CustomWidget *entry)
{
    const QString text = entry->text();
    // The smallest size at which a label is still kept on one line. A tile 96 pixels high starts
    // at 11 and may shrink to 9 before wrapping is considered.
    const int readable = qMax(int(entry->height() * 0.1), 1);
    int size = int(entry->height() * 0.122);
    QFont font = entry->textFont();
    // Measures at the current size and leaves the shared font set to it. When wrapped, the widest
    // single word counts, as if each word stood on its own line.
    const auto widest = [&](bool wrapped) {
        font.setPixelSize(qMax(size, 1));
        const QFontMetrics metrics(font);
        int width = 0;
        for (const QString &part :
             wrapped ? text.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList{text})
            width = qMax(width, metrics.horizontalAdvance(part));
        return width;
    };
    while (size > readable && widest(false) > entry->width())
        --size;
    // A single long word cannot wrap, so it stays on one line and shrinks further below.
    const bool wrap = widest(false) > entry->width() && text.contains(QLatin1Char(' '));
    // Two lines stay in the strip under the item's picture, a fifth of its height.
    const auto tooTall = [&] { return wrap && 2 * QFontMetrics(font).lineSpacing() > entry->height() * 0.2; };
    // widest() must come first, because it sets the font that tooTall() measures. At a height of
    // 96 the strip is 19.2 pixels, so two lines fit with a line spacing of 9 but not of 10. The
    // loop ends at size 1 even if the text still does not fit.
    while (size > 1 && (widest(wrap) > entry->width() || tooTall()))
        --size;
    entry->setTextWordWrap(wrap);
    entry->setTextPixelSize(qMax(size, 1));
}

// Needs a tile as sender; without one the id is -1, which matches no case of its own. The request
// to hide the panel follows in every case, even when no tool was found.
void SessionPresentationTools::presentationItemClicked()
{
    auto *entry = qobject_cast<CustomWidget *>(sender());
    const int id = entry ? entry->property("id").toInt() : -1;
    switch (id) {
    case 14:
        // Not a mini-tool code: the item opens the chart tool panel.
        ToolSelection::instance()->selectMiniTool(ToolSelection::MT_ANNOSCRIPT);
        break;
    case 15:
        toggleQuickPen(entry);
        break;
    case 16:
        emit ToolSelection::instance()->startMandala();
        break;
    case 992:
        emit ToolSelection::instance()->showWebView(QString());
        break;
    case 993:
        emit ToolSelection::instance()->startSplitScreen();
        break;
    default:
        // Only ids inside this range are passed on as tool codes; a table row with another id
        // needs its own case above.
        if (id >= ToolSelection::MT_MAGNIFIER && id <= ToolSelection::MT_TABLE)
            ToolSelection::instance()->selectMiniTool(id);
        else
            qDebug() << "SessionPresentationTools: no tool for the item" << id;
        break;
    }
    emit hideWidgetRequest();
}

// Creates the bar at the first click and again if it has been destroyed meanwhile, since the
// QPointer is then null.
void SessionPresentationTools::toggleQuickPen(CustomWidget *entry)
{
    if (!m_quickPen) {
        // Climbs to the top window, because a bar that was a child of this page would disappear
        // with the panel.
        QWidget *top = this;
        while (top->parentWidget())
            top = top->parentWidget();
        m_quickPen = new ModernMenuBussines(top);
        scaleChildButtons(m_quickPen);
        // Places the left edge at three quarters of the width, centred vertically: in a window of
        // 1920 by 1080, a bar 200 high goes to 1440, 440.
        m_quickPen->move(int(0.75 * top->width()), top->height() / 2 - m_quickPen->height() / 2);
        // Keeps the tile's check equal to the bar's visibility however the bar is shown or hidden;
        // the test below depends on that.
        connect(m_quickPen, &CustomWidget::visibleChanged, entry, &CustomWidget::setChecked);
    }
    if (entry->isChecked())
        m_quickPen->hideWidget();
    else
        m_quickPen->showWidget(false, true);
}

// Null until the quick pen has been used for the first time.
ModernMenuBussines *SessionPresentationTools::quickPen() const
{
    return m_quickPen;
}

void SessionPresentationTools::hideQuickPen()
{
    if (m_quickPen && m_quickPen->isVisible())
        m_quickPen->hideWidget();
}

// The tiles already carry the earlier scale, so they are resized by the ratio. The labels come
// after that, as their size depends on the new tile size.
void SessionPresentationTools::updateScale()
{
    scaleWidgetTree(m_grid, Settings::instance()->scaleRatio());
    for (CustomWidget *entry : qAsConst(m_items))
        fitItemText(entry);
    // The bar belongs to the top window and not to m_grid, so the scaling above does not reach it.
    if (m_quickPen)
        scaleChildButtons(m_quickPen);
}
