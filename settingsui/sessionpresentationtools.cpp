#include "settingsui/sessionpresentationtools.h"

#include "app/processhelpers.h"
#include "app/settings.h"
#include "app/widgetscaling.h"
#include "board/toolselection.h"

#include <QDebug>
#include <QFontMetrics>
#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString iconFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/");

struct ItemRow
{
    int id;
    const char *icon; // a bare name lives in the page's icon folder
    const char *label;
};

// Ids 14 and 15 are no mini-tool codes: Annoscript opens MT_ANNOSCRIPT and the shade has no item.
const ItemRow itemRows[] = {
    {0, "Magnifier", QT_TRANSLATE_NOOP("SessionPresentationTools", "Magnifier")},
    {1, "ScreenWrap", QT_TRANSLATE_NOOP("SessionPresentationTools", "Screen Wrap")},
    {2, "Spotlight", QT_TRANSLATE_NOOP("SessionPresentationTools", "Spotlight")},
    {3, "ScreenCamera", QT_TRANSLATE_NOOP("SessionPresentationTools", "Screen Camera")},
    {4, "Clock", QT_TRANSLATE_NOOP("SessionPresentationTools", "Clock")},
    {5, "Calendar", QT_TRANSLATE_NOOP("SessionPresentationTools", "Calendar")},
    {6, "Timer", QT_TRANSLATE_NOOP("SessionPresentationTools", "Timer")},
    {7, "Visualiser", QT_TRANSLATE_NOOP("SessionPresentationTools", "Visualiser")},
    {8, "PageReplay", QT_TRANSLATE_NOOP("SessionPresentationTools", "Page Replay")},
    {9, "BoardInBoard", QT_TRANSLATE_NOOP("SessionPresentationTools", "Board in Board")},
    {10, "Screenshot", QT_TRANSLATE_NOOP("SessionPresentationTools", "Screenshot")},
    {11, "BlackScreen", QT_TRANSLATE_NOOP("SessionPresentationTools", "Black Screen")},
    {12, "Chart", QT_TRANSLATE_NOOP("SessionPresentationTools", "Chart")},
    {13, "Table", QT_TRANSLATE_NOOP("SessionPresentationTools", "Table")},
    {14, ":/icons/icons/Annoscript/Annoscript.png",
     QT_TRANSLATE_NOOP("SessionPresentationTools", "Annoscript")},
    {15, "QuickPen", QT_TRANSLATE_NOOP("SessionPresentationTools", "Quick Pen")},
    {16, "Mandala", QT_TRANSLATE_NOOP("SessionPresentationTools", "Mandala")},
    {991, "ImageOcr", QT_TRANSLATE_NOOP("SessionPresentationTools", "Image Ocr")},
    {992, ":/icons/icons/WebView/WebView.png", QT_TRANSLATE_NOOP("SessionPresentationTools", "Web View")},
    {993, ":/icons/icons/splitscreen/splitscreen.png",
     QT_TRANSLATE_NOOP("SessionPresentationTools", "Split Screen")},
};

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
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(this);
    layout->addWidget(area);
    auto *content = new CustomWidget(area);
    content->setThemeObject(QStringLiteral("SessionTools"));
    auto *contentLayout = new QVBoxLayout(content);
    m_grid = new QWidget(content);
    m_grid->setObjectName(QStringLiteral("widgetPresentation"));
    auto *grid = new QGridLayout(m_grid);
    contentLayout->addWidget(m_grid);
    contentLayout->addStretch(1);
    area->setWidget(content);
    setUpPageScrolling(area);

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
    entry->setText(label, Qt::AlignHCenter | Qt::AlignBottom);
    entry->setTextElided(true);
    fitItemText(entry);
    grid->addWidget(entry, index / 3, index % 3);
    return entry;
}

void SessionPresentationTools::fitItemText(CustomWidget *entry)
{
    int size = int(entry->height() * 0.122);
    QFont font = entry->textFont();
    font.setPixelSize(qMax(size, 1));
    while (size > 1 && QFontMetrics(font).horizontalAdvance(entry->text()) > entry->width()) {
        --size;
        font.setPixelSize(size);
    }
    entry->setTextPixelSize(qMax(size, 1));
}

void SessionPresentationTools::setUpPageScrolling(QScrollArea *area)
{
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    enableDragScrolling(area);
}

void SessionPresentationTools::presentationItemClicked()
{
    auto *entry = qobject_cast<CustomWidget *>(sender());
    const int id = entry ? entry->property("id").toInt() : -1;
    ToolSelection *tools = ToolSelection::instance();
    switch (id) {
    case 14:
        tools->selectMiniTool(ToolSelection::MT_ANNOSCRIPT);
        break;
    case 15:
        // The quick-pen bar comes with the desktop-mode menus.
        qDebug() << "SessionPresentationTools: the quick-pen bar is not available";
        break;
    case 16:
        emit tools->startMandala();
        break;
    case 991:
        emit tools->showImageOcr();
        break;
    case 992:
        emit tools->showWebView(QString());
        break;
    case 993:
        emit tools->startSplitScreen();
        break;
    default:
        if (id >= 0 && id <= 13)
            tools->selectMiniTool(id);
        break;
    }
    emit hideWidgetRequest();
}

void SessionPresentationTools::updateScale()
{
    scaleWidgetTree(m_grid, Settings::instance()->scaleRatio());
    for (CustomWidget *entry : qAsConst(m_items))
        fitItemText(entry);
}
