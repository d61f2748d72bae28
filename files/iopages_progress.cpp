// IOPages: the progress of a load and its cancelling.
#include "files/iopages.h"

#include "document/bdocument.h"
#include "document/bpage.h"

#include <QDebug>
#include <QSet>

void IOPages::startProgress()
{
    m_cancelRequested = false;
    m_expectedPages = 0;
    // Serves only until loadFrom() has cleared the document and counts again.
    m_pagesBefore = m_document ? m_document->pageCount() : 0;
    // An invalid clock makes the first loadGoesOn() report at once, whatever the interval.
    m_progressClock.invalidate();
}

bool IOPages::loadGoesOn()
{
    if (m_cancelRequested)
        return false;
    if (!m_progressClock.isValid() || m_progressClock.elapsed() >= m_progressInterval) {
        // Pages from before the load do not count: 5 now and 3 before report 2.
        const int built = m_document ? qMax(0, m_document->pageCount() - m_pagesBefore) : 0;
        emit loadProgress(built, m_expectedPages);
        // the receiver may have processed events for a while
        m_progressClock.start();
    }
    // Read again, since a receiver of loadProgress may have called cancelLoad() meanwhile.
    return !m_cancelRequested;
}

void IOPages::undoCancelledLoad(const QList<BPage *> &before)
{
    qInfo("IOPages: opening %s was cancelled", qUtf8Printable(m_fileName));
    if (before.isEmpty()) {
        m_document->clear();
    } else {
        // After a cancel during readContent(), before holds the document's current pages, so none
        // is removed.
        const QSet<BPage *> kept(before.cbegin(), before.cend());
        QStringList added;
        for (BPage *page : m_document->pages()) {
            if (!kept.contains(page))
                added.append(page->pageId());
        }
        m_document->removePages(added);
    }
    dropLoadFolders();
    m_notices.clear();
    m_partialReadError.clear();
    emit loadCancelled();
}
