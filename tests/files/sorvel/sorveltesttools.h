#pragma once

#include "document/bproperties.h"
#include "isolatedfolders.h"
#include "propertymaps.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class BDocument;
class BPage;

// Shared fixtures of the document-format tests: a sample document of every kind a page holds, and
// map views. The settings and the program's temporary files stay in IsolatedFolders::forProgram().
namespace SorvelTest {

// The folder of this test run that holds the settings and the program's temporary folder.
QString isolatedRoot();

struct SampleFiles
{
    QString photo;      // folder a/photo.png
    QString photoUpper; // folder b/PHOTO.png: a name that differs only in letter case
    QString video;      // clip.mp4 in a group
    QString attachment; // linked with a file:// hyperlink
};
// Writes the media files into the folder.
SampleFiles writeSampleFiles(const QString &folder);

// Three pages in two groups: text, ink strokes and a shape, a group of a text and a stroke, a text
// linking a file, two pictures, a group holding a local video, an angle of two lines, page actions on
// entry and exit.
void buildSample(BDocument *document, const SampleFiles &files);
// A document of many pages full of strokes.
void buildStrokePages(BDocument *document, int pages, int strokesPerPage);

// The same with the file references and the storage marks left out (compared apart).
BProperties withoutReferences(BProperties map);
// The map without what a media object's player reports as it runs (state, mute, position).
BProperties withoutPlayerState(BProperties map);
// key -> value of every non-empty file reference ("fileSource", "hyperlink", also under "Sub<n>_").
BProperties references(const BProperties &map);
// The bytes of the file a reference names (a path or a file URL), empty when none.
QByteArray referencedBytes(const QString &reference);

// pages.xml of a saved file (the package follows the file's 12-byte mark); empty when unreadable.
QByteArray pagesXml(const QString &path);

} // namespace SorvelTest
