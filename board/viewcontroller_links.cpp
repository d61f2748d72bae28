// Hyperlinks of the main board: a click on the frame's link badge, and links to documents.
#include "board/viewcontroller.h"

#include <QDebug>
#include <QFileInfo>
#include <QUrl>

void ViewController::itemHyperLinkClicked(QString link, int kind)
{
    followHyperlink(link, kind);
}

void ViewController::openDocumentLink(const QString &link)
{
    const QUrl url(link);
    const bool isLocal = url.isLocalFile();
    const QString path = isLocal ? url.toLocalFile() : link;
    if (QFileInfo::exists(path))
        emit loadDocument(path);
    else
        qWarning() << "Local document does not exist!" << path << "is local:" << isLocal;
}
