#pragma once

// What the screen probe (tests/support/screenprobe) reports of the running program's windows,
// and what a user would call wrong in it: a control out of the screen, cut by its panel's edge
// where nothing shows how to scroll to it, lying under something painted over it, or a caption
// wider or taller than its room.
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

struct ProbedWidget
{
    int parent = -1;
    int last = -1; // the last of its descendants, in painting order
    QString className;
    QString kind; // "control", "label", "scrollarea", "scrollbar" or "widget"
    QString name;
    QString path;
    QRect rect;
    QRect clip; // the part its window and its ancestors let show
    bool paints = false;
    bool enabled = true;
    QString tip;
    QString text;
    int pixelSize = 0;
    int textWidth = 0;
    int longestWord = 0;
    int textHeight = 0;
    QRect ink;          // where the letters of a one-line text land
    bool decor = false; // lets presses through: a marker drawn over what it marks
    QSize room;
    bool wrap = false;
    // A scroll area's bars: value, maximum and whether the bar shows.
    QVector<int> horizontal;
    QVector<int> vertical;
    QRect viewport;
    bool kinetic = false;                 // scrolls by press-and-drag
    QList<QPair<QString, QRect>> actions; // a menu's entries
    struct Section
    {
        QString text;
        QRect rect;
        int textWidth = 0;
        int pixelSize = 0;
    };
    QVector<Section> sections; // a table header's column titles
    bool hasText() const { return !text.isEmpty(); }
};

struct ProbedWindow
{
    QString className;
    QString name;
    QString title;
    QRect rect;
    bool active = false;
    QVector<ProbedWidget> widgets;
};

struct Finding
{
    enum Kind { Cut, Caption, Covered, OffScreen };
    Kind kind;
    QString path;
    QString detail;
};

class ScreenReport
{
public:
    static ScreenReport fromJson(const QByteArray &json);
    // Asks the probe in the program listening under that name; an empty report when it does not
    // answer.
    static ScreenReport ask(const QString &probeName, int timeoutMs = 5000);

    bool isEmpty() const { return m_windows.isEmpty(); }
    QRect screen() const { return m_screen; }
    // Animations were running in the program when it reported.
    bool animating() const { return m_animating; }
    const QVector<ProbedWindow> &windows() const { return m_windows; }
    // The first shown widget of that object name (in any window, or in the windows of that class).
    const ProbedWidget *find(const QString &name, const QString &windowClass = QString()) const;
    const ProbedWidget *findClass(const QString &className) const;
    const ProbedWindow *window(const QString &className) const;
    // The shown part of the widget: its clip less what is painted over it in its window.
    QRegion visibleRegion(const QString &name) const;
    // 1 when all of it shows, 0 when none.
    double shownFraction(const QString &name) const;
    // The centre of the widget's shown part, for a click; null when none shows.
    QPoint clickPoint(const QString &name, const QString &windowClass = QString()) const;
    QPoint menuEntryPoint(const QString &text) const;
    // The geometry of every window and widget, to tell when animations have ended.
    QByteArray layoutKey() const;

    // What lies over a control by design (a drawer over the tabs of the other drawers) is let be.
    using Allowed = std::function<bool(const ProbedWidget &covered, const ProbedWidget &over)>;
    QList<Finding> findings(const Allowed &allowed = Allowed()) const;

private:
    void checkWindow(const ProbedWindow &window, const Allowed &allowed, QList<Finding> &found) const;
    bool reachableByScrolling(const ProbedWindow &window, int index) const;
    QRegion coverOf(const ProbedWindow &window, int index, QStringList *by = nullptr,
                    const Allowed &allowed = Allowed()) const;

    QRect m_screen;
    bool m_animating = false;
    QVector<ProbedWindow> m_windows;
};
