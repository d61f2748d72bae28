#pragma once

#include <QObject>
#include <QString>

// Opens web pages and files of hyperlinks through the desktop's URL handler, never through a
// shell. A link to a program or script asks the user first; it opens only when the user agrees.
class HyperlinkOpener : public QObject
{
    Q_OBJECT
public:
    explicit HyperlinkOpener(QObject *parent = nullptr);

    // False when the desktop could not open the link; a program link waiting for its answer is
    // not a failure.
    bool open(const QString &link);
    QString pendingLink() const { return _pending; }

    // A local file that runs something when the desktop opens it.
    static bool isProgramFile(const QString &link);

public slots:
    void continueOpenProgram(bool accepted);

private:
    bool openNow(const QString &link);

    QString _pending;
};
