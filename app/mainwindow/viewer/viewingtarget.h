#pragma once

#include <QString>

class BDocumentManager;

// What the viewer remote control needs of the window it drives: its viewing mode, the
// document it opens and the pages it turns. The window implements it, so the remote control never includes
// the window.
class ViewingTarget
{
public:
    virtual ~ViewingTarget() = default;

    virtual bool startViewingMode(bool setNewDocument) = 0;
    virtual void stopViewingMode(bool setNewDocument) = 0;
    // A file that replaces a modified board is asked about first.
    virtual void openFile(QString path, bool clearDocument, bool appendFile) = 0;
    // Holds the document whose pages a timed lesson turns.
    virtual BDocumentManager *documentManager() const = 0;
};
