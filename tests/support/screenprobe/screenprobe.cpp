// A plugin the test loads into the real program (QT_QPA_GENERIC_PLUGINS=lumorascreenprobe): on
// each connection to its local socket it writes what every shown window holds, widget by widget,
// as JSON, and closes. It reads what a user sees (places, clipping, painting order, the fonts and
// the widths of the texts) and changes nothing.
#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGenericPlugin>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QScroller>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>

namespace {

QJsonArray rectToJson(const QRect &rect)
{
    // The order is x, y, width, height, for each rectangle in the report.
    return QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()};
}

QRect globalRect(const QWidget *widget)
{
    // In screen coordinates, so that rectangles of different windows can be compared and clicked
    // directly.
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QString plainText(const QString &text, Qt::TextFormat format)
{
    // Under AutoText it is the text itself that decides, by the same test Qt offers for it.
    // "<b>Save</b>" becomes "Save", so that the tags are not measured as letters.
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

// Whether the widget puts colour of its own on the screen (what can lie over something else).
bool paintsItself(const QWidget *widget)
{
    if (widget->autoFillBackground() || widget->testAttribute(Qt::WA_OpaquePaintEvent))
        return true;
    // Only the widget's own style sheet is searched, not those of its parents or of the
    // application.
    if (widget->styleSheet().contains(QLatin1String("background"), Qt::CaseInsensitive))
        return true;
    if (widget->inherits("CustomWidget")) {
        // The properties are read by name, so the plugin needs no header of the program's classes.
        // A property that does not exist gives an invalid colour or a null pixmap, and an alpha of
        // 8 or less counts as invisible.
        const QColor colour = widget->property("backgroundColor").value<QColor>();
        if (colour.isValid() && colour.alpha() > 8)
            return true;
        if (!widget->property("icon").value<QPixmap>().isNull())
            return true;
    }
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull();
    return false;
}

// Scrolls when dragged (by a finger, or also by the mouse and pen).
bool dragScrolls(QObject *target)
{
    // Qt answers with gesture type 0 when no scroller gesture has been grabbed for the target.
    return QScroller::grabbedGesture(target) != Qt::GestureType(0);
}

// Whether anything listens for the widget's presses: a kit widget is a button exactly then.
class SignalPeek : public QObject
{
public:
    // receivers() is protected in QObject, hence the subclass. A signal the object's class does
    // not have counts as not listened to.
    static bool listened(const QObject *object, const char *signal)
    {
        const QMetaObject *meta = object->metaObject();
        // SIGNAL() puts a digit before the signature, as in "2clicked()". The lookup in the
        // meta-object needs the text without it, receivers() the text with it.
        const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(signal + 1));
        return index >= 0 && static_cast<const SignalPeek *>(object)->receivers(signal) > 0;
    }
};

bool pressable(const QWidget *widget)
{
    return SignalPeek::listened(widget, SIGNAL(clicked())) ||
           SignalPeek::listened(widget, SIGNAL(toggled(bool))) ||
           SignalPeek::listened(widget, SIGNAL(pressed())) ||
           SignalPeek::listened(widget, SIGNAL(released()));
}

QString kindOf(const QWidget *widget)
{
    // inherits() compares class names along the base classes, so subclasses of these count too and
    // the program's headers are not needed.
    static const char *const controls[] = {
        "ModernMenuButton", "CustomCheckBox", "CustomComboBox", "CustomSliderWidget",
        "CustomSpinBox",    "PullOutWidget",  "SettingsButton", "CustomSessionSubmenuButton"};
    for (const char *name : controls) {
        if (widget->inherits(name))
            return QStringLiteral("control");
    }
    if (widget->inherits("QAbstractButton") || widget->inherits("QLineEdit") ||
        widget->inherits("QComboBox") || widget->inherits("QAbstractSlider") ||
        widget->inherits("QAbstractSpinBox") || widget->inherits("QTabBar"))
        return QStringLiteral("control");
    if (widget->inherits("QScrollBar"))
        return QStringLiteral("scrollbar");
    // The class alone does not tell whether such a widget can be pressed, so a tool tip of its own
    // or a listener on one of its press signals decides.
    if (widget->inherits("CustomWidget") && (!widget->toolTip().isEmpty() || pressable(widget)))
        return QStringLiteral("control");
    if (qobject_cast<const QLabel *>(widget))
        return QStringLiteral("label");
    if (qobject_cast<const QAbstractScrollArea *>(widget))
        return QStringLiteral("scrollarea");
    return QStringLiteral("widget");
}

// Measures the text with the widget's own font and reports it beside the room it has, so that a
// reader of the report can tell whether it fits. Widgets that are neither label nor button, and
// those without visible text, add nothing to the entry.
void addText(QJsonObject &entry, const QWidget *widget)
{
    QString text;
    QRect room;
    bool wrap = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (!label->pixmap(Qt::ReturnByValue).isNull() || label->movie())
            return;
        text = plainText(label->text(), label->textFormat());
        const int margin = label->margin();
        room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        // An indent that was never set is negative and leaves the room as it is.
        if (label->indent() > 0)
            room.setLeft(room.left() + label->indent());
        wrap = label->wordWrap();
        alignment = label->alignment();
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        text = button->text();
        // The style's frame and padding take a few pixels at each side.
        room = button->contentsRect().adjusted(3, 0, -3, 0);
        // The icon and a gap of 4 pixels come off the left. A button with contents 100 wide and an
        // icon of 16 has 100 - 6 - 20 = 74 pixels for its text.
        if (!button->icon().isNull())
            room.setLeft(room.left() + button->iconSize().width() + 4);
        alignment = Qt::AlignCenter;
    }
    text.remove(QLatin1Char('&'));
    if (text.trimmed().isEmpty())
        return;
    const QFontMetrics metrics(widget->font());
    int width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = qMax(width, metrics.horizontalAdvance(line));
    // Word wrap breaks only between words, so the widest word is the least width a wrapping text
    // needs.
    int longestWord = 0;
    for (const QString &word : text.split(QRegExp(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        longestWord = qMax(longestWord, metrics.horizontalAdvance(word));
    const int lines = text.count(QLatin1Char('\n')) + 1;
    int height = metrics.height() * lines;
    // When wrapping, the number of lines depends on the room's width, so the text is laid out in
    // that width with practically unlimited height. The width is held at 1 or more in case margins
    // have used up the room.
    if (wrap) {
        height = metrics
                     .boundingRect(QRect(0, 0, qMax(1, room.width()), 100000),
                                   int(alignment) | Qt::TextWordWrap, text)
                     .height();
    }
    // Where the letters land: the text block aligned in its room as the label draws it, from
    // the top of the first line's letters to the foot of the last line's, across its advance.
    const QRect block = QStyle::alignedRect(widget->layoutDirection(), alignment,
                                            QSize(width, metrics.height() * lines), room);
    // The bounds start inside out, so the first line with letters sets all four. If no line has
    // any, top stays greater than bottom and no inkRect is written.
    int top = INT_MAX;
    int bottom = INT_MIN;
    int left = INT_MAX;
    int right = INT_MIN;
    const QStringList lineTexts = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lineTexts.size(); ++i) {
        const QRect tight = metrics.tightBoundingRect(lineTexts.at(i));
        if (tight.isEmpty())
            continue;
        // The tight rectangle is relative to the baseline, with negative values above it. In a
        // block at 10 with an ascent of 15 and a line height of 20, the second baseline is 10 + 15
        // + 20 = 45, and letters with a top of -11 begin at 34.
        const int baseline = block.top() + metrics.ascent() + i * metrics.height();
        const QRect line = QStyle::alignedRect(widget->layoutDirection(), alignment,
                                               QSize(metrics.horizontalAdvance(lineTexts.at(i)), 1), block);
        // Across, the advance: a glyph's outline may stray a pixel or two past it, drawn anyway.
        top = qMin(top, baseline + tight.top());
        bottom = qMax(bottom, baseline + tight.bottom());
        left = qMin(left, line.left());
        right = qMax(right, line.left() + metrics.horizontalAdvance(lineTexts.at(i)) - 1);
    }
    // Wrapped text gets no inkRect, because its line breaks are not worked out here. Both corners
    // belong to the rectangle, which is why the right side is the advance less one.
    if (!wrap && top <= bottom)
        entry.insert(QStringLiteral("inkRect"),
                     rectToJson(QRect(widget->mapToGlobal(QPoint(left, top)),
                                      widget->mapToGlobal(QPoint(right, bottom)))));
    entry.insert(QStringLiteral("text"), text);
    // QFontInfo tells the size really in use, also for a font whose size was set in points.
    entry.insert(QStringLiteral("px"), QFontInfo(widget->font()).pixelSize());
    entry.insert(QStringLiteral("tw"), width);
    entry.insert(QStringLiteral("word"), longestWord);
    entry.insert(QStringLiteral("th"), height);
    entry.insert(QStringLiteral("room"), QJsonArray{room.width(), room.height()});
    entry.insert(QStringLiteral("wrap"), wrap);
}

// Lists one window's widgets depth first, a parent before its children and siblings from back to
// front, as Qt keeps them. An entry's position in the array is its number, which "parent" and
// "last" refer to. Entries and used paths gather in the members, so an instance is good for one
// walk.
class WindowWalk
{
public:
    explicit WindowWalk(QWidget *window) : m_window(window) {}

    QJsonArray walk()
    {
        // The window has no parent entry, hence -1, and its own rectangle is the outermost clip.
        visit(m_window, -1, globalRect(m_window), QString());
        return m_widgets;
    }

private:
    void visit(QWidget *widget, int parent, const QRect &parentClip, const QString &parentPath)
    {
        const int index = m_widgets.size();
        const QRect rect = globalRect(widget);
        // parentClip is already cut by all widgets further up, so an empty result means that
        // nothing of the widget can show. Siblings lying over it are not considered here.
        const QRect clip = rect & parentClip;
        QString step = widget->objectName();
        if (step.isEmpty())
            step = QString::fromLatin1(widget->metaObject()->className());
        const QString path = parentPath.isEmpty() ? step : parentPath + QLatin1Char('/') + step;
        QString unique = path;
        // Unnamed siblings of one class would share a path: the second QLabel in "Main" becomes
        // "Main/QLabel#2", the third "Main/QLabel#3". Children build on the unique path, so their
        // paths stay apart too.
        for (int n = 2; m_paths.contains(unique); ++n)
            unique = path + QLatin1Char('#') + QString::number(n);
        m_paths.insert(unique);

        QJsonObject entry;
        entry.insert(QStringLiteral("parent"), parent);
        entry.insert(QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className()));
        entry.insert(QStringLiteral("kind"), kindOf(widget));
        entry.insert(QStringLiteral("name"), widget->objectName());
        entry.insert(QStringLiteral("path"), unique);
        entry.insert(QStringLiteral("r"), rectToJson(rect));
        entry.insert(QStringLiteral("clip"), rectToJson(clip));
        entry.insert(QStringLiteral("paints"), paintsItself(widget));
        entry.insert(QStringLiteral("enabled"), widget->isEnabled());
        // Mouse events pass through such a widget to what lies beneath it.
        entry.insert(QStringLiteral("decor"), widget->testAttribute(Qt::WA_TransparentForMouseEvents));
        // A widget without a tool tip leaves the request to its parent, so the parent's text is
        // what the user sees over it. Only one level up is looked at.
        QString tip = widget->toolTip();
        if (tip.isEmpty() && widget->parentWidget())
            tip = widget->parentWidget()->toolTip();
        entry.insert(QStringLiteral("tip"), tip);
        addText(entry, widget);
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(widget)) {
            QJsonObject scroll;
            // For each direction the position, the furthest position and whether the bar is
            // visible.
            for (const QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
                scroll.insert(bar->orientation() == Qt::Horizontal ? QStringLiteral("h")
                                                                   : QStringLiteral("v"),
                              QJsonArray{bar->value(), bar->maximum(), bar->isVisible()});
            }
            entry.insert(QStringLiteral("scroll"), scroll);
            entry.insert(QStringLiteral("viewport"), rectToJson(globalRect(area->viewport())));
            // A scroller may have been set on the viewport or on the area itself, so both are
            // asked. The cast is needed because Qt's query takes a pointer that is not const.
            entry.insert(QStringLiteral("kinetic"), dragScrolls(area->viewport()) ||
                                                        dragScrolls(const_cast<QAbstractScrollArea *>(area)));
        }
        // A table's column titles are painted by its header, each in its section.
        if (const auto *header = qobject_cast<const QHeaderView *>(widget)) {
            QJsonArray sections;
            const QFontMetrics metrics(header->font());
            for (int i = 0; i < header->count(); ++i) {
                // A hidden section takes no place, and without a model there is no title to ask
                // for.
                if (header->isSectionHidden(i) || !header->model())
                    continue;
                const QString title = header->model()->headerData(i, header->orientation()).toString();
                // The position already takes scrolling into account and is relative to the
                // viewport, so the rectangle is mapped to the screen through the viewport and not
                // through the header.
                const int at = header->sectionViewportPosition(i);
                const QRect local = header->orientation() == Qt::Horizontal
                                        ? QRect(at, 0, header->sectionSize(i), header->height())
                                        : QRect(0, at, header->width(), header->sectionSize(i));
                sections.append(QJsonObject{
                    {QStringLiteral("text"), title},
                    {QStringLiteral("r"),
                     rectToJson(QRect(header->viewport()->mapToGlobal(local.topLeft()), local.size()))},
                    {QStringLiteral("tw"), metrics.horizontalAdvance(title)},
                    {QStringLiteral("px"), QFontInfo(header->font()).pixelSize()}});
            }
            entry.insert(QStringLiteral("sections"), sections);
        }
        // A menu paints its entries itself; they are no child widgets, so the walk over the
        // children would not find them.
        if (const auto *menu = qobject_cast<const QMenu *>(widget)) {
            QJsonArray actions;
            for (QAction *action : menu->actions()) {
                if (!action->isVisible() || action->isSeparator())
                    continue;
                const QRect at(menu->mapToGlobal(menu->actionGeometry(action).topLeft()),
                               menu->actionGeometry(action).size());
                actions.append(QJsonObject{{QStringLiteral("text"), action->text()},
                                           {QStringLiteral("r"), rectToJson(at)}});
            }
            entry.insert(QStringLiteral("actions"), actions);
        }
        // Appended before the children are visited, so that the index taken at the start is really
        // this entry's place and the children can name it as their parent.
        m_widgets.append(entry);
        // Dialogs and pop-ups can be children as well, but they are windows of their own and
        // report() walks them separately. Under a hidden child nothing is visited.
        for (QObject *child : widget->children()) {
            auto *childWidget = qobject_cast<QWidget *>(child);
            if (childWidget && !childWidget->isWindow() && childWidget->isVisible())
                visit(childWidget, index, clip, unique);
        }
        // Only now is the end of the subtree known. The array hands out copies, so the entry is
        // taken out, completed and put back. A widget at 4 with three descendants gets 7; one
        // without children gets its own index.
        QJsonObject done = m_widgets.at(index).toObject();
        done.insert(QStringLiteral("last"), m_widgets.size() - 1);
        m_widgets.replace(index, done);
    }

    QWidget *m_window;
    QJsonArray m_widgets;
    QSet<QString> m_paths;
};

// Animations under way anywhere in the program: a panel sliding or fading in.
int runningAnimations()
{
    // Animations are found through their parents, so one that belongs neither to the application
    // object nor to a window is not counted. A running group counts along with its running
    // members, so the figure tells movement from rest rather than the number of effects.
    QList<QAbstractAnimation *> animations = qApp->findChildren<QAbstractAnimation *>();
    for (QWidget *window : QApplication::topLevelWidgets())
        animations += window->findChildren<QAbstractAnimation *>();
    int running = 0;
    for (const QAbstractAnimation *animation : qAsConst(animations))
        running += animation->state() == QAbstractAnimation::Running ? 1 : 0;
    return running;
}

QByteArray report()
{
    QJsonObject root;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        root.insert(QStringLiteral("screen"), rectToJson(screen->geometry()));
    QJsonArray windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // A window with an opacity of 0 counts as visible for Qt although nothing of it can be
        // seen.
        if (!window->isVisible() || window->windowOpacity() <= 0.0)
            continue;
        QJsonObject entry;
        entry.insert(QStringLiteral("class"), QString::fromLatin1(window->metaObject()->className()));
        entry.insert(QStringLiteral("name"), window->objectName());
        entry.insert(QStringLiteral("title"), window->windowTitle());
        entry.insert(QStringLiteral("r"), rectToJson(globalRect(window)));
        entry.insert(QStringLiteral("active"), window->isActiveWindow());
        // A new walk for each window, so the indexes and the numbering of equal paths start afresh
        // in each.
        entry.insert(QStringLiteral("widgets"), WindowWalk(window).walk());
        windows.append(entry);
    }
    root.insert(QStringLiteral("windows"), windows);
    root.insert(QStringLiteral("animating"), runningAnimations());
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

class ScreenProbe : public QObject
{
public:
    explicit ScreenProbe(const QString &name)
    {
        // A program that was killed, as ProgramDriver::kill() does, leaves its socket file behind
        // on Unix, and listen() would then fail on the same name at the next start.
        QLocalServer::removeServer(name);
        m_server.listen(name);
        connect(&m_server, &QLocalServer::newConnection, this, [this]() {
            // Takes all connections waiting by now. Each gets a report made at that moment, from
            // within the program's event loop, so a busy program answers late.
            while (QLocalSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                socket->write(report());
                // The connection closes only after the pending bytes are written, so the reader
                // gets the full report and can take the closing as its end.
                socket->disconnectFromServer();
            }
        });
    }

private:
    QLocalServer m_server;
};

} // namespace

class ScreenProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "screenprobe.json")

public:
    QObject *create(const QString &, const QString &) override
    {
        const QString name = qEnvironmentVariable("LUMORA_SCREEN_PROBE");
        // Without a socket name the plugin stays idle, even when Qt has been told to load it.
        if (name.isEmpty())
            return nullptr;
        return new ScreenProbe(name);
    }
};

#include "screenprobe.moc"
