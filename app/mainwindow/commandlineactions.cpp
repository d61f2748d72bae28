/*
 * Turns groups of action words into queued actions and performs them one after another with a
 * pause between. parse finds the word in tables the constructor filled, checks its values and
 * appends an Action; executeActions takes the oldest one, has it performed and sets a timer for
 * the next. Performing means sending a signal or calling the settings, the tool selection or the
 * view controller. connectTargets has to run before the queue does, since requests to add, open or
 * save a file can leave as signals, which are lost without a receiver.
 */
#include "app/mainwindow/commandlineactions.h"

#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "tools/presentation/notebook/notesmanager.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QPair>
#include <QTimer>
#include <QUrl>

namespace {

// The numbers from 1 on follow the places in actionWordList, so both must change together. None
// doubles as the result for an unknown word. MathTool, MiniTool and WidgetTool must stay
// neighbours in this order, because parse turns them into array indexes by subtraction.
enum Type {
    None = 0,
    Load = 1,
    Save = 2,
    Close = 3,
    Quit = 4,
    QuitSilent = 5,
    AddFile = 6,
    AddCircle = 7,
    AddSquare = 8,
    AddEllipse = 9,
    DesktopMode = 10,
    ApplicationMode = 11,
    BackgroundColor = 12,
    SetPage = 13,
    MathTool = 14,
    MiniTool = 15,
    WidgetTool = 16
};

// The widget tool that opens the student's side of the classroom.
constexpr int StudentPanelTool = 2;

// "100x200": two numbers joined by a lower-case x; a part that is not a number reads as 0.
bool parsePair(const QString &word, QPointF &pair)
{
    // Empty parts are dropped, so "100x" leaves one part and fails. On failure the caller's pair
    // keeps its old value.
    const QStringList parts = word.split(QLatin1Char('x'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return false;
    pair = QPointF(parts.first().toFloat(), parts.last().toFloat());
    return true;
}

QString joined(const QStringList &words)
{
    return words.join(QLatin1Char(' '));
}

// The action words in the order of their type numbers (load is 1), and the words of the tools
// that mathTool, miniTool and widgetTool open, in the order the help text lists them.
const QStringList &actionWordList()
{
    static const QStringList words = {QStringLiteral("load"),
                                      QStringLiteral("save"),
                                      QStringLiteral("close"),
                                      QStringLiteral("quit"),
                                      QStringLiteral("quitsilent"),
                                      QStringLiteral("add_file"),
                                      QStringLiteral("add_circle"),
                                      QStringLiteral("add_square"),
                                      QStringLiteral("add_ellipse"),
                                      QStringLiteral("desktopMode"),
                                      QStringLiteral("applicationMode"),
                                      QStringLiteral("backgroundColor"),
                                      QStringLiteral("setpage"),
                                      QStringLiteral("mathTool"),
                                      QStringLiteral("miniTool"),
                                      QStringLiteral("widgetTool")};
    return words;
}

const QList<QPair<QString, ToolSelection::MathTools>> &mathToolWords()
{
    // A list of pairs keeps the order for the help. The constructor copies it into a lookup where
    // the word has to match exactly, with its case.
    static const QList<QPair<QString, ToolSelection::MathTools>> words = {
        {QStringLiteral("triangle45"), ToolSelection::MMT_SETQUARD_45},
        {QStringLiteral("triangle30"), ToolSelection::MMT_SETQUARD_30},
        {QStringLiteral("ruller"), ToolSelection::MMT_RULER},
        {QStringLiteral("protractor"), ToolSelection::MMT_PROTRACTOR},
        {QStringLiteral("geoprotractor"), ToolSelection::MMT_GEOPROTRACTOR},
        {QStringLiteral("compass"), ToolSelection::MMT_COMPASSES},
        {QStringLiteral("function"), ToolSelection::MMT_FUNCTION_GRAPH},
        {QStringLiteral("coordinateSystem"), ToolSelection::MMT_COORDINATE_SYSTEM},
        {QStringLiteral("mathFormula"), ToolSelection::MMT_FORMULA_RECOGNITION},
        {QStringLiteral("calculator"), ToolSelection::MMT_CALCULATOR}};
    return words;
}

const QList<QPair<QString, ToolSelection::MiniTools>> &miniToolWords()
{
    static const QList<QPair<QString, ToolSelection::MiniTools>> words = {
        {QStringLiteral("magnifier"), ToolSelection::MT_MAGNIFIER},
        {QStringLiteral("screenWrap"), ToolSelection::MT_SCREEN_WRAP},
        {QStringLiteral("spotLight"), ToolSelection::MT_SPOT_LIGHT},
        {QStringLiteral("screenCamera"), ToolSelection::MT_SCREEN_CAMERA},
        {QStringLiteral("clock"), ToolSelection::MT_CLOCK},
        {QStringLiteral("calendar"), ToolSelection::MT_CALENDAR},
        {QStringLiteral("timer"), ToolSelection::MT_TIMER},
        {QStringLiteral("physicalShow"), ToolSelection::MT_PHYSICAL_SHOW},
        {QStringLiteral("pageReplay"), ToolSelection::MT_PAGE_REPLAY},
        {QStringLiteral("boardInBoard"), ToolSelection::MT_BOARD_IN_BOARD},
        {QStringLiteral("screenShot"), ToolSelection::MT_SCREENSHOT},
        {QStringLiteral("blackScreen"), ToolSelection::MT_BLACKSCREEN},
        {QStringLiteral("chart"), ToolSelection::MT_CHART},
        {QStringLiteral("table"), ToolSelection::MT_TABLE},
        {QStringLiteral("shade"), ToolSelection::MT_SHADE},
        {QStringLiteral("annoScript"), ToolSelection::MT_ANNOSCRIPT}};
    return words;
}

// "studentPanel" opens the student's side of the classroom.
const QList<QPair<QString, int>> &widgetToolWords()
{
    // The numbers are compared in executeAction, so a new entry needs its own branch there;
    // without one it ends in the warning for an unknown type.
    static const QList<QPair<QString, int>> words = {{QStringLiteral("fileExchange"), 0},
                                                     {QStringLiteral("imageOcr"), 1},
                                                     {QStringLiteral("studentPanel"), StudentPanelTool}};
    return words;
}

template <typename Value> QStringList wordsOf(const QList<QPair<QString, Value>> &table)
{
    QStringList words;
    for (const auto &entry : table)
        words.append(entry.first);
    return words;
}

} // namespace

CommandLineActions *CommandLineActions::instance(QObject *parent)
{
    static CommandLineActions *actions = new CommandLineActions(parent);
    return actions;
}

CommandLineActions::CommandLineActions(QObject *parent) : QObject(parent)
{
    // Milliseconds between the end of one action and the start of the next.
    m_delay = 500;
    const QStringList &names = actionWordList();
    // Place plus one gives the type: "load" at 0 becomes 1, Load, and "widgetTool" at 15 becomes
    // 16, WidgetTool.
    for (int i = 0; i < names.size(); ++i)
        m_actionNames.insert(names.at(i), i + 1);
    for (const auto &entry : mathToolWords())
        m_mathTools.insert(entry.first, entry.second);
    for (const auto &entry : miniToolWords())
        m_miniTools.insert(entry.first, entry.second);
    for (const auto &entry : widgetToolWords())
        m_widgetTools.insert(entry.first, entry.second);
}

QStringList CommandLineActions::actionWords()
{
    return actionWordList();
}

QStringList CommandLineActions::toolWords(const QString &action)
{
    if (action == QLatin1String("mathTool"))
        return wordsOf(mathToolWords());
    if (action == QLatin1String("miniTool"))
        return wordsOf(miniToolWords());
    if (action == QLatin1String("widgetTool"))
        return wordsOf(widgetToolWords());
    return QStringList();
}

int CommandLineActions::actionType(const QString &word) const
{
    // An unknown word gives None, on which parse rejects the group. Case counts: "setpage" is
    // known, "setPage" is not.
    return m_actionNames.value(word, None);
}

QString CommandLineActions::actionName(int type) const
{
    return type == None ? QString() : m_actionNames.key(type);
}

// Reads three numbers joined by dots, or a colour name in upper or lower case. An invalid QColor
// is the answer for whatever cannot be read, and parse tests for it.
QColor CommandLineActions::parseColor(const QString &word)
{
    if (word.isEmpty())
        return QColor();
    // A dot decides for numbers, as none of the names has one. "255.128.0" gives red 255, green
    // 128 and blue 0; a part that is not a number reads as 0.
    if (word.contains(QLatin1Char('.'))) {
        const QStringList parts = word.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (parts.size() != 3) {
            qDebug() << "Error: color component is invalid:" << parts;
            return QColor();
        }
        const int red = parts.at(0).toInt();
        const int green = parts.at(1).toInt();
        const int blue = parts.at(2).toInt();
        // One component outside the range, such as 256, refuses the whole colour instead of being
        // cut to fit.
        for (int component : {red, green, blue}) {
            if (component < 0 || component > 255) {
                qDebug() << "Error: color components has invalid range" << word;
                return QColor();
            }
        }
        return QColor(red, green, blue, 255);
    }
    static const QList<QPair<QString, Qt::GlobalColor>> named = {
        {QStringLiteral("white"), Qt::white},
        {QStringLiteral("black"), Qt::black},
        {QStringLiteral("red"), Qt::red},
        {QStringLiteral("darkRed"), Qt::darkRed},
        {QStringLiteral("green"), Qt::green},
        {QStringLiteral("darkGreen"), Qt::darkGreen},
        {QStringLiteral("blue"), Qt::blue},
        {QStringLiteral("darkBlue"), Qt::darkBlue},
        {QStringLiteral("cyan"), Qt::cyan},
        {QStringLiteral("darkCyan"), Qt::darkCyan},
        {QStringLiteral("magenta"), Qt::magenta},
        {QStringLiteral("darkMagenta"), Qt::darkMagenta},
        {QStringLiteral("yellow"), Qt::yellow},
        {QStringLiteral("darkYellow"), Qt::darkYellow},
        {QStringLiteral("gray"), Qt::gray},
        {QStringLiteral("darkGray"), Qt::darkGray},
        {QStringLiteral("lightGray"), Qt::lightGray}};
    for (const auto &entry : named) {
        if (word.compare(entry.first, Qt::CaseInsensitive) == 0)
            return QColor(entry.second);
    }
    return QColor();
}

// Takes one group with the action word first. A branch that returns false drops the action, while
// one that leaves by break queues it, with the defaults of Action in the fields it did not fill.
// Nothing is performed yet.
bool CommandLineActions::parse(const QStringList &words)
{
    qDebug() << "----- arguments" << words;
    const int n = words.size();
    if (n == 0) {
        qDebug() << "Error: no arguments for action";
        return false;
    }
    qDebug("Actions: adding - %s", qUtf8Printable(words.first()));
    Action action;
    action.type = actionType(words.first());
    switch (action.type) {
    case None:
        qDebug("Error: unable to deduce action type for: %s", qUtf8Printable(words.first()));
        return false;
    case Load:
    case Save:
    case AddFile:
        // Only save can do without a path; executeAction then uses the save signal of the
        // settings.
        if (n < 2 && action.type != Save) {
            qDebug() << "Error: path is missing";
            return false;
        }
        if (n >= 2)
            action.path = words.at(1);
        // The position is optional and a bad one does not cost the action: it falls back to 0,0.
        // executeAction uses it for add_file alone.
        if (n >= 3 && !parsePair(words.at(2), action.position)) {
            qDebug("Warning: unable to parse coordinates from: %s", qUtf8Printable(words.at(2)));
            action.position = QPointF(0, 0);
        }
        if (n >= 4)
            action.hyperlink = words.at(3);
        break;
    case AddCircle:
    case AddSquare:
    case AddEllipse: {
        if (n < 2) {
            qDebug().noquote() << "Error: malformed add item action." << joined(words);
            break;
        }
        // The position stands before the underscore and the size after it: "10x20_300x200" becomes
        // a rectangle at 10,20 that is 300 wide and 200 high.
        const QStringList parts = words.at(1).split(QLatin1Char('_'), Qt::SkipEmptyParts);
        if (parts.size() != 2) {
            qDebug("Warning: unable to parse rectangle from: %s", qUtf8Printable(words.at(1)));
        } else {
            QPointF position(0, 0);
            QPointF size(-1, -1);
            if (!parsePair(parts.first(), position)) {
                qDebug("Warning: unable to parse position from: %s", qUtf8Printable(parts.first()));
                position = QPointF(0, 0);
            }
            // Each half falls back by itself. In "5x5_abc" the size cannot be split at an x, so
            // the position stays 5,5 and the size becomes -1 by -1, a rectangle Qt counts as
            // invalid.
            if (!parsePair(parts.last(), size)) {
                qDebug("Warning: unable to parse size from: %s", qUtf8Printable(parts.last()));
                size = QPointF(-1, -1);
            }
            action.rectangle = QRectF(position.x(), position.y(), size.x(), size.y());
        }
        // The link is the third word here but the fourth for files, because a rectangle takes one
        // word where a file takes a path and a position.
        if (n >= 3)
            action.hyperlink = words.at(2);
        break;
    }
    case Close:
    case Quit:
    case QuitSilent:
    case DesktopMode:
    case ApplicationMode:
        break;
    case BackgroundColor: {
        if (n < 2) {
            qDebug().noquote() << "Error: malformed color action." << joined(words);
            break;
        }
        const QColor color = parseColor(words.at(1));
        // A colour that cannot be read drops the action, so no invalid colour is queued for the
        // page.
        if (!color.isValid())
            return false;
        action.background.color = color;
        break;
    }
    case SetPage:
        // The user counts pages from 1, the document from 0: "setpage 3" stores 2. A word that is
        // not a number reads as 0 and stores -1, which setPage refuses.
        if (n == 2)
            action.index = words.at(1).toInt() - 1;
        else
            qDebug().noquote() << "Error: malformed set page action." << joined(words);
        break;
    case MathTool:
    case MiniTool:
    case WidgetTool: {
        static const char *const malformed[] = {"Error: malformed tool action.",
                                                "Error: malformed mini tool action.",
                                                "Error: malformed widget tool action."};
        static const char *const unknown[] = {"Error: tool not supported:", "Error: mini tool not supported:",
                                              "Error: widget tool not supported:"};
        // Gives 0 for mathTool, 1 for miniTool and 2 for widgetTool, the order of both message
        // arrays and of the choices below.
        const int kind = action.type - MathTool;
        if (n < 2) {
            qDebug().noquote() << malformed[kind] << joined(words);
            break;
        }
        const QString &word = words.last();
        const bool known = kind == 0   ? m_mathTools.contains(word)
                           : kind == 1 ? m_miniTools.contains(word)
                                       : m_widgetTools.contains(word);
        // Tested before the lookup, because the value for a missing word would be 0, which for
        // widgetTool means the file exchange.
        if (!known) {
            qDebug().noquote() << unknown[kind] << word;
            return false;
        }
        action.index = kind == 0   ? int(m_mathTools.value(word))
                       : kind == 1 ? int(m_miniTools.value(word))
                                   : m_widgetTools.value(word);
        // Noted while parsing, so it is known before the action has its turn in the queue.
        if (action.type == WidgetTool && action.index == StudentPanelTool)
            m_startsStudentPanel = true;
        break;
    }
    default:
        qDebug() << "Error: undefined action type.";
        return false;
    }
    m_queue.append(action);
    return true;
}

// The string form finds signals and slots by name at run time, so this code needs no class of
// either target, but a changed signature shows up only as a failed connection. Call it once: a
// second call would connect again and deliver each request twice.
void CommandLineActions::connectTargets(QObject *controller, QObject *mainWindow)
{
    if (!connect(this, SIGNAL(addFileItem(QString, QPoint)), controller, SLOT(addFileItem(QString, QPoint))))
        qDebug() << "CommandLineActions: the board cannot insert files yet";
    connect(this, SIGNAL(requestOpenFile(QString)), mainWindow, SIGNAL(requestOpenFile(QString)));
    connect(this, SIGNAL(saveFile(QString)), mainWindow, SLOT(saveFile(QString)));
}

// Starts the chain and continues it. With three actions it runs four times, the last finding the
// queue empty and setting no timer, so actions parsed afterwards need a new call. A second call
// from outside while the chain runs would start another beside it.
void CommandLineActions::executeActions()
{
    qDebug("Queue actions: has %i queue actions", int(m_queue.size()));
    if (m_queue.isEmpty()) {
        qDebug() << "No action left to execute";
        return;
    }
    const Action action = m_queue.takeFirst();
    executeAction(action);
    // Set only after the action returns, so one that holds up the program, for example with a
    // modal box, also holds back the next.
    QTimer::singleShot(m_delay, this, &CommandLineActions::executeActions);
}

void CommandLineActions::executeAction(const Action &action)
{
    qDebug("Executing action: %s", qUtf8Printable(actionName(action.type)));
    Settings *settings = Settings::instance();
    ToolSelection *tools = ToolSelection::instance();
    switch (action.type) {
    case None:
        qDebug() << "Error: action type none";
        break;
    case Load:
        // False for a missing file, a folder and an empty path alike. Notes files go to their
        // manager, other files to the main window as an open request.
        if (!QFileInfo(action.path).isFile()) {
            qDebug() << "Warning: file don't exist:" << action.path;
        } else if (NotesManager::isNotesFile(action.path)) {
            NotesManager::instance()->openNotesFile(action.path);
        } else {
            emit requestOpenFile(action.path);
        }
        break;
    case Save:
        if (action.path.isEmpty())
            emit settings->save();
        else
            emit saveFile(action.path);
        break;
    case Close:
        emit settings->newDocument();
        break;
    case Quit:
        // Windows receive a close event and may refuse it, so the program can stay open.
        QApplication::closeAllWindows();
        break;
    case QuitSilent:
        QCoreApplication::quit();
        break;
    case AddFile:
        // A file URL is delivered as a drop on the page, while a plain path goes out as a signal
        // with its position rounded to whole numbers.
        if (action.path.startsWith(QLatin1String("file:")))
            postDrop(action);
        else
            emit addFileItem(action.path, action.position.toPoint());
        break;
    case AddCircle:
        addShape(action.rectangle, ToolSelection::T_SHAPE_CIRCLE, action.hyperlink);
        break;
    case AddSquare:
        addShape(action.rectangle, ToolSelection::T_SHAPE_RECTANGLE, action.hyperlink);
        break;
    case AddEllipse:
        addShape(action.rectangle, ToolSelection::T_SHAPE_ELLIPSE, action.hyperlink);
        break;
    case DesktopMode:
        emit settings->switchToDesktopMode();
        break;
    case ApplicationMode:
        emit settings->switchToAppMode();
        break;
    case BackgroundColor:
        tools->setPageBackground(action.background);
        break;
    case SetPage:
        setPage(action.index);
        break;
    case MathTool:
        tools->selectMathTool(action.index);
        break;
    case MiniTool:
        tools->selectMiniTool(action.index);
        break;
    case WidgetTool:
        if (action.index == -1)
            qDebug() << "Warning: tool widget action type none.";
        else if (action.index == 0)
            emit tools->showFileExchange();
        else if (action.index == 1)
            emit tools->showImageOcr();
        else if (action.index == StudentPanelTool)
            emit tools->showStudentPanel();
        else
            qDebug() << "Warning: tool widget action type unknown.";
        break;
    default:
        break;
    }
}

BObject *CommandLineActions::addShape(const QRectF &rectangle, ToolSelection::Tools tool,
                                      const QString &hyperlink)
{
    BObject *object = ViewController::instance()->addSceneItem(tool, rectangle);
    // The object is tested first, as there may be no new item to carry the link. fromUserInput
    // completes a link typed without a scheme.
    if (object && !hyperlink.isEmpty())
        object->setHyperlink(QUrl::fromUserInput(hyperlink).toString());
    return object;
}

void CommandLineActions::setPage(int index)
{
    BDocument *document = ViewController::instance()->currentDocument();
    // The range is tested when the action runs, because an earlier action may have changed the
    // document. With three pages index 2 passes and 3 is refused; the warning adds 1 to show the
    // number as typed.
    if (document && index >= 0 && index < document->pageCount()) {
        document->setCurrentPage(index);
        return;
    }
    qDebug() << "Warning: action set page error - page number is not within range" << index + 1;
}

// Builds a drop event as if the file had been dragged onto the page, so that the page's own event
// handling receives it. Without a page nothing is sent.
void CommandLineActions::postDrop(const Action &action)
{
    BPage *page = ViewController::instance()->page();
    if (!page)
        return;
    // The event does not own its mime data; the page keeps it.
    auto *mime = new QMimeData;
    mime->setParent(page);
    mime->setText(action.path);
    // Must come from the heap and not be deleted here, since the event queue owns a posted event
    // and deletes it after delivery.
    auto *drop = new QGraphicsSceneDragDropEvent(QEvent::GraphicsSceneDrop);
    drop->setMimeData(mime);
    drop->setScenePos(action.position);
    drop->setDropAction(Qt::CopyAction);
    // Delivered later from the event loop, not inside this call. If the page is destroyed first,
    // Qt discards the event, and the mime data goes as the page's child.
    QCoreApplication::postEvent(page, drop);
}
