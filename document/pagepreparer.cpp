/*
 * Readies the page after the current one in short timer steps. Each change the document signals
 * clears the result and starts the idle wait again; step() then completes the page's load
 * baseline, gives it an index in a later step and announces it.
 */
#include "document/pagepreparer.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/shownpages.h"

#include <QGuiApplication>

PagePreparer::PagePreparer(BDocument *document) : QObject(document), _document(document)
{
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &PagePreparer::step);
    const auto again = [this] { restart(); };
    connect(document, &BDocument::pageChanged, this, again);
    connect(document, &BDocument::pageAdded, this, again);
    connect(document, qOverload<int>(&BDocument::pageRemoved), this, again);
    connect(document, &BDocument::pageMoved, this, again);
    connect(document, &BDocument::contentChanged, this, again);
}

PagePreparer::~PagePreparer() = default;

void PagePreparer::restart()
{
    if (_stopped)
        return;
    // _indexed stays set, so a page that is still due keeps its index.
    _readied = nullptr;
    _timer.start(IdleMs);
}

void PagePreparer::stop()
{
    _stopped = true;
    _timer.stop();
    _readied = nullptr;
    _indexed = nullptr;
}

BPage *PagePreparer::readied() const
{
    // Compared with due() at each call, so a page that is no longer next is not handed out.
    return _readied && _readied == due() ? _readied.data() : nullptr;
}

// The pen is the mouse here: a stroke, a drag or a press under way is left alone.
bool PagePreparer::busy() const
{
    return QGuiApplication::mouseButtons() != Qt::NoButton || _document->isBeingRead();
}

BPage *PagePreparer::due() const
{
    return _document->page(_document->currentPageIndex() + 1);
}

void PagePreparer::letIndexGo()
{
    // A kept page needs its index for being shown, so only the pointer is dropped.
    if (_indexed && !ShownPages::isKept(_indexed))
        _indexed->setIndexed(false);
    _indexed = nullptr;
}

void PagePreparer::step()
{
    if (_stopped)
        return;
    if (busy()) {
        _timer.start(IdleMs);
        emit deferred();
        return;
    }
    BPage *page = due();
    if (_indexed != page)
        letIndexGo();
    if (!page || _readied == page)
        return;
    // A page of more than MaxObjects skips this and gets its index at once.
    if (!_document->isLoadBaselineDone(page) && page->objects().size() <= MaxObjects) {
        _document->completeLoadBaselineOf(page);
        // the index in a step of its own
        _timer.start(0);
        return;
    }
    if (!ShownPages::isKept(page) && _indexed != page) {
        page->setIndexed(true);
        _indexed = page;
    }
    _readied = page;
    emit pageReadied();
}
