#pragma once

#include "document/pagebackground.h"
#include "document/toolselection.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QStringList>

class BObject;

// The queue of actions given with "--action" on the command line: each word group is checked
// while the program starts and queued as one record; once the main window has been shown the
// records are performed one at a time, in command-line order, 500 ms apart.
class CommandLineActions : public QObject
{
    Q_OBJECT

public:
    struct Action
    {
        int type = 0;
        QString path;
        QString hyperlink;
        QPointF position;
        QRectF rectangle{0, 0, 0, 0};
        PageBackground background;
        int index = -1;
    };

    static CommandLineActions *instance(QObject *parent = nullptr);

    bool parse(const QStringList &words);
    void connectTargets(QObject *controller, QObject *mainWindow);
    QList<Action> queue() const { return m_queue; }
    int delay() const { return m_delay; }
    // The program was started to open the student panel: the computer is a student's.
    bool startsStudentPanel() const { return m_startsStudentPanel; }

    int actionType(const QString &word) const;
    QString actionName(int type) const;
    static QColor parseColor(const QString &word);
    // The words that name the actions, and the tools mathTool, miniTool and widgetTool open,
    // for the help text.
    static QStringList actionWords();
    static QStringList toolWords(const QString &action);

public slots:
    void executeActions();

signals:
    void requestOpenFile(const QString &path);
    void addFileItem(const QString &path, const QPoint &position);
    void saveFile(const QString &path);

private:
    explicit CommandLineActions(QObject *parent);
    void executeAction(const Action &action);
    BObject *addShape(const QRectF &rectangle, ToolSelection::Tools tool, const QString &hyperlink);
    void setPage(int index);
    void postDrop(const Action &action);

    int m_delay = 500;
    bool m_startsStudentPanel = false;
    QList<Action> m_queue;
    QHash<QString, int> m_actionNames;
    QHash<QString, ToolSelection::MathTools> m_mathTools;
    QHash<QString, ToolSelection::MiniTools> m_miniTools;
    QHash<QString, int> m_widgetTools;
};
