// DesktopClassicMenu: the handlers of the pop-ups' entries, the Property pop-up and the width and
// colour the menu keeps per tool.
#include "menus/desktop/desktopclassicmenu.h"

#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/pagebackground.h"
#include "document/picturebounds.h"

#include <QColorDialog>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QSlider>
#include <QSpinBox>

// Every default pen gives its tool a width and a colour; the point-to-point pen, the lines, the
// border fill and the shapes start from the hard pen, the fill from the default fill colour.
void DesktopClassicMenu::seedToolParameters()
{
    Settings *settings = Settings::instance();
    const ToolPenSettings &pens = settings->defaultToolPens();
    for (auto it = pens.cbegin(); it != pens.cend(); ++it) {
        // Widths are kept as whole numbers: a default pen 2.7 wide is stored as 2, the form that
        // the size box takes.
        m_toolWidths[it.key()] = int(it.value().pen.widthF());
        m_toolColors[it.key()] = it.value().pen.color();
    }
    // The copies below read what the loop has just stored, so they have to follow it. Without a
    // default hard pen, value() would hand on a width of 0 and an invalid colour.
    const int pen = ToolSelection::T_PEN_PEN;
    for (int key : {int(ToolSelection::T_PEN_POINT2POINT), int(ToolSelection::T_LINE)})
        m_toolWidths[key] = m_toolWidths.value(pen);
    for (int key : {int(ToolSelection::T_PEN_POINT2POINT), int(ToolSelection::T_LINE),
                    int(ToolSelection::T_FILL_BORDER), int(ToolSelection::T_SHAPE)})
        m_toolColors[key] = m_toolColors.value(pen);
    // The fill colour shares the map with the pen colours; updateCurrentToolParams() later puts it
    // into fillColor instead of color.
    m_toolColors[ToolSelection::T_FILL] = settings->fillColor();
}

// Pens are kept apart by their own tool id, while lines, fills, border fills and shapes use the id
// of their group. Two line tools of the group T_LINE therefore share one width and one colour:
// changing the size for one changes it for the other.
int DesktopClassicMenu::currentToolKey() const
{
    const int tool = ToolSelection::instance()->currentTool();
    const int group = ToolSelection::toolGroup(tool);
    if (group == ToolSelection::T_PEN)
        return tool;
    if (group == ToolSelection::T_LINE || group == ToolSelection::T_FILL ||
        group == ToolSelection::T_FILL_BORDER || group == ToolSelection::T_SHAPE)
        return group;
    // A tool of this group counts only if a colour is stored under its own id. contains() is asked
    // because value() would answer an invalid colour for a missing key and hide the difference.
    if (group == 1792 && m_toolColors.contains(tool))
        return tool;
    return -1;
}

// Copies the stored width and colour of the current tool into m_currentParams, without sending
// them. A tool that fits no branch leaves the parameters as they were, and penStyle is not written
// in any branch, so a line style set beforehand survives this call.
void DesktopClassicMenu::updateCurrentToolParams()
{
    const int tool = ToolSelection::instance()->currentTool();
    const int group = ToolSelection::toolGroup(tool);
    if (group == ToolSelection::T_PEN || (group == 1792 && m_toolColors.contains(tool))) {
        m_currentParams.width = m_toolWidths.value(tool);
        m_currentParams.color = m_toolColors.value(tool);
        m_currentParams.fillColor = QColor();
    } else if (group == ToolSelection::T_LINE || group == ToolSelection::T_FILL_BORDER ||
               group == ToolSelection::T_SHAPE) {
        m_currentParams.width = m_toolWidths.value(group);
        m_currentParams.color = m_toolColors.value(group);
        m_currentParams.fillColor = QColor();
    } else if (group == ToolSelection::T_FILL) {
        // Here the two colours swap roles: the stored colour goes into fillColor, and color is
        // made invalid.
        m_currentParams.width = m_toolWidths.value(ToolSelection::T_FILL);
        m_currentParams.color = QColor();
        m_currentParams.fillColor = m_toolColors.value(ToolSelection::T_FILL);
    }
}

// Carries the stored values of the current tool into the Property pop-up; settingsUpdated() goes
// the opposite way. The tool must already be set in ToolSelection, because the key is derived from
// it.
void DesktopClassicMenu::updateSettingsDialog()
{
    const int key = currentToolKey();
    const int group = ToolSelection::toolGroup(ToolSelection::instance()->currentTool());
    if (key < 0 && group != 1792)
        return;
    // Without the blockers, setValue() on the size box would run clickedSettingsSize() while the
    // swatch still shows the previous tool's colour, and settingsUpdated() would store that colour
    // under the new tool's key.
    const QSignalBlocker sliderBlock(m_transparency);
    const QSignalBlocker sizeBlock(m_size);
    if (key >= 0) {
        // The box limits the number to its pen width range, but the map keeps the stored one until
        // settingsUpdated() next reads the box.
        m_size->setValue(m_toolWidths.value(key));
        const QColor color = m_toolColors.value(key);
        m_colorSwatch->setBackgroundColor(color);
        m_transparency->setValue(color.alpha());
    }
    updateCurrentToolParams();
}

// Stores width and colour together, whichever of them the user changed. This relies on the
// controls already showing the current tool's values, which updateSettingsDialog() sees to.
void DesktopClassicMenu::settingsUpdated()
{
    const int key = currentToolKey();
    const int group = ToolSelection::toolGroup(ToolSelection::instance()->currentTool());
    if (key >= 0) {
        m_toolWidths[key] = m_size->value();
        // The swatch's colour includes its alpha, so the transparency needs no map of its own.
        m_toolColors[key] = m_colorSwatch->backgroundColor();
    } else if (group != 1792) {
        return;
    }
    updateCurrentToolParams();
}

// Changes to m_currentParams stay within the menu until this call, so a handler has to finish them
// first.
void DesktopClassicMenu::sendCurrentParams()
{
    ToolSelection::instance()->setCurrentParams(m_currentParams, false);
}

void DesktopClassicMenu::clickedSettingsColor()
{
    const QColor color =
        QColorDialog::getColor(m_colorSwatch->backgroundColor(), parentWidget(), tr("Check colour"));
    // A cancelled dialog answers an invalid colour; leaving here keeps the swatch, the stored
    // colour and the tool unchanged.
    if (!color.isValid())
        return;
    m_colorSwatch->setBackgroundColor(color);
    settingsUpdated();
    sendCurrentParams();
}

// The slider runs from 0 to 255, the scale of QColor's alpha, so its value is used unconverted:
// 128 is about half transparent. The swatch has to change before settingsUpdated(), which takes
// the colour from there.
void DesktopClassicMenu::clickedSettingsTransp(int alpha)
{
    QColor color = m_colorSwatch->backgroundColor();
    color.setAlpha(alpha);
    m_colorSwatch->setBackgroundColor(color);
    settingsUpdated();
    sendCurrentParams();
}

void DesktopClassicMenu::clickedSettingsSize(int width)
{
    // The argument is not needed: when valueChanged arrives, the size box already holds the new
    // value, and settingsUpdated() reads it from the box.
    Q_UNUSED(width)
    settingsUpdated();
    sendCurrentParams();
}

void DesktopClassicMenu::makeCurrentEntry(const QString &item, CustomWidget *entry)
{
    // Unchecking comes before checking because both may concern the same entry. A second click on
    // the current entry clears it and sets it again; in the reverse order it would end up
    // unchecked.
    if (CustomWidget *previous = m_currentEntries.value(item))
        previous->setChecked(false);
    m_currentEntries.insert(item, entry);
    entry->setChecked(true);
}

void DesktopClassicMenu::clickedZoomItem()
{
    hideMore();
    // One slot serves the whole pop-up, and the sender's "name" property tells the entries apart.
    const QString name = sender()->property("name").toString();
    if (name == QLatin1String("Zoom in"))
        emit zoomInRequest();
    else if (name == QLatin1String("Zoom out"))
        emit zoomOutRequest();
}

void DesktopClassicMenu::clickedPenItem()
{
    hideMore();
    auto *entry = qobject_cast<CustomWidget *>(sender());
    // sender() is null when the slot is called directly and not by a signal, and
    // makeCurrentEntry() would then dereference a null entry.
    if (!entry)
        return;
    makeCurrentEntry(QStringLiteral("Pens"), entry);
    const QString name = entry->property("name").toString();
    // The keys must match the entry names given in buildPopups(). The map is built once, at the
    // first click. Note that the Magic Pencil stands among the pens but selects a shape tool.
    static const QMap<QString, int> tools = {
        {QStringLiteral("Pencil"), ToolSelection::T_PEN_PEN},
        {QStringLiteral("Magic Pencil"), ToolSelection::T_SHAPE_FREE},
        {QStringLiteral("Point to Point"), ToolSelection::T_PEN_POINT2POINT},
        {QStringLiteral("Highlighter"), ToolSelection::T_PEN_HIGHTLIGHTER},
        {QStringLiteral("Soft Brush"), ToolSelection::T_PEN_PAINT_BRUSH},
        {QStringLiteral("Calligraphic Pen"), ToolSelection::T_PEN_CHINESE_BRUSH}};
    if (!tools.contains(name))
        return;
    // The tool has to be set first: updateSettingsDialog() asks ToolSelection for the current tool
    // to find the width and colour to load.
    ToolSelection::instance()->setCurrentTool(tools.value(name));
    updateSettingsDialog();
    // The highlighter draws half transparent; its stored colour keeps its own alpha.
    if (name == QLatin1String("Highlighter"))
        m_currentParams.color.setAlphaF(0.5);
    sendCurrentParams();
}

void DesktopClassicMenu::clickedLineItem()
{
    hideMore();
    auto *entry = qobject_cast<CustomWidget *>(sender());
    if (!entry)
        return;
    makeCurrentEntry(QStringLiteral("Line"), entry);
    // buildLinePopup() numbers the entries from 0 to 4 in this property; they are told apart by it
    // and not by a name.
    const int type = entry->property("type").toInt();
    ToolSelection *tools = ToolSelection::instance();
    if (type == 0) {
        m_currentParams.penStyle = Qt::SolidLine;
        tools->setCurrentTool(ToolSelection::T_LINE_LINE);
    } else if (type >= 1 && type <= 4) {
        // Type 0 is the solid line, so the table starts at type 1: type 3 reads styles[2], the
        // dash-dot line. The range test above keeps the index within the four elements.
        static const int styles[] = {Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
        m_currentParams.penStyle = styles[type - 1];
        tools->setCurrentTool(ToolSelection::T_LINE_DOT);
    }
    // Loads the width and colour for the line tool just set and leaves the penStyle chosen above
    // in place.
    updateSettingsDialog();
    sendCurrentParams();
}

void DesktopClassicMenu::clickedEraserItem()
{
    hideMore();
    auto *entry = qobject_cast<CustomWidget *>(sender());
    if (!entry)
        return;
    const QString name = entry->property("name").toString();
    // Clearing the page is no eraser to come back to.
    if (name != QLatin1String("Page Eraser"))
        makeCurrentEntry(QStringLiteral("Eraser"), entry);
    // Only the parameters lose their colours. The colours stored per tool stay in m_toolColors,
    // and choosing a pen loads its own again.
    m_currentParams.color = QColor();
    m_currentParams.fillColor = QColor();
    ToolSelection *tools = ToolSelection::instance();
    // Each name leads to a width and a tool: "Medium" gives width 20 with T_ERASER_LINE.
    static const QMap<QString, QPair<int, int>> erasers = {
        {QStringLiteral("Small"), {10, ToolSelection::T_ERASER_LINE}},
        {QStringLiteral("Medium"), {20, ToolSelection::T_ERASER_LINE}},
        {QStringLiteral("Big"), {40, ToolSelection::T_ERASER_LINE}},
        {QStringLiteral("Ellipse Eraser"), {0, ToolSelection::T_ERASER_SELECTDELETE}},
        {QStringLiteral("Object Eraser"), {0, ToolSelection::T_ERASER_SELECTDELETE}}};
    if (erasers.contains(name)) {
        // The width comes from the table and not from m_toolWidths, so unlike in clickedPenItem()
        // nothing here depends on the new tool being current, and the parameters go out before it
        // is set.
        m_currentParams.width = erasers.value(name).first;
        sendCurrentParams();
        tools->setCurrentTool(erasers.value(name).second);
    } else if (name == QLatin1String("Page Eraser")) {
        // Clearing is a signal and not a tool, so the current tool stays selected afterwards.
        emit tools->clearPage();
    }
}

void DesktopClassicMenu::clickedScratchItem()
{
    hideMore();
    auto *entry = qobject_cast<CustomWidget *>(sender());
    if (!entry)
        return;
    // Only the entry and the tool change here; the width and colour parameters are neither altered
    // nor sent.
    makeCurrentEntry(QStringLiteral("Scratch Card"), entry);
    const QString name = entry->property("name").toString();
    if (name == QLatin1String("Scratch Card Area"))
        ToolSelection::instance()->setCurrentTool(ToolSelection::T_SCRATCHCARD);
    else if (name == QLatin1String("Scratch Card Brush"))
        ToolSelection::instance()->setCurrentTool(ToolSelection::T_ERASER_SCRATCHCARD);
}

// A cancelled colour dialog changes nothing (the dialog answers an invalid colour then).
void DesktopClassicMenu::setPageBackgroundColor(const QColor &color)
{
    if (!color.isValid())
        return;
    // Built afresh with just the colour set, so no picture or path from an earlier background is
    // carried over.
    PageBackground background;
    background.color = color;
    ToolSelection::instance()->setPageBackground(background);
}

void DesktopClassicMenu::clickedInsertItem()
{
    // The pop-up is closed before the branches, because the file and colour dialogs below do not
    // return until the user has finished with them.
    m_popups.value(QStringLiteral("Insert"))->hideWidget();
    hideMore();
    const QString name = sender()->property("name").toString();
    ToolSelection *tools = ToolSelection::instance();
    static const QMap<QString, QString> fileKinds = {
        {QStringLiteral("Office"), QStringLiteral("Office (*.doc)")},
        {QStringLiteral("Flash"), QStringLiteral("Flash (*.swf)")},
        {QStringLiteral("Video"), QStringLiteral("Video (*.wmv *.avi *.mp3)")}};
    if (fileKinds.contains(name) || name == QLatin1String("Image")) {
        const QString filter = name == QLatin1String("Image") ? Settings::instance()->imageFormatFilters()
                                                              : fileKinds.value(name);
        const QString path = getFilePath(filter);
        // A cancelled file dialog gives an empty path, and then no item is added.
        if (!path.isEmpty())
            ViewController::instance()->addFileItem(path, QPoint(0, 0));
    } else if (name == QLatin1String("Chart")) {
        tools->selectMiniTool(ToolSelection::MT_CHART);
    } else if (name == QLatin1String("Table")) {
        tools->selectMiniTool(ToolSelection::MT_TABLE);
    } else if (name == QLatin1String("Background Colour")) {
        // The dialog starts at white; if it is cancelled, setPageBackgroundColor() drops the
        // invalid colour.
        setPageBackgroundColor(QColorDialog::getColor(Qt::white, nullptr, QString()));
    } else if (name == QLatin1String("Background Image")) {
        const QString path = getFilePath(Settings::instance()->imageFormatFilters());
        if (path.isEmpty())
            return;
        PageBackground background;
        // The picture and its path are set together, so that the background holds both the pixmap
        // to draw and the file it came from.
        background.pixmap = PictureBounds::pixmapFromFile(path);
        background.pixmapPath = path;
        background.placement = qint16(BgType::STRETCHED);
        tools->setPageBackground(background);
    } else if (name == QLatin1String("Clear Background")) {
        // Clearing means setting a plain white background, which also replaces a picture.
        setPageBackgroundColor(Qt::white);
    }
}

void DesktopClassicMenu::clickedMathItem()
{
    m_popups.value(QStringLiteral("Math Tools"))->hideWidget();
    hideMore();
    static const QMap<QString, int> tools = {
        {QStringLiteral("Ruler"), ToolSelection::MMT_RULER},
        {QStringLiteral("Triangle"), ToolSelection::MMT_SETQUARD_45},
        {QStringLiteral("Protractor"), ToolSelection::MMT_PROTRACTOR},
        {QStringLiteral("GeoProtractor"), ToolSelection::MMT_GEOPROTRACTOR},
        {QStringLiteral("Protractor180360"), ToolSelection::MMT_PROTRACTOR_TOGGLEABLE},
        {QStringLiteral("Compasses"), ToolSelection::MMT_COMPASSES},
        {QStringLiteral("Function"), ToolSelection::MMT_FUNCTION_GRAPH},
        {QStringLiteral("Math Formula"), ToolSelection::MMT_FORMULA_RECOGNITION}};
    const QString name = sender()->property("name").toString();
    // A name that is not in the table is ignored; value() alone would turn it into tool number 0.
    if (tools.contains(name))
        ToolSelection::instance()->selectMathTool(tools.value(name));
}

void DesktopClassicMenu::clickedOthersItem()
{
    m_popups.value(QStringLiteral("Others"))->hideWidget();
    hideMore();
    static const QMap<QString, int> tools = {
        {QStringLiteral("Shade"), ToolSelection::MT_SHADE},
        {QStringLiteral("Black Screen"), ToolSelection::MT_BLACKSCREEN},
        {QStringLiteral("Screen Capture"), ToolSelection::MT_SCREENSHOT},
        {QStringLiteral("Screen Record"), ToolSelection::MT_SCREEN_CAMERA},
        {QStringLiteral("Spotlight"), ToolSelection::MT_SPOT_LIGHT},
        {QStringLiteral("Exhibition Stand"), ToolSelection::MT_PHYSICAL_SHOW}};
    const QString name = sender()->property("name").toString();
    if (tools.contains(name))
        ToolSelection::instance()->selectMiniTool(tools.value(name));
    else if (name == QLatin1String("On-Screen Keyboard"))
        emit ToolSelection::instance()->showKeyboard();
}

// The program is started by itself with its arguments as a list: nothing in the record passes
// through a shell or a command line that is split again.
void DesktopClassicMenu::clickedCustomItem()
{
    const QString name = sender()->property("name").toString();
    Settings *settings = Settings::instance();
    // The application is looked up again at the click, since the settings may have changed after
    // the pop-up was filled. indexOf() gives -1 for a name that is gone, and the first match if a
    // name occurs twice.
    const int index = settings->customToolsName().indexOf(name);
    m_popups.value(QStringLiteral("External Apps"))->hideWidget();
    hideMore();
    if (index < 0)
        return;
    // A record is split at "~;" into program, arguments and folder: "a~;b,c~;d" starts a with the
    // arguments b and c in folder d. value() yields an empty string for a missing field, so the
    // record "a" alone is enough.
    const QStringList fields = settings->customToolsDescription().value(index).split(QStringLiteral("~;"));
    const QString program = fields.value(0);
    const QString arguments = fields.value(1);
    const QString folder = fields.value(2);
    if (program.isEmpty())
        return;
    // Splitting an empty string would give a list with one empty element, and the program would
    // receive an empty argument. A comma always separates, so a single argument cannot contain
    // one.
    const QStringList list = arguments.isEmpty() ? QStringList() : arguments.split(QLatin1Char(','));
    if (!QProcess::startDetached(program, list, folder))
        qWarning() << "DesktopClassicMenu: could not start" << program;
}

// Each successful choice moves m_fileFolder, so the next dialog opens where the last file was
// found, whichever entry asked for it. A cancelled dialog returns an empty string and leaves the
// folder alone.
QString DesktopClassicMenu::getFilePath(QString filter)
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open File"), m_fileFolder.absolutePath(), filter);
    if (path.isEmpty())
        return QString();
    m_fileFolder = QFileInfo(path).absoluteDir();
    return path;
}
