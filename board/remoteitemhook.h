#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

// The remote sources of the resource bank live in a higher folder; it registers here how the
// board finds the source a dropped item names and how the box showing its download is made.
// A source offers the signals downloadComplete(QString,bool) and downloadFailed(), and the slots
// downloadFile(QString), cancelDownload(QString) and the invokable cachedFilePath(QString,QString,bool).
// A box shows the source's download percentage and emits cancelled() or closed() when the user
// gives it up.
namespace RemoteItemHook {

struct Functions
{
    // The source whose four-letter id is given, or null.
    std::function<QObject *(const QString &sourceId)> source;
    // A box over the parent, titled and following the source's progress, not shown yet.
    std::function<QWidget *(QWidget *parent, QObject *source, const QString &title)> progressBox;
};

void set(const Functions &functions);
QObject *source(const QString &sourceId);
QWidget *progressBox(QWidget *parent, QObject *source, const QString &title);

struct Registration
{
    explicit Registration(const Functions &functions) { set(functions); }
};

} // namespace RemoteItemHook
