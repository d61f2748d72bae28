#pragma once

#include "document/bproperties.h"

#include <QPointer>
#include <QUndoCommand>

class BDocument;
class BObject;

// The undo command of the document model: the maps of the affected pages and objects before the
// change (undo) and after it (redo). It keeps only ids, never pointers to pages or objects.
// Creators push it first, then bind and fill it, so the push's own redo does nothing; a command
// bound and filled before the push is applied by the push.
class BObjectListUndo : public QUndoCommand
{
public:
    explicit BObjectListUndo(const QString &text, QUndoCommand *parent = nullptr);
    ~BObjectListUndo() override;

    void undo() override;
    void redo() override;

    void setDocument(BDocument *document);
    BDocument *document() const;
    void setPropertyLists(const BPropertiesList &oldList, const BPropertiesList &newList);
    void setRemoval(const BPropertiesList &objects);
    void addDeleteOnUndo(const BPropertiesList &objects);
    void addUndoProperties(BProperties map);
    void addRedoProperties(BProperties map);
    BPropertiesList undoProperties() const { return _undoProperties; }
    BPropertiesList redoProperties() const { return _redoProperties; }
    QString toDebugString() const;
    bool hasDocument();

    // False for a step that only turns the page: nothing a save writes changes with it.
    bool changesContent() const { return _changesContent; }
    void setChangesContent(bool changes) { _changesContent = changes; }
    // A step of the history rebuilt after a file was read: it stands for the file itself, so it
    // is never undone (undone, it would take the file's pages and objects off the board).
    bool isLoadStep() const { return _loadStep; }
    void setLoadStep(bool loadStep) { _loadStep = loadStep; }

    // Applies one object map to the page of the document it names; the object is repainted and
    // its record of reported values brought up to the state just applied.
    static BObject *applyObjectMap(BDocument *document, const BProperties &map);

protected:
    void apply(const BPropertiesList &list, const char *word);
    void applyPageProperties(const BPropertiesList &list);
    void applyObjectProperties(const BPropertiesList &list);
    void applyAnimationProperties(const BPropertiesList &list);

    BPropertiesList _undoProperties;
    BPropertiesList _redoProperties;
    QPointer<BDocument> _document;
    bool _firstRedoPending = true;
    bool _changesContent = true;
    bool _loadStep = false;
};
