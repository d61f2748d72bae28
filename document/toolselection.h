/*
 * Holds what is chosen for work on a board (the tool, its parameters, the page background, the
 * table size) and announces changes through Qt signals, so that those who choose and those who
 * react need not know each other. Choices come in through the setters and select functions, and
 * listeners either wait for a signal or ask the getters. State and signals belong to one instance,
 * so a listener must be connected to the same instance that its board uses. The static functions
 * need no instance and answer from the tool numbers alone.
 */
#pragma once

#include "document/pagebackground.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QVector>

// What a press on a board does now. Its Tools values are also the type code of every page object
// (stored in every document, map and classroom message), so the numbers must never change.
class ToolSelection : public QObject
{
    Q_OBJECT
public:
    // Groups start at multiples of 256, but the block a number lies in does not decide its group:
    // T_FILL (776) follows the lines, yet toolGroup returns it unchanged. The key names matter as
    // well as the numbers, since toolFromName finds tools by them: after a renaming, the old name
    // gives -1.
    enum Tools {
        T_NONE = 0,
        T_SELECTION = 1,

        T_PEN = 256,
        T_PEN_PEN = 257,
        T_PEN_DOTTED = 258,
        T_PEN_HIGHTLIGHTER = 259,
        T_PEN_CHINESE_BRUSH = 260,
        T_PEN_PAINT_BRUSH = 261,
        T_PEN_LASER = 262,
        T_PEN_MAGIC = 263,
        T_PEN_TEXTURE = 264,
        // Numbered among the pens but grouped under T_MULTICLICK, so isDrawingTool is false for
        // it.
        T_PEN_POINT2POINT = 265,
        T_PEN_FANCY = 266,

        T_ERASER = 512,
        T_ERASER_LINE = 513,
        T_ERASER_SELECTDELETE = 514,
        T_ERASER_PAGECLEAR = 515,
        T_ERASER_SCRATCHCARD = 516,

        T_LINE = 768,
        T_LINE_ARC = 769,
        T_LINE_ARROW = 770,
        T_LINE_DOT = 771,
        T_LINE_LINE = 772,
        T_LINE_PARALLEL = 773,
        T_LINE_SEGMENT = 774,
        T_LINE_WAVE = 775,
        T_FILL = 776,
        T_FILL_BORDER = 777,
        T_GROUP = 778,
        T_TEXT = 779,
        // Grouped under T_MULTICLICK despite its place after the lines.
        T_TEXT_WORD = 780,
        T_TEXT_STT = 781,
        T_TEXT_SEARCH = 782,
        T_CRUISE = 783,
        T_CONTEXTMENU = 784,
        T_ADD_RECTANGLE = 785,
        T_ADD_TRIANGLE = 786,

        T_SHAPE = 1024,
        T_SHAPE_CIRCLE = 1025,
        T_SHAPE_ELLIPSE = 1026,
        T_SHAPE_FREE = 1027,
        T_SHAPE_POLYGON = 1028,
        T_SHAPE_HEXAGON = 1029,
        T_SHAPE_PARALLELOGRAM = 1030,
        T_SHAPE_PENTACLE = 1031,
        T_SHAPE_PENTAGON = 1032,
        T_SHAPE_RECTANGLE = 1033,
        T_SHAPE_RIGHT_TRIANGLE = 1034,
        T_SHAPE_TRAPEZOIDAL = 1035,
        T_SHAPE_TRIANGLE = 1036,
        T_SHAPE_ARC = 1037,
        T_SHAPE_PIE = 1038,
        // This and T_FLOWSHAPES_END enclose the flow shapes, 1040 to 1053. A flow shape numbered
        // outside them would also fall outside the range toolGroup tests.
        T_FLOWSHAPES_BEGIN = 1039,
        T_FLOWSHAPE_LINE = 1040,
        T_FLOWSHAPE_PROCESS = 1041,
        T_FLOWSHAPE_TERMINATOR = 1042,
        T_FLOWSHAPE_CONNECTOR = 1043,
        T_FLOWSHAPE_MANUAL_LOOP = 1044,
        T_FLOWSHAPE_MANUAL_INPUT = 1045,
        T_FLOWSHAPE_DECISION = 1046,
        T_FLOWSHAPE_DATA = 1047,
        T_FLOWSHAPE_DELAY = 1048,
        T_FLOWSHAPE_PREPARATION = 1049,
        T_FLOWSHAPE_STORED_DATA = 1050,
        T_FLOWSHAPE_DOCUMENT = 1051,
        T_FLOWSHAPE_LOOP_START = 1052,
        T_FLOWSHAPE_LOOP_END = 1053,
        T_FLOWSHAPES_END = 1054,
        // The group of the five charts and maps after it, 1056 to 1060, although it does not start
        // a block of 256.
        T_ANNOSCRIPT = 1055,
        T_ANNOSCRIPT_PIE_CHART = 1056,
        T_ANNOSCRIPT_BAR_CHART = 1057,
        T_ANNOSCRIPT_LINE_CHART = 1058,
        T_ANNOSCRIPT_FLOW_CHART = 1059,
        T_ANNOSCRIPT_MIND_MAP = 1060,
        T_SHAPE_2DCOORDSYSTEM = 1061,
        T_SHAPE_3DCOORDSYSTEM = 1062,
        T_SVG = 1063,

        T_MULTIMEDIA = 1280,
        T_VIDEO_VLC = 1281,
        T_AUDIO_VLC = 1282,
        T_SCREENSHARE_WIDGET = 1283,
        // This and T_IMAGE lie past the range that toolGroup counts as T_MULTIMEDIA, so each is
        // its own group.
        T_VIDEO_GIF = 1284,
        T_IMAGE = 1285,

        T_COMPLEX_SHAPE = 1536,
        T_3DSHAPE_CUBE = 1537,
        T_3DSHAPE_CYLINDER = 1538,
        T_3DSHAPE_ROUNDTABLE = 1539,
        T_3DSHAPE_CONE = 1540,
        T_3DSHAPE_THREEPYRAMID = 1541,
        T_3DSHAPE_FOURPYRAMID = 1542,
        T_3DSHAPE_SPHERE = 1543,
        T_3DSHAPE_HEMISPHERE = 1544,
        T_3DSHAPE_DIHEDRAL = 1545,
        // The last number in the T_COMPLEX_SHAPE group; the chart, table, cell and scratch card
        // after it stand alone.
        T_LINE_ANGLE = 1546,
        T_CHART = 1547,
        T_TABLE = 1548,
        T_TABLECELL = 1549,
        T_SCRATCHCARD = 1550,

        // Of the numbers after it only the rubber band and the physical force are in this group;
        // the other members are the point-to-point pen and T_TEXT_WORD, numbered elsewhere.
        T_MULTICLICK = 1792,
        T_LINE_RUBBER_BAND = 1793,
        T_PHYSICAL_FORCE = 1794,
        T_WEBVIEW = 1795,
        T_VOTE = 1796,
        T_MINDMAP = 1797,
        T_MINDMAP_NODE = 1798,
        T_MINDMAP_LINE = 1799,
        T_MANDALA = 1800,
        T_SLIDESHOW = 1801
    };
    // Registers the keys with the meta-object; QMetaEnum::fromType, behind toolName and
    // toolFromName, does not compile without it.
    Q_ENUM(Tools)

    enum MathTools {
        MMT_NONE = -1,
        MMT_SETQUARD_45 = 0,
        MMT_SETQUARD_30 = 1,
        MMT_RULER = 2,
        MMT_PROTRACTOR = 3,
        MMT_GEOPROTRACTOR = 4,
        MMT_PROTRACTOR_TOGGLEABLE = 5,
        MMT_COMPASSES = 6,
        MMT_FUNCTION_GRAPH = 7,
        MMT_COORDINATE_SYSTEM = 8,
        MMT_FORMULA_RECOGNITION = 9,
        MMT_CALCULATOR = 10
    };
    Q_ENUM(MathTools)

    enum MiniTools {
        MT_NONE = -1,
        MT_MAGNIFIER = 0,
        MT_SCREEN_WRAP = 1,
        MT_SPOT_LIGHT = 2,
        MT_SCREEN_CAMERA = 3,
        MT_CLOCK = 4,
        MT_CALENDAR = 5,
        MT_TIMER = 6,
        MT_PHYSICAL_SHOW = 7,
        MT_PAGE_REPLAY = 8,
        MT_BOARD_IN_BOARD = 9,
        MT_SCREENSHOT = 10,
        MT_BLACKSCREEN = 11,
        MT_CHART = 12,
        MT_TABLE = 13,
        MT_SHADE = 14,
        MT_ANNOSCRIPT = 15,
        MT_TEACHING_CLOCK = 16
    };
    Q_ENUM(MiniTools)

    // Keys of per-item values in QGraphicsItem::data (and names of dynamic properties).
    enum ItemData {
        ID_Z = 0,
        ID_SXFACTOR = 1,
        ID_SYFACTOR = 2,
        ID_SCALEX = 3,
        ID_SCALEY = 4,
        ID_ROT = 5,
        ID_TODELETE = 6,
        ID_LOCKEDITEM = 7,
        ID_LOCKEDITEMSELECTED = 8,
        ID_INFINITECLONE = 9,
        ID_VIEWSCALE = 10,
        ID_ITEMVISIBILITY = 11,
        ID_ITEMTRANSFORMATION = 12,
        ID_ITEM_OPACITY = 13,
        ID_READ_OPACITY = 14
    };
    // itemDataName reads the key names from this registration, so renaming a key changes the
    // property name it returns.
    Q_ENUM(ItemData)

    struct ToolParams
    {
        int width = 0; // 0: the drawing object takes the tool's default pen from the settings
        QColor color = Qt::black;
        QColor fillColor; // invalid: no fill
        QPixmap pixmap;
        int penStyle = 0;
        QVector<double> dashPattern;
        bool cacheable = true;
    };

    // Each instance starts with no tool, default parameters and a table of one cell, and shares
    // nothing of these with instance().
    explicit ToolSelection(QObject *parent = nullptr);

    // The process-wide instance; a split-screen half makes its own with the constructor instead.
    static ToolSelection *instance();

    // Empty for a number that is no tool.
    static QString toolName(int tool);
    // -1 for an empty or unknown name; the match is exact, including case.
    static int toolFromName(const QString &name);
    static QString itemDataName(ItemData data);
    // The group's number, or the tool itself when it has no group, so the result is not always one
    // of the group values.
    static int toolGroup(int tool);
    // Pens, lines, shapes and solids: the kinds drawn with a pen.
    static bool isDrawingTool(int tool);
    // A line or a shape that a drag draws over the rectangle from the press to the pointer.
    static bool isDraggedShape(int tool);

    // Leaves the tool chosen, unlike takeCurrentTool, which resets it to T_NONE.
    Tools currentTool() const { return _currentTool; }
    Tools takeCurrentTool();
    void setCurrentTool(int tool);

    // A copy: changing it has no effect until it is handed back through setCurrentParams. Qt
    // shares the pixmap and dash data between copies, so this is cheap.
    ToolParams currentParams() const { return _currentParams; }
    // Replaces the whole set, so a caller that changes one value starts from currentParams() to
    // keep the others.
    void setCurrentParams(const ToolParams &params, bool notify = true);
    // Needs a running GUI application, since it makes a pixmap of the marker on each call.
    ToolParams selectionParams() const;
    ToolParams selectDeleteParams() const;
    ToolParams physicalForceParams() const;

    PageBackground pageBackground() const { return _pageBackground; }
    void setPageBackground(const PageBackground &background);

    // Rows first, then columns.
    QPair<int, int> tableSize() const { return {_tableRows, _tableColumns}; }
    // Emits nothing: a new size is seen at the next tableSize() call.
    void setTableSize(int rows, int columns);

    bool isAnnoscriptTextEditActive() const { return _annoscriptTextEdit; }
    void setAnnoscriptTextEditActive(bool active);

    void selectMathTool(int tool);
    void selectMiniTool(int tool);

signals:
    // state
    void currentToolChanged();
    // Not sent when setCurrentParams is called with notify false.
    void currentParamsChanged();
    // Sent on every setPageBackground call, even when the background is equal to the one before.
    void sceneBgChanged();
    // Can come twice for one tool choice: first an arrow when an override cursor is reset, then
    // the tool's own cursor.
    void changeCursor(QCursor cursor);
    void annoscriptTextEditChanged(bool active);
    // menus
    void showClassicMenu();
    void showDesktopMenu();
    void menuToTop(int height = 0);
    // math tools
    void showProtractor(QPoint pos = QPoint());
    void hideProtractor();
    void showGeoProtractor(QPoint pos = QPoint());
    void hideGeoProtractor();
    void showProtractorToggleable(QPoint pos = QPoint());
    void hideProtractorToggleable();
    void showRuler(QPoint pos = QPoint());
    void hideRuler();
    void showTriangleSquare(QPoint pos = QPoint());
    void hideTriangleSquare();
    void showSetSquare();
    void showCompass(QPoint pos = QPoint());
    void hideCompass();
    void showFunctionPlot();
    void coordinateSystem();
    void formulaRecognition();
    void showCalculator();
    // presentation tools
    void showPhysicalShow();
    void showScreenCamera();
    void showBlackScreen();
    void showChart();
    void showTable();
    void showShade();
    void showSpotlight();
    void showTimer();
    void showClock();
    void showScreenWrap();
    void showScreenshot();
    void addScreenshot(QImage image);
    void showCalendar();
    void showBoardInBoard();
    void showKeyboard();
    void showPageReplay();
    void showMagnifier();
    void showAnnoscript();
    void showTeachingClock();
    // page and board
    void clearPage();
    void requestNextPage();
    void requestPreviousPage();
    void startImageSlice();
    void imageSlices(QVector<QPainterPath> slices, bool move);
    void startMandala();
    void startSplitScreen();
    void showSlideShowUi();
    // other windows
    void showFileExchange();
    void showImageOcr();
    // the student's side of the classroom, on a student's computer
    void showStudentPanel();
    void showWebView(QString url = QString());
    void showTextSearch();
    void showSTTWidget();

private:
    Tools _currentTool = T_NONE;
    ToolParams _currentParams;
    PageBackground _pageBackground;
    int _tableRows = 1;
    int _tableColumns = 1;
    QImage _marker; // an image, so the instance can exist before a GUI application
    bool _annoscriptTextEdit = false;
};

// Lets the parameters travel in a QVariant. It has to stand outside the class, after the struct is
// complete.
Q_DECLARE_METATYPE(ToolSelection::ToolParams)
