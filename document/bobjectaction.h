#pragma once

class BObject;
class BPage;

// Visitors with which writers and page operations walk the objects of a page.
class BObjectAction
{
public:
    virtual ~BObjectAction();
    virtual void visit(BObject *object) = 0;
};

class BPageAction
{
public:
    virtual ~BPageAction();
    virtual void visit(BPage *page) = 0;
    // Visits the page's top-level objects back to front (group members are not listed apart).
    void forEachObject(BPage *page, BObjectAction &action);
};
