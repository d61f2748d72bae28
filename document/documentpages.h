#pragma once

#include "document/bproperties.h"

#include <QStringList>

#include <functional>

class BDocument;
class BPage;
class BoardController;
class QObject;

// What a board asks of the owner of its documents (the document manager, a higher folder): the
// document its changes go to, the modified flag, saving, and the classroom sync's rebuilding of
// the whole document from a received list. The manager registers how a board window makes one.
class DocumentPages
{
public:
    using Factory = std::function<DocumentPages *(BoardController *controller, QObject *parent)>;

    virtual ~DocumentPages() = default;

    static void setFactory(const Factory &factory);
    // A new owner with that parent, or null when none is registered.
    static DocumentPages *create(BoardController *controller, QObject *parent);

    // The object that carries the owner's lifetime and signals.
    virtual QObject *pagesObject() = 0;
    virtual BDocument *currentDocument() const = 0;
    virtual BDocument *boardDocument() const = 0;
    virtual int pageIndexById(const QString &id) const = 0;
    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    // The file the board document was opened from or saved to; empty when it has none.
    virtual QString fileName() const = 0;
    // Writes the board document in the format the name's suffix gives; false when there is no such
    // format or the file was not written.
    virtual bool saveToFile(const QString &fileName) = 0;

    virtual BPage *pageById(const QString &id) const = 0;
    // Removes every page and clears the undo history.
    virtual void removeAllPages() = 0;
    // Creates or updates the page of the map; true when it is the page to show.
    virtual bool applyPageUpdate(const BProperties &page, bool noUndo) = 0;
    virtual void removePagesNotIn(const QStringList &pageIds) = 0;
};
