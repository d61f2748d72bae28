#include "screenreport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>

namespace {

QRect rectOf(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return a.size() == 4 ? QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt())
                         : QRect();
}

QVector<int> barOf(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 3)
        return {};
    return {a.at(0).toInt(), a.at(1).toInt(), a.at(2).toBool() ? 1 : 0};
}

int areaOf(const QRegion &region)
{
    int area = 0;
    for (const QRect &rect : region)
        area += rect.width() * rect.height();
    return area;
}

bool isAncestor(const QVector<ProbedWidget> &widgets, int ancestor, int index)
{
    for (int at = widgets.at(index).parent; at >= 0; at = widgets.at(at).parent) {
        if (at == ancestor)
            return true;
    }
    return false;
}

// The nearest enclosing control: its labels and icons are parts of it, not controls of their own.
int enclosingControl(const QVector<ProbedWidget> &widgets, int index)
{
    for (int at = widgets.at(index).parent; at >= 0; at = widgets.at(at).parent) {
        if (widgets.at(at).kind == QLatin1String("control"))
            return at;
    }
    return -1;
}

} // namespace

ScreenReport ScreenReport::fromJson(const QByteArray &json)
{
    ScreenReport report;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    report.m_screen = rectOf(root.value(QStringLiteral("screen")));
    report.m_animating = root.value(QStringLiteral("animating")).toInt() > 0;
    for (const QJsonValue &windowValue : root.value(QStringLiteral("windows")).toArray()) {
        const QJsonObject w = windowValue.toObject();
        ProbedWindow window;
        window.className = w.value(QStringLiteral("class")).toString();
        window.name = w.value(QStringLiteral("name")).toString();
        window.title = w.value(QStringLiteral("title")).toString();
        window.rect = rectOf(w.value(QStringLiteral("r")));
        window.active = w.value(QStringLiteral("active")).toBool();
        for (const QJsonValue &value : w.value(QStringLiteral("widgets")).toArray()) {
            const QJsonObject o = value.toObject();
            ProbedWidget widget;
            widget.parent = o.value(QStringLiteral("parent")).toInt(-1);
            widget.last = o.value(QStringLiteral("last")).toInt(-1);
            widget.className = o.value(QStringLiteral("class")).toString();
            widget.kind = o.value(QStringLiteral("kind")).toString();
            widget.name = o.value(QStringLiteral("name")).toString();
            widget.path = o.value(QStringLiteral("path")).toString();
            widget.rect = rectOf(o.value(QStringLiteral("r")));
            widget.clip = rectOf(o.value(QStringLiteral("clip")));
            widget.paints = o.value(QStringLiteral("paints")).toBool();
            widget.enabled = o.value(QStringLiteral("enabled")).toBool(true);
            widget.tip = o.value(QStringLiteral("tip")).toString();
            widget.text = o.value(QStringLiteral("text")).toString();
            widget.pixelSize = o.value(QStringLiteral("px")).toInt();
            widget.textWidth = o.value(QStringLiteral("tw")).toInt();
            widget.longestWord = o.value(QStringLiteral("word")).toInt();
            widget.textHeight = o.value(QStringLiteral("th")).toInt();
            widget.ink = rectOf(o.value(QStringLiteral("inkRect")));
            widget.decor = o.value(QStringLiteral("decor")).toBool();
            const QJsonArray room = o.value(QStringLiteral("room")).toArray();
            if (room.size() == 2)
                widget.room = QSize(room.at(0).toInt(), room.at(1).toInt());
            widget.wrap = o.value(QStringLiteral("wrap")).toBool();
            const QJsonObject scroll = o.value(QStringLiteral("scroll")).toObject();
            widget.horizontal = barOf(scroll.value(QStringLiteral("h")));
            widget.vertical = barOf(scroll.value(QStringLiteral("v")));
            widget.viewport = rectOf(o.value(QStringLiteral("viewport")));
            widget.kinetic = o.value(QStringLiteral("kinetic")).toBool();
            for (const QJsonValue &action : o.value(QStringLiteral("actions")).toArray()) {
                const QJsonObject a = action.toObject();
                widget.actions.append(
                    {a.value(QStringLiteral("text")).toString(), rectOf(a.value(QStringLiteral("r")))});
            }
            for (const QJsonValue &section : o.value(QStringLiteral("sections")).toArray()) {
                const QJsonObject a = section.toObject();
                widget.sections.append(
                    {a.value(QStringLiteral("text")).toString(), rectOf(a.value(QStringLiteral("r"))),
                     a.value(QStringLiteral("tw")).toInt(), a.value(QStringLiteral("px")).toInt()});
            }
            window.widgets.append(widget);
        }
        report.m_windows.append(window);
    }
    return report;
}

ScreenReport ScreenReport::ask(const QString &probeName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(probeName);
    if (!socket.waitForConnected(timeoutMs))
        return ScreenReport();
    QByteArray json;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(200) &&
            socket.state() != QLocalSocket::ConnectedState)
            break;
        json += socket.readAll();
    }
    json += socket.readAll();
    return fromJson(json);
}

const ProbedWindow *ScreenReport::window(const QString &className) const
{
    for (const ProbedWindow &window : m_windows) {
        if (window.className == className)
            return &window;
    }
    return nullptr;
}

const ProbedWidget *ScreenReport::find(const QString &name, const QString &windowClass) const
{
    const ProbedWidget *hidden = nullptr;
    for (const ProbedWindow &window : m_windows) {
        if (!windowClass.isEmpty() && window.className != windowClass)
            continue;
        for (const ProbedWidget &widget : window.widgets) {
            if (widget.name != name)
                continue;
            if (!widget.clip.isEmpty())
                return &widget;
            hidden = hidden ? hidden : &widget;
        }
    }
    return hidden;
}

const ProbedWidget *ScreenReport::findClass(const QString &className) const
{
    for (const ProbedWindow &window : m_windows) {
        for (const ProbedWidget &widget : window.widgets) {
            if (widget.className == className)
                return &widget;
        }
    }
    return nullptr;
}

QRegion ScreenReport::coverOf(const ProbedWindow &window, int index, QStringList *by,
                              const Allowed &allowed) const
{
    const ProbedWidget &widget = window.widgets.at(index);
    QRegion cover;
    for (int other = widget.last + 1; other < window.widgets.size(); ++other) {
        const ProbedWidget &over = window.widgets.at(other);
        if (!over.paints || (over.decor && !over.hasText()) || isAncestor(window.widgets, other, index))
            continue;
        if (allowed && allowed(widget, over))
            continue;
        const QRect shared = over.clip & widget.clip;
        if (shared.width() < 3 || shared.height() < 3)
            continue;
        cover += shared;
        if (by)
            by->append(over.path);
    }
    return cover;
}

QRegion ScreenReport::visibleRegion(const QString &name) const
{
    for (const ProbedWindow &window : m_windows) {
        for (int i = 0; i < window.widgets.size(); ++i) {
            const ProbedWidget &widget = window.widgets.at(i);
            if (widget.name == name && !widget.clip.isEmpty())
                return QRegion(widget.clip & m_screen).subtracted(coverOf(window, i));
        }
    }
    return QRegion();
}

double ScreenReport::shownFraction(const QString &name) const
{
    const ProbedWidget *widget = find(name);
    if (!widget || widget->rect.isEmpty())
        return 0.0;
    return double(areaOf(visibleRegion(name))) / (widget->rect.width() * widget->rect.height());
}

QPoint ScreenReport::clickPoint(const QString &name, const QString &windowClass) const
{
    const ProbedWidget *widget = find(name, windowClass);
    if (!widget)
        return QPoint();
    const QRegion shown = visibleRegion(name);
    if (shown.isEmpty())
        return QPoint();
    // The largest shown piece, so that the click lands on the control and not on a sliver.
    QRect best;
    for (const QRect &piece : shown) {
        if (piece.width() * piece.height() > best.width() * best.height())
            best = piece;
    }
    return best.center();
}

QPoint ScreenReport::menuEntryPoint(const QString &text) const
{
    for (const ProbedWindow &window : m_windows) {
        for (const ProbedWidget &widget : window.widgets) {
            for (const auto &action : widget.actions) {
                if (action.first == text)
                    return action.second.center();
            }
        }
    }
    return QPoint();
}

QByteArray ScreenReport::layoutKey() const
{
    QByteArray key;
    for (const ProbedWindow &window : m_windows) {
        key += window.className.toUtf8() + ' ';
        for (const ProbedWidget &widget : window.widgets) {
            key += widget.path.toUtf8();
            for (int v : {widget.rect.x(), widget.rect.y(), widget.rect.width(), widget.rect.height(),
                          widget.clip.width(), widget.clip.height()})
                key += ' ' + QByteArray::number(v);
            key += widget.text.toUtf8() + '\n';
        }
    }
    return key;
}

// A control clipped by a scroll area that shows how to scroll (its bar, an arrow of its own, or
// scrolling by dragging) is only out of view: the user brings it in.
bool ScreenReport::reachableByScrolling(const ProbedWindow &window, int index) const
{
    const QVector<ProbedWidget> &widgets = window.widgets;
    const QRect rect = widgets.at(index).rect;
    for (int at = widgets.at(index).parent; at >= 0; at = widgets.at(at).parent) {
        const ProbedWidget &ancestor = widgets.at(at);
        if (ancestor.rect.contains(rect))
            continue;
        const int areaIndex = ancestor.parent;
        if (areaIndex < 0 || widgets.at(areaIndex).kind != QLatin1String("scrollarea") ||
            widgets.at(areaIndex).viewport != ancestor.rect)
            return false;
        // The viewport must itself show whole: what lies outside the panel is out of reach.
        if (ancestor.clip != (ancestor.rect & m_screen))
            return false;
        const ProbedWidget &area = widgets.at(areaIndex);
        const bool acrossWidth = rect.left() < ancestor.rect.left() || rect.right() > ancestor.rect.right();
        const bool acrossHeight = rect.top() < ancestor.rect.top() || rect.bottom() > ancestor.rect.bottom();
        const auto barShows = [](const QVector<int> &bar) {
            return bar.size() == 3 && bar.at(1) > 0 && bar.at(2);
        };
        bool cued = area.kinetic;
        for (const ProbedWidget &other : widgets) {
            if (other.name.startsWith(QLatin1String("_scrollCue")) && other.parent == area.parent &&
                !other.clip.isEmpty())
                cued = true;
        }
        return cued ||
               ((!acrossWidth || barShows(area.horizontal)) && (!acrossHeight || barShows(area.vertical)));
    }
    return false;
}

void ScreenReport::checkWindow(const ProbedWindow &window, const Allowed &allowed,
                               QList<Finding> &found) const
{
    const QVector<ProbedWidget> &widgets = window.widgets;
    for (int i = 0; i < widgets.size(); ++i) {
        const ProbedWidget &w = widgets.at(i);
        const int owner = enclosingControl(widgets, i);
        const bool control = w.kind == QLatin1String("control") && owner < 0;
        const bool caption =
            w.hasText() && (w.kind == QLatin1String("label") || w.kind == QLatin1String("control"));
        if (control || (caption && owner < 0)) {
            const QRect shown = w.clip & m_screen;
            if (shown != w.rect && !reachableByScrolling(window, i)) {
                if (!m_screen.contains(w.rect))
                    found.append({Finding::OffScreen, w.path,
                                  (w.rect & m_screen).isEmpty() ? QStringLiteral("lies outside the screen")
                                                                : QStringLiteral("reaches past the screen")});
                else
                    found.append({Finding::Cut, w.path,
                                  shown.isEmpty() ? QStringLiteral("hidden by its panel's edge")
                                                  : QStringLiteral("cut by its panel's edge")});
            }
            QStringList by;
            const QRegion cover = coverOf(window, i, &by, allowed);
            const QRect covered = cover.boundingRect() & shown;
            if (covered.width() >= 3 && covered.height() >= 3)
                found.append({Finding::Covered, w.path,
                              QStringLiteral("lies under ") + by.join(QStringLiteral(", "))});
        }
        for (const ProbedWidget::Section &section : w.sections) {
            // A header draws a few pixels of margin and a sort arrow's room beside the title.
            if (!(section.rect & w.clip).isEmpty() && section.textWidth + 8 > section.rect.width())
                found.append({Finding::Caption, w.path + QStringLiteral("/") + section.text,
                              QStringLiteral("\"%1\": %2 px of text in a column %3 px wide")
                                  .arg(section.text)
                                  .arg(section.textWidth)
                                  .arg(section.rect.width())});
        }
        if (!caption || w.clip.isEmpty())
            continue;
        // What the panels around it let show of the text's room.
        const bool scrolledOut = w.clip != w.rect && reachableByScrolling(window, i);
        const int roomWidth =
            scrolledOut ? w.room.width() : w.room.width() - (w.rect.width() - w.clip.width());
        const int roomHeight =
            scrolledOut ? w.room.height() : w.room.height() - (w.rect.height() - w.clip.height());
        const QRect shown = w.clip & m_screen;
        QString why;
        if (w.wrap && w.longestWord > roomWidth + 1)
            why = QStringLiteral("a word of %1 px in %2 px").arg(w.longestWord).arg(roomWidth);
        else if (w.wrap && w.textHeight > roomHeight + 1)
            why = QStringLiteral("%1 px of lines in %2 px").arg(w.textHeight).arg(roomHeight);
        else if (!w.wrap && w.textWidth > w.room.width() + 1)
            why = QStringLiteral("%1 px of text in %2 px").arg(w.textWidth).arg(w.room.width());
        else if (!w.wrap && !w.ink.isNull() && !shown.adjusted(-1, -1, 1, 1).contains(w.ink) && !scrolledOut)
            why = QStringLiteral("its letters reach past what shows of it by %1 px")
                      .arg(qMax(qMax(shown.top() - w.ink.top(), w.ink.bottom() - shown.bottom()),
                                qMax(shown.left() - w.ink.left(), w.ink.right() - shown.right())));
        else if (w.text.contains(QChar(0x2026)) && !w.tip.isEmpty() && w.tip != w.text)
            why = QStringLiteral("shortened from \"%1\"").arg(w.tip);
        if (!why.isEmpty())
            found.append(
                {Finding::Caption, w.path, QStringLiteral("\"%1\": %2").arg(w.text.simplified(), why)});
    }
}

QList<Finding> ScreenReport::findings(const Allowed &allowed) const
{
    QList<Finding> found;
    for (const ProbedWindow &window : m_windows)
        checkWindow(window, allowed, found);
    return found;
}
