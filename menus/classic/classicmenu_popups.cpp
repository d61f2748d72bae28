// ClassicMenu: the item pop-ups under or over the main items (File, Zoom, Pens, Line, Shape,
// 3D Shape, Eraser, Insert, Scratch Card, Math Tools, Others, Text) and their entry slots.
#include "menus/classic/classicmenu.h"

#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/pagebackground.h"
#include "menus/classic/classicmenubackgroungs.h"

#include <QColorDialog>
#include <QCursor>
#include <QHBoxLayout>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The External Apps pop-up sets the same grey with its own literal, so a change here has to be
// repeated there.
const QColor kPopupColor(213, 213, 213);
// Ends with a slash because the builders append folder names such as "File/" directly.
const QString kClassic = QStringLiteral(":/icons/icons/classicMenu/");

using Entries = QList<QPair<QString, QString>>; // entry name, icon file

// A null sender or a missing property gives an empty string, which matches none of the entry
// names, so the slots then do nothing for it.
QString senderName(QObject *sender)
{
    return sender ? sender->property("name").toString() : QString();
}

// The Line pop-up's rows: icon, tool, pen style.
struct LineRow
{
    const char *icon;
    int tool;
    Qt::PenStyle style;
};

// The position in this table is the "type" property of the pop-up's rows, and clickedLineItem()
// uses it as an index back into the table. Reordering rows is therefore harmless, but a row cannot
// be found by its tool: four of them share T_LINE_DOT and differ only in pen style.
const LineRow kLineRows[] = {
    {":/icons/icons/classicMenu/Line/line-line.png", ToolSelection::T_LINE_LINE, Qt::SolidLine},
    {":/icons/icons/classicMenu/Line/style-dash.png", ToolSelection::T_LINE_DOT, Qt::DashLine},
    {":/icons/icons/classicMenu/Line/Style-dot.png", ToolSelection::T_LINE_DOT, Qt::DotLine},
    {":/icons/icons/classicMenu/Line/style-dash-dot.png", ToolSelection::T_LINE_DOT, Qt::DashDotLine},
    {":/icons/icons/classicMenu/Line/style-dash-dot-dot.png", ToolSelection::T_LINE_DOT, Qt::DashDotDotLine},
    {":/icons/icons/modernMenu/Tools/LineTools/Arrow.png", ToolSelection::T_LINE_ARROW, Qt::SolidLine},
    {":/icons/icons/modernMenu/Tools/LineTools/ParallelLine.png", ToolSelection::T_LINE_PARALLEL,
     Qt::SolidLine},
    {":/icons/icons/modernMenu/Tools/LineTools/WaveLine.png", ToolSelection::T_LINE_WAVE, Qt::SolidLine},
    {":/icons/icons/modernMenu/Tools/LineTools/Arc.png", ToolSelection::T_LINE_ARC, Qt::SolidLine},
    {":/icons/icons/modernMenu/Tools/LineTools/LineSegment.png", ToolSelection::T_LINE_SEGMENT,
     Qt::SolidLine},
    {":/icons/icons/modernMenu/Tools/LineTools/RubberBand.png", ToolSelection::T_LINE_RUBBER_BAND,
     Qt::SolidLine},
};

// Serves both the Shape and the 3D Shape slots. The keys have to match the tile names given to
// addTiles() letter by letter, including "Parellelogram"; a tile with a name not found here gets
// checked but selects no tool.
const QMap<QString, int> &shapeTools()
{
    // Built on the first call and kept, so the returned reference stays valid for later calls.
    static const QMap<QString, int> tools = {
        {QStringLiteral("Rectangle"), ToolSelection::T_SHAPE_RECTANGLE},
        {QStringLiteral("Circle"), ToolSelection::T_SHAPE_CIRCLE},
        {QStringLiteral("Ellipse"), ToolSelection::T_SHAPE_ELLIPSE},
        {QStringLiteral("Parellelogram"), ToolSelection::T_SHAPE_PARALLELOGRAM},
        {QStringLiteral("Trapezoidal"), ToolSelection::T_SHAPE_TRAPEZOIDAL},
        {QStringLiteral("Right Triangle"), ToolSelection::T_SHAPE_RIGHT_TRIANGLE},
        {QStringLiteral("Triangle"), ToolSelection::T_SHAPE_TRIANGLE},
        {QStringLiteral("Pentacle"), ToolSelection::T_SHAPE_PENTACLE},
        {QStringLiteral("Pentagon"), ToolSelection::T_SHAPE_PENTAGON},
        {QStringLiteral("Hexagon"), ToolSelection::T_SHAPE_HEXAGON},
        {QStringLiteral("Graphic Recognition"), ToolSelection::T_SHAPE_FREE},
        {QStringLiteral("Cube"), ToolSelection::T_3DSHAPE_CUBE},
        {QStringLiteral("Cylinder"), ToolSelection::T_3DSHAPE_CYLINDER},
        {QStringLiteral("Roundtable"), ToolSelection::T_3DSHAPE_ROUNDTABLE},
        {QStringLiteral("Cone"), ToolSelection::T_3DSHAPE_CONE},
        {QStringLiteral("Three Pyramid"), ToolSelection::T_3DSHAPE_THREEPYRAMID},
        {QStringLiteral("Four Pyramid"), ToolSelection::T_3DSHAPE_FOURPYRAMID},
        {QStringLiteral("Sphere"), ToolSelection::T_3DSHAPE_SPHERE},
        {QStringLiteral("Hemisphere"), ToolSelection::T_3DSHAPE_HEMISPHERE},
        {QStringLiteral("Dihedral"), ToolSelection::T_3DSHAPE_DIHEDRAL},
    };
    return tools;
}

} // namespace

// ---- building

CustomWidget *ClassicMenu::newPopup(const QString &group, int spacing)
{
    // The pop-up is a child of the bar's parent rather than of the bar, so it is not clipped to
    // the bar's area.
    auto *popup = new CustomWidget(parentWidget());
    popup->setObjectName(QStringLiteral("classicPopup ") + group);
    auto *row = new QHBoxLayout(popup);
    row->setContentsMargins(0, 0, 0, 0);
    // A negative spacing means "leave the style's default"; the File, Zoom and Line pop-ups ask
    // for that with -1.
    if (spacing >= 0)
        row->setSpacing(spacing);
    popup->setAutoHide(true);
    popup->setBackgroundColor(kPopupColor);
    connect(popup, &CustomWidget::focusOut, this, QOverload<QPoint>::of(&ClassicMenu::dialogHidden));
    // The group name is the key under which the click slots fetch the pop-up to hide it, so it
    // must be the same string in both places.
    m_popups.insert(group, popup);
    return popup;
}

// Creates one tile per "name|icon" entry, connects it to the slot and sizes the pop-up. It returns
// the first tile, or null for an empty list; pop-ups that remember a choice store that tile as
// their initial entry.
CustomWidget *ClassicMenu::addTiles(CustomWidget *popup, const QStringList &names, const QString &iconFolder,
                                    const char *slot)
{
    CustomWidget *first = nullptr;
    for (const QString &entry : names) {
        // "New|newFile.png" splits at 3 into the name "New" and the icon "newFile.png". Without a
        // bar the index is -1, and left(-1) and mid(0) both give the whole text.
        const int split = entry.indexOf(QLatin1Char('|'));
        const QString name = entry.left(split);
        const QString icon = entry.mid(split + 1);
        // An icon that starts with a colon is already a full resource path, as for FileExchange;
        // other icons get the folder put in front.
        CustomWidget *tile = createWidget(name, icon.startsWith(QLatin1Char(':')) ? icon : iconFolder + icon);
        tile->setParent(popup);
        // setParent() hides a widget, so the tile must be shown again explicitly. It becomes
        // visible together with the pop-up.
        tile->show();
        // The slot arrives as SLOT() text and is looked up at run time, so a misspelt or
        // undeclared slot still compiles and only produces a warning when the pop-up is built.
        connect(tile, SIGNAL(clicked()), this, slot);
        popup->layout()->addWidget(tile);
        if (!first)
            first = tile;
    }
    fitTilePopup(popup);
    return first;
}

// Derives the size from the tile count. Six tiles with spacing 6 at scale 1 give 36 + 300 = 336 by
// 65; at scale 1.5 they give 36 + 450 = 486 by 97, since the spacing is not scaled and fractions
// are cut off.
void ClassicMenu::fitTilePopup(CustomWidget *popup)
{
    int n = 0;
    // children() also holds the layout; the cast gives null for it, so only tiles are counted.
    for (QObject *child : popup->children())
        n += qobject_cast<CustomWidget *>(child) ? 1 : 0;
    const int spacing = popup->layout()->spacing();
    popup->setGeometry(0, 0, int(n * spacing + n * 50 * m_scale), int(65 * m_scale));
    popup->hide();
}

void ClassicMenu::buildFilePopup()
{
    // The returned tile is dropped here: these entries are commands, and none of them stays
    // checked as the last choice.
    addTiles(newPopup(QStringLiteral("File"), -1),
             {"New|newFile.png", "Open|open.png", "Export|export.png", "Import|import.png", "Save|save.png",
              "Save As|saveAs.png", "Save PDF|formatPdf.png", "Save Image|formatJpg.png",
              "Print Current Page|print.png", "Print|print.png", "Save Pptx|formatPPTX.png"},
             kClassic + QStringLiteral("File/"), SLOT(clickedPageItem()));
}

void ClassicMenu::buildZoomPopup()
{
    addTiles(newPopup(QStringLiteral("Zoom"), -1),
             {"Zoom in|zoom-in.png", "Zoom out|zoom-out.png", "Reset|roam-reset.png", "Zoom area|zoom.png"},
             kClassic + QStringLiteral("Zoom/"), SLOT(clickedZoomItem()));
}

void ClassicMenu::buildPensPopup()
{
    // Pencil is the first entry and so becomes the remembered pen before anything has been
    // clicked. Its tile is not marked as checked at this point.
    m_lastPenEntry = addTiles(newPopup(QStringLiteral("Pens"), 6),
                              {"Pencil|pencil.png", "Magic Pencil|penMagic.png", "Point to Point|penP2P.png",
                               "Highlighter|penHighlighter.png", "Soft Brush|penSoft.png",
                               "Calligraphic Pen|penCalligraph.png"},
                              kClassic + QStringLiteral("Pen/"), SLOT(clickedPenItem()));
}

void ClassicMenu::buildLinePopup()
{
    CustomWidget *popup = newPopup(QStringLiteral("Line"), -1);
    // newPopup() has already installed a horizontal row. A widget holds only one layout and Qt
    // refuses a second, so the row must be deleted before the column is created.
    delete popup->layout();
    auto *column = new QVBoxLayout(popup);
    column->setContentsMargins(0, 0, 0, 0);
    const int rowW = int(125 * m_scale);
    const int rowH = int(25 * m_scale);
    int type = 0;
    for (const LineRow &row : kLineRows) {
        auto *entry = new CustomWidget(popup);
        entry->setFixedSize(rowW, rowH);
        entry->setIconPaths(QString::fromLatin1(row.icon), QString(), Qt::KeepAspectRatio);
        // The number stored is the row's index in kLineRows. After the loop the same counter holds
        // the number of rows, which the height below relies on.
        entry->setProperty("type", type++);
        entry->setBackgroundColors(QColor(), QColor(232, 255, 255));
        connect(entry, &CustomWidget::clicked, this, &ClassicMenu::clickedLineItem);
        column->addWidget(entry);
        // Only the first row passes this test, unless an entry was already remembered.
        if (!m_lastLineEntry)
            m_lastLineEntry = entry;
    }
    // At scale 1 and with a column spacing of 6, the 11 rows give 11 * (6 + 25) = 341 in height.
    popup->setGeometry(0, 0, rowW, type * (column->spacing() + rowH));
    popup->hide();
}

void ClassicMenu::buildShapePopup()
{
    m_lastShapeEntry =
        addTiles(newPopup(QStringLiteral("Shape"), 6),
                 {"Rectangle|Rectangle.png", "Circle|Circle.png", "Ellipse|Ellipse.png",
                  "Parellelogram|Parellelogram.png", "Trapezoidal|Trapezoidal.png",
                  "Right Triangle|RightTriangle.png", "Triangle|Triangle.png", "Pentacle|Pentacle.png",
                  "Pentagon|Pentagon.png", "Hexagon|Hexagon.png", "Graphic Recognition|Free.png"},
                 kClassic + QStringLiteral("Shape/"), SLOT(clickedShapeItem()));
}

void ClassicMenu::build3DShapePopup()
{
    // The 3D shapes remember their last entry separately from the flat ones, so a choice in one
    // pop-up does not uncheck a tile in the other.
    m_last3DShapeEntry =
        addTiles(newPopup(QStringLiteral("3D Shape"), 6),
                 {"Cube|cube.png", "Cylinder|cylinder.png", "Roundtable|roundtable.png", "Cone|cone.png",
                  "Three Pyramid|threePyramid.png", "Four Pyramid|fourPyramid.png", "Sphere|sphere.png",
                  "Hemisphere|hemisphere.png", "Dihedral|dihedral.png"},
                 kClassic + QStringLiteral("Shape3D/"), SLOT(clicked3DShapeItem()));
}

void ClassicMenu::buildEraserPopup()
{
    // Page Eraser sits among the tiles, but its slot returns before the choice is stored, so it
    // never becomes the remembered eraser.
    m_lastEraserEntry = addTiles(newPopup(QStringLiteral("Eraser"), 6),
                                 {"Small|eraserSmall.png", "Medium|eraserMiddle.png", "Big|eraserBig.png",
                                  "Ellipse Eraser|eraserEllipse.png", "Object Eraser|eraserObject.png",
                                  "Page Eraser|eraserPage.png"},
                                 kClassic + QStringLiteral("Eraser/"), SLOT(clickedEraserItem()));
}

void ClassicMenu::buildInsertPopup()
{
    addTiles(newPopup(QStringLiteral("Insert"), 6),
             {"Office|office.png", "Image|image.png", "Flash|flash.png", "Video|video.png", "Chart|chart.png",
              "Table|table.png", "Background Colour|bgColor.png", "Background Image|bgImage.png",
              "Clear Background|bgClear.png"},
             kClassic + QStringLiteral("Insert/"), SLOT(clickedInsertItem()));
}

void ClassicMenu::buildScratchPopup()
{
    addTiles(newPopup(QStringLiteral("Scratch Card"), 6),
             {"Scratch Card Area|scratchArea.png", "Scratch Card Brush|scratchBrush.png"},
             kClassic + QStringLiteral("Scratch/"), SLOT(clickedScratchItem()));
}

void ClassicMenu::buildMathPopup()
{
    // Ten tiles with spacing 6 make the pop-up 560 wide at scale 1. A new tile here also needs a
    // row in the map of clickedMathItem(), or a click on it merely closes the pop-up.
    addTiles(newPopup(QStringLiteral("Math Tools"), 6),
             {"Ruler|ruler.png", "Triangle 30|triangle30.png", "Triangle 45|triangle.png",
              "Protractor|protractor.png", "GeoProtractor|protractor.png", "Compasses|compasses.png",
              "Function|function.png", "Math Formula|mathFormula.png", "Coordinate System|coordinate.png",
              "Calculator|calculator.png"},
             kClassic + QStringLiteral("Math/"), SLOT(clickedMathItem()));
}

void ClassicMenu::buildOthersPopup()
{
    // The two icons that begin with a colon lie outside the Others folder and are used as full
    // paths. Names added here have to be handled in clickedOthersItem(), either in its map or in
    // its chain of comparisons.
    addTiles(newPopup(QStringLiteral("Others"), 6),
             {"Shade|shade.png", "Black Screen|blackScreen.png", "Full Screen Edit|fullScreen.png",
              "Screen Capture|screenCapture.png", "Screen Record|screenRecord.png", "Spotlight|spotlight.png",
              "Visualiser|exhibition.png", "On-Screen Keyboard|keyboard.png", "Screen Wrap|screenWrap.png",
              "Clock|clock.png", "Calendar|calendar.png", "Timer|timer.png", "Page Replay|pageReplay.png",
              "Board In Board|boardInBoard.png",
              "FileExchange|:/fileexchange/icons/fileexchange/sendFile_active.png",
              "ImageOcr|:/icons/icons/imageOcr/icon.png", "Student Panel|studentPanel.png"},
             kClassic + QStringLiteral("Others/"), SLOT(clickedOthersItem()));
}

void ClassicMenu::buildTextPopup()
{
    m_lastTextEntry = addTiles(newPopup(QStringLiteral("Text"), 6),
                               {"Text|text.png", "Handwriting|handwriting.png", "SpeechToText|stt.png"},
                               kClassic + QStringLiteral("Text/"), SLOT(clickedTextItem()));
}

void ClassicMenu::buildBackgroundPicker()
{
    // The picker is kept in its own member and not in m_popups, so code that looks pop-ups up by
    // group does not find it. It has its own focus handler for the same reason.
    m_backgrounds = new ClassicMenuBackgroungs(parentWidget());
    m_backgrounds->setBackgroundColor(kPopupColor);
    connect(m_backgrounds, &CustomWidget::focusOut, this, &ClassicMenu::backgroundDialogFocusOut);
    connect(m_backgrounds, &ClassicMenuBackgroungs::bgFromFileRequest, this,
            &ClassicMenu::loadBackgroundFromFile);
    m_backgrounds->hide();
}

// ---- what the entries do

bool ClassicMenu::closeChoosingPopup(const QString &group)
{
    // The flag marks a click made by the program: the pop-up then stays as it is and false is
    // returned. The flag is used up by one call, so a slot must call this once per click, even on
    // a path that returns early.
    if (m_programmaticClick) {
        m_programmaticClick = false;
        return false;
    }
    hideMore();
    m_popups.value(group)->hideWidget();
    return true;
}

// The first argument is a reference to the member that remembers the group's choice, so the member
// itself is updated. A null entry leaves the old choice standing.
void ClassicMenu::chooseEntry(CustomWidget *&last, CustomWidget *entry)
{
    if (!entry)
        return;
    // Unchecking comes first on purpose of order: when the same entry is clicked again, last and
    // entry are one widget, and the reverse order would leave it unchecked.
    if (last)
        last->setChecked(false);
    last = entry;
    entry->setChecked(true);
}

// The order matters: updateSettingsDialog() asks ToolSelection for the current tool and computes
// m_currentParams for it, so the tool is set first and the parameters are passed on last.
void ClassicMenu::selectToolWithParams(int tool)
{
    ToolSelection *tools = ToolSelection::instance();
    tools->setCurrentTool(tool);
    updateSettingsDialog();
    tools->setCurrentParams(m_currentParams, false);
}

void ClassicMenu::insertFileWithFilter(const QString &filter)
{
    // An empty path means that no file was chosen, and nothing is inserted.
    const QString path = getFilePath(filter);
    if (!path.isEmpty())
        ViewController::instance()->addFileItem(path, QPoint(0, 0));
}

void ClassicMenu::clickedPageItem()
{
    m_popupOwner = nullptr;
    // The pop-up is dealt with before the command is sent, so it is not left open over a dialog
    // that a receiver may bring up.
    closeChoosingPopup(QStringLiteral("File"));
    Settings *settings = Settings::instance();
    // The entries only emit signals of Settings, apart from Import, which inserts the file itself.
    // Mind the names: "Save" goes to quickSave(), while "Save As" goes to save().
    const QString name = senderName(sender());
    if (name == QLatin1String("New"))
        emit settings->newDocument();
    else if (name == QLatin1String("Open"))
        emit settings->open();
    else if (name == QLatin1String("Export"))
        emit settings->pageExportAsImage();
    else if (name == QLatin1String("Import"))
        insertFileWithFilter(settings->officeFileFilter());
    else if (name == QLatin1String("Save"))
        emit settings->quickSave();
    else if (name == QLatin1String("Save As"))
        emit settings->save();
    else if (name == QLatin1String("Save PDF"))
        emit settings->saveAsPdf();
    else if (name == QLatin1String("Save Image"))
        emit settings->saveAsPicture();
    else if (name == QLatin1String("Print Current Page"))
        emit settings->printCurrent(true);
    else if (name == QLatin1String("Print"))
        emit settings->print(false);
    else if (name == QLatin1String("Save Pptx"))
        emit settings->saveAsPptx();
}

void ClassicMenu::clickedZoomItem()
{
    m_popupOwner = nullptr;
    const QString name = senderName(sender());
    // Zooming in, zooming out and resetting leave the pop-up open, so they can be clicked several
    // times in a row. Only "Zoom area" closes it, as it starts a tool to be used on the page.
    if (name == QLatin1String("Zoom in")) {
        emit zoomInRequest();
    } else if (name == QLatin1String("Zoom out")) {
        emit zoomOutRequest();
    } else if (name == QLatin1String("Reset")) {
        emit resetPageTransform();
    } else if (name == QLatin1String("Zoom area")) {
        ToolSelection::instance()->selectMiniTool(ToolSelection::MT_MAGNIFIER);
        m_popups.value(QStringLiteral("Zoom"))->hideWidget();
        hideMore();
    }
}

void ClassicMenu::clickedPenItem()
{
    m_popupOwner = nullptr;
    auto *entry = qobject_cast<CustomWidget *>(sender());
    closeChoosingPopup(QStringLiteral("Pens"));
    chooseEntry(m_lastPenEntry, entry);
    const QString name = senderName(entry);
    // The tile is already checked here; a name without a tool in m_penTools ends the slot with the
    // previous tool still current.
    if (!m_penTools.contains(name))
        return;
    ToolSelection *tools = ToolSelection::instance();
    tools->setCurrentTool(m_penTools.value(name));
    if (name == QLatin1String("Highlighter")) {
        m_currentParams.color.setAlphaF(0.5);
        m_settingsTransparent->setValue(m_currentParams.color.alpha());
    }
    updateSettingsDialog();
    tools->setCurrentParams(m_currentParams, false);
}

void ClassicMenu::clickedLineItem()
{
    m_popupOwner = nullptr;
    auto *entry = qobject_cast<CustomWidget *>(sender());
    closeChoosingPopup(QStringLiteral("Line"));
    chooseEntry(m_lastLineEntry, entry);
    // Without a sender the type is -1, which the range check below turns away before the table is
    // read.
    const int type = entry ? entry->property("type").toInt() : -1;
    if (type < 0 || type >= int(sizeof(kLineRows) / sizeof(kLineRows[0])))
        return;
    // Style and pattern are set before the tool is selected because selectToolWithParams() passes
    // m_currentParams on. The recomputation in between touches only width and colours, so the
    // style chosen here gets through.
    m_currentParams.dashPattern.clear();
    m_currentParams.penStyle = kLineRows[type].style;
    selectToolWithParams(kLineRows[type].tool);
}

void ClassicMenu::clickedShapeItem()
{
    m_popupOwner = nullptr;
    auto *entry = qobject_cast<CustomWidget *>(sender());
    closeChoosingPopup(QStringLiteral("Shape"));
    chooseEntry(m_lastShapeEntry, entry);
    const QString name = senderName(entry);
    // The test is needed because value() would return 0 for an unknown name, and that number would
    // then be selected as a tool.
    if (shapeTools().contains(name))
        selectToolWithParams(shapeTools().value(name));
}

void ClassicMenu::clicked3DShapeItem()
{
    m_popupOwner = nullptr;
    auto *entry = qobject_cast<CustomWidget *>(sender());
    closeChoosingPopup(QStringLiteral("3D Shape"));
    chooseEntry(m_last3DShapeEntry, entry);
    const QString name = senderName(entry);
    // Cube and the other solids are looked up in the same map as the flat shapes; only the
    // remembered entry and the pop-up differ from clickedShapeItem().
    if (shapeTools().contains(name))
        selectToolWithParams(shapeTools().value(name));
}

void ClassicMenu::clickedEraserItem()
{
    m_popupOwner = nullptr;
    auto *entry = qobject_cast<CustomWidget *>(sender());
    const QString name = senderName(entry);
    // Called before the Page Eraser branch, so that the mark of a programmatic click is used up on
    // that path as well.
    closeChoosingPopup(QStringLiteral("Eraser"));
    ToolSelection *tools = ToolSelection::instance();
    if (name == QLatin1String("Page Eraser")) {
        // Clearing the page is a command, not a tool: reopening the pop-up keeps the last eraser.
        emit tools->clearPage();
        return;
    }
    chooseEntry(m_lastEraserEntry, entry);
    // The erasers bypass the table: colours and width go straight into m_currentParams, and the
    // stored pen values stay intact. The next pen or shape computes its own parameters again.
    m_currentParams.color = QColor();
    m_currentParams.fillColor = QColor();
    static const QMap<QString, QPair<int, QString>> sizes = {
        {QStringLiteral("Small"), {10, QStringLiteral(":/icons/icons/eraserIcon10.png")}},
        {QStringLiteral("Medium"), {20, QStringLiteral(":/icons/icons/eraserIcon20.png")}},
        {QStringLiteral("Big"), {40, QStringLiteral(":/icons/icons/eraserIcon40.png")}},
    };
    if (sizes.contains(name)) {
        const auto size = sizes.value(name);
        m_currentParams.width = size.first;
        // A hot spot of -1, -1 makes Qt use the centre of the picture, so the eraser acts around
        // the middle of its cursor.
        ViewController::instance()->setViewCursor(QCursor(QPixmap(size.second), -1, -1));
        // "Medium" sends width 20. Here the parameters go out before the tool is set, the reverse
        // of selectToolWithParams(), which has to know the tool before it can compute them.
        tools->setCurrentParams(m_currentParams, false);
        tools->setCurrentTool(ToolSelection::T_ERASER_LINE);
    } else if (name == QLatin1String("Ellipse Eraser") || name == QLatin1String("Object Eraser")) {
        m_currentParams.width = 0;
        tools->setCurrentParams(m_currentParams, false);
        tools->setCurrentTool(ToolSelection::T_ERASER_SELECTDELETE);
    }
}

void ClassicMenu::clickedInsertItem()
{
    m_popupOwner = nullptr;
    const QString name = senderName(sender());
    CustomWidget *insert = m_popups.value(QStringLiteral("Insert"));
    Settings *settings = Settings::instance();
    ToolSelection *tools = ToolSelection::instance();
    // The file entries call this before their dialog opens, so the pop-ups are gone while a file
    // is being chosen. The mini tools and the colour entries call it afterwards.
    const auto hidePopups = [this, insert] {
        insert->hideWidget();
        hideMore();
    };
    if (name == QLatin1String("Office")) {
        hidePopups();
        insertFileWithFilter(settings->officeFileFilter());
    } else if (name == QLatin1String("Image")) {
        hidePopups();
        // Builds a filter in Qt's file dialog syntax. With the suffixes png and jpg the first part
        // reads "All types (*.png *.jpg )", and ";;" separates it from the filters of the single
        // formats.
        QString filter = QStringLiteral("All types (");
        for (const QString &suffix : settings->supportedImageFormats())
            filter += QStringLiteral("*.") + suffix + QLatin1Char(' ');
        filter += QStringLiteral(");; ") + settings->imageFormatFilters();
        insertFileWithFilter(filter);
    } else if (name == QLatin1String("Flash")) {
        hidePopups();
        insertFileWithFilter(QStringLiteral("Flash (*.swf)"));
    } else if (name == QLatin1String("Video")) {
        hidePopups();
        insertFileWithFilter(settings->mediaFileFilter(true));
    } else if (name == QLatin1String("Chart")) {
        tools->selectMiniTool(ToolSelection::MT_CHART);
        hidePopups();
    } else if (name == QLatin1String("Table")) {
        tools->selectMiniTool(ToolSelection::MT_TABLE);
        hidePopups();
    } else if (name == QLatin1String("Background Colour")) {
        const QColor color = QColorDialog::getColor(Qt::white, nullptr, QString());
        // A cancelled dialog gives an invalid colour and changes nothing.
        if (color.isValid()) {
            // A fresh PageBackground with only the colour set replaces the page's background;
            // nothing is carried over from the old one.
            PageBackground background;
            background.color = color;
            tools->setPageBackground(background);
        }
        hidePopups();
    } else if (name == QLatin1String("Background Image")) {
        hidePopups();
        m_popupOwner = nullptr;
        QWidget *parent = parentWidget();
        const QRect area = parent ? parent->rect() : QRect();
        // QRect::right() is left + width - 1, so a parent 1920 wide gives 959 as the middle. A
        // picker 600 wide then starts at 959 - 300 = 659.
        const int m = (area.left() + area.right()) / 2;
        const int x = int(m - m_backgrounds->width() * 0.5);
        // With the bar at the top, the picker goes 5 pixels below it, otherwise 5 pixels above a
        // bar at the bottom: 1080 - 200 - 65 - 5 = 810 for a picker 200 high and a bar 65 high.
        // The "this->" is required, because y alone would name the variable being declared.
        const int y = this->y() == 0 ? height() + 5 : area.height() - m_backgrounds->height() - height() - 5;
        m_backgrounds->move(x, y);
        m_backgrounds->showWidget(false, true);
    } else if (name == QLatin1String("Clear Background")) {
        // Clearing means setting a plain white background, not removing the background.
        PageBackground background;
        background.color = Qt::white;
        tools->setPageBackground(background);
        hidePopups();
    }
}

void ClassicMenu::clickedScratchItem()
{
    m_popupOwner = nullptr;
    m_popups.value(QStringLiteral("Scratch Card"))->hideWidget();
    hideMore();
    // sender() remains valid until the slot returns, so the name can still be read after the
    // pop-up has been hidden.
    const QString name = senderName(sender());
    ToolSelection *tools = ToolSelection::instance();
    if (name == QLatin1String("Scratch Card Area"))
        tools->setCurrentTool(ToolSelection::T_SCRATCHCARD);
    else if (name == QLatin1String("Scratch Card Brush"))
        tools->setCurrentTool(ToolSelection::T_ERASER_SCRATCHCARD);
}

void ClassicMenu::clickedMathItem()
{
    m_popupOwner = nullptr;
    hideMore();
    m_popups.value(QStringLiteral("Math Tools"))->hideWidget();
    // Built once and shared by later clicks. The keys repeat the tile names of buildMathPopup(),
    // and a name missing here selects nothing.
    static const QMap<QString, int> mathTools = {
        {QStringLiteral("Ruler"), ToolSelection::MMT_RULER},
        {QStringLiteral("Triangle 30"), ToolSelection::MMT_SETQUARD_30},
        {QStringLiteral("Triangle 45"), ToolSelection::MMT_SETQUARD_45},
        {QStringLiteral("Protractor"), ToolSelection::MMT_PROTRACTOR},
        {QStringLiteral("GeoProtractor"), ToolSelection::MMT_GEOPROTRACTOR},
        {QStringLiteral("Compasses"), ToolSelection::MMT_COMPASSES},
        {QStringLiteral("Function"), ToolSelection::MMT_FUNCTION_GRAPH},
        {QStringLiteral("Math Formula"), ToolSelection::MMT_FORMULA_RECOGNITION},
        {QStringLiteral("Coordinate System"), ToolSelection::MMT_COORDINATE_SYSTEM},
        {QStringLiteral("Calculator"), ToolSelection::MMT_CALCULATOR},
    };
    const QString name = senderName(sender());
    if (mathTools.contains(name))
        ToolSelection::instance()->selectMathTool(mathTools.value(name));
}

void ClassicMenu::clickedOthersItem()
{
    m_popupOwner = nullptr;
    m_popups.value(QStringLiteral("Others"))->hideWidget();
    hideMore();
    // Holds the entries that are plain mini tools. The remaining five tiles of the pop-up have no
    // such number and are handled by the comparisons further down.
    static const QMap<QString, int> miniTools = {
        {QStringLiteral("Shade"), ToolSelection::MT_SHADE},
        {QStringLiteral("Black Screen"), ToolSelection::MT_BLACKSCREEN},
        {QStringLiteral("Screen Capture"), ToolSelection::MT_SCREENSHOT},
        {QStringLiteral("Screen Record"), ToolSelection::MT_SCREEN_CAMERA},
        {QStringLiteral("Spotlight"), ToolSelection::MT_SPOT_LIGHT},
        {QStringLiteral("Visualiser"), ToolSelection::MT_PHYSICAL_SHOW},
        {QStringLiteral("Screen Wrap"), ToolSelection::MT_SCREEN_WRAP},
        {QStringLiteral("Clock"), ToolSelection::MT_CLOCK},
        {QStringLiteral("Calendar"), ToolSelection::MT_CALENDAR},
        {QStringLiteral("Timer"), ToolSelection::MT_TIMER},
        {QStringLiteral("Page Replay"), ToolSelection::MT_PAGE_REPLAY},
        {QStringLiteral("Board In Board"), ToolSelection::MT_BOARD_IN_BOARD},
    };
    ToolSelection *tools = ToolSelection::instance();
    const QString name = senderName(sender());
    if (miniTools.contains(name))
        tools->selectMiniTool(miniTools.value(name));
    else if (name == QLatin1String("Full Screen Edit"))
        Settings::instance()->fulscreenMode();
    else if (name == QLatin1String("On-Screen Keyboard"))
        emit tools->showKeyboard(); // the on-screen keyboard answers it once it exists
    else if (name == QLatin1String("FileExchange"))
        emit tools->showFileExchange();
    else if (name == QLatin1String("ImageOcr"))
        emit tools->showImageOcr();
    else if (name == QLatin1String("Student Panel"))
        emit tools->showStudentPanel();
}

void ClassicMenu::clickedTextItem()
{
    m_popupOwner = nullptr;
    auto *entry = qobject_cast<CustomWidget *>(sender());
    closeChoosingPopup(QStringLiteral("Text"));
    chooseEntry(m_lastTextEntry, entry);
    const QString name = senderName(entry);
    ToolSelection *tools = ToolSelection::instance();
    // Text tools are selected without sending parameters: m_currentParams and the Property
    // controls are not refreshed here, unlike with pens, lines and shapes.
    if (name == QLatin1String("Text"))
        tools->setCurrentTool(ToolSelection::T_TEXT);
    else if (name == QLatin1String("Handwriting"))
        tools->setCurrentTool(ToolSelection::T_TEXT_WORD);
    else if (name == QLatin1String("SpeechToText"))
        tools->setCurrentTool(ToolSelection::T_TEXT_STT);
}
