/*
 * Moves each page shown to the front of a short list, indexes it, and strips those pushed off the
 * end.
 */
#include "document/shownpages.h"

#include "document/bpage.h"

#include <QList>

namespace ShownPages {

namespace {
QList<BPage *> &kept()
{
    static QList<BPage *> pages; // most recently shown first
    return pages;
}
} // namespace

void shown(BPage *page)
{
    if (!page)
        return;
    QList<BPage *> &pages = kept();
    if (!pages.isEmpty() && pages.first() == page)
        return;
    pages.removeAll(page);
    pages.prepend(page);
    page->setIndexed(true);
    while (pages.size() > Kept) {
        BPage *left = pages.takeLast();
        left->dropPictures();
        left->setIndexed(false);
    }
}

void forget(BPage *page)
{
    // The list holds bare pointers, so a page must be forgotten before it is destroyed.
    kept().removeAll(page);
}

bool isKept(const BPage *page)
{
    return kept().contains(const_cast<BPage *>(page));
}

} // namespace ShownPages
