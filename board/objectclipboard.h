#pragma once

#include "document/bproperties.h"

#include <QObject>
#include <QPointF>

class BObject;
class BPage;

// The program's own clipboard of page objects: copies (or the cut objects themselves) kept as
// live objects and pasted into a page with a small random shift, and a second store of copies
// that the next page shown receives. It owns every object it holds. A single copied or cut text
// or image goes to the system clipboard too, and what another program copies (an image, HTML or
// text) becomes the object to paste.
class ObjectClipboard : public QObject
{
    Q_OBJECT
public:
    explicit ObjectClipboard(QObject *parent = nullptr);
    ~ObjectClipboard() override;

    // mirrorToSystem asks for a single object to go to the system clipboard too.
    void copy(const BObjectList &objects, bool mirrorToSystem);
    // Takes ownership: the caller has taken the objects off their page.
    void cut(const BObjectList &objects);
    void copyToDocument(const BObjectList &objects);
    BObjectList paste(BPage *page, const QPointF &offset);
    BObjectList pasteFromDesktop(BPage *page, const QPointF &offset);
    bool hasObjects() const { return !m_locked && !m_store.isEmpty(); }
    void setLocked(bool locked) { m_locked = locked; }
    bool isCutMode() const { return m_cutMode; }

signals:
    void pasteAvailable();
    void pasteNotAvailable();

public slots:
    void osClipboardChanged();

private:
    void discardItems();
    void putOnSystemClipboard(const BObject *object);
    void copyTemporary(BObject *object);
    void announce();
    static BObject *cloneOf(const BObject *object);
    static BObject *copyOf(const BObject *object);

    bool m_cutMode = false;
    bool m_locked = false;
    BObjectList m_desktopStore;
    BObjectList m_store;
    // Bounds, in scene units, of the random shift that keeps pasted copies off each other.
    int m_maxShift = 40;
    int m_minShift = 5;
};
