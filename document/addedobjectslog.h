#pragma once

#include <QString>

class BPage;

// While it lives, the objects that pages add on this thread are counted instead of each getting a
// line of the log: a file read logs one line per page with how many objects the page got
// ("Adding new objects: 500 on page "id""), where a line per object would write fifty thousand
// lines for a lesson. An object added outside such a scope (drawn, pasted, sent by a peer) keeps
// its own line.
class AddedObjectsLog
{
public:
    AddedObjectsLog();
    ~AddedObjectsLog();
    AddedObjectsLog(const AddedObjectsLog &) = delete;
    AddedObjectsLog &operator=(const AddedObjectsLog &) = delete;

    // Counts an object added to page; false when no scope lives on this thread.
    static bool count(const BPage *page);

private:
    void writePage();

    AddedObjectsLog *m_previous;
    const BPage *m_page = nullptr;
    QString m_pageId;
    int m_objects = 0;
};
