#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class BDocument;
class BPage;

// Once the program has fallen idle after a turn, the page after the one shown is readied as a
// shown page is: its objects' known values are made (what showing a page makes first) and its
// items get an index. Turning to it then costs what turning back to a kept page costs. Each step
// is short and waits while a button or the pen is down; any turn, edit or change of the pages
// starts it over. It counts as one page beyond the kept ones (see ShownPages). GUI thread only.
class PagePreparer : public QObject
{
    Q_OBJECT
public:
    explicit PagePreparer(BDocument *document);
    ~PagePreparer() override;

    // Stops what is under way; it starts again once the program is idle.
    void restart();
    // Stops for good: the document is going.
    void stop();
    // The page readied last while it is still the one due and exists; null otherwise.
    BPage *readied() const;

    // How long the program must have been idle; a page of more objects than this makes its
    // known values when it is shown, as one step of that size would keep the program busy.
    static constexpr int IdleMs = 40;
    static constexpr int MaxObjects = 1000;

signals:
    void pageReadied();
    // A step came due while the program was busy and waits for the next idle moment.
    void deferred();

private:
    void step();
    bool busy() const;
    BPage *due() const;
    void letIndexGo();

    BDocument *_document;
    QTimer _timer;
    QPointer<BPage> _readied;
    // the page indexed for being next (not for being shown), to let it go once another is due
    QPointer<BPage> _indexed;
    bool _stopped = false;
};
