/*
 * Counts added objects per page through a per-thread chain of scopes: a new scope becomes current
 * and hands back to the previous one when it ends, so scopes must end in reverse order.
 */
#include "document/addedobjectslog.h"

#include "document/bpage.h"

#include <QDebug>

namespace {
thread_local AddedObjectsLog *current = nullptr;
} // namespace

AddedObjectsLog::AddedObjectsLog() : m_previous(current)
{
    current = this;
}

AddedObjectsLog::~AddedObjectsLog()
{
    writePage();
    current = m_previous;
}

bool AddedObjectsLog::count(const BPage *page)
{
    AddedObjectsLog *log = current;
    if (!log)
        return false;
    // Objects on pages A, A, B log 2 for A once B arrives; the destructor logs the last page.
    if (log->m_page != page) {
        log->writePage();
        log->m_page = page;
        log->m_pageId = page ? page->pageId() : QString();
    }
    ++log->m_objects;
    return true;
}

void AddedObjectsLog::writePage()
{
    if (m_objects > 0)
        qDebug() << "Adding new objects:" << m_objects << "on page" << m_pageId;
    m_objects = 0;
    m_page = nullptr;
    m_pageId.clear();
}
