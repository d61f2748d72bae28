/*
 * Builds notebook content from plain texts, reads back the texts the notebook shows, and compares
 * two serialized notebooks. The bytes go through NotesFormat in both directions, while reading and
 * clearing work on the view held by NotesManager and do nothing when there is none.
 */
#include "notebooktools.h"

#include "document/btext.h"
#include "document/toolselection.h"
#include "tools/presentation/notebook/boardinboardview.h"
#include "tools/presentation/notebook/notesformat.h"
#include "tools/presentation/notebook/notesmanager.h"

namespace NotebookTools {

QByteArray textNotes(const QStringList &texts)
{
    BPropertiesList maps;
    double y = 10;
    for (const QString &text : texts) {
        // Escaped so that characters such as < stay text. The boxes start at y 10, 60, 110 and so
        // on, 40 high with a gap of 10.
        BText box(10, y, 300, 40, text.toHtmlEscaped());
        maps.append(box.properties(0));
        y += 50;
    }
    return NotesFormat::write(maps);
}

QStringList notebookTexts()
{
    QStringList texts;
    BoardInBoardView *view = NotesManager::instance()->notesView();
    if (!view)
        return texts;
    for (BObject *object : view->objects()) {
        if (object->objectType() == ToolSelection::T_TEXT)
            texts.append(static_cast<BText *>(object)->toPlainText());
    }
    return texts;
}

// Returns the first difference found, or an empty string when the maps match. Maps are compared by
// position, so the same objects in another order count as different.
QString mapDifference(const QByteArray &actual, const QByteArray &expected)
{
    BPropertiesList left;
    BPropertiesList right;
    if (!NotesFormat::read(actual, left))
        return QStringLiteral("the actual bytes do not read");
    if (!NotesFormat::read(expected, right))
        return QStringLiteral("the expected bytes do not read");
    if (left.size() != right.size())
        return QStringLiteral("%1 maps, expected %2").arg(left.size()).arg(right.size());
    for (int i = 0; i < left.size(); ++i) {
        QStringList keys = left.at(i).keys() + right.at(i).keys();
        keys.removeDuplicates();
        // The time the map was made, not a property of the object.
        keys.removeAll(QStringLiteral("timestamp"));
        keys.sort();
        for (const QString &key : qAsConst(keys)) {
            if (left.at(i).value(key, QStringLiteral("<none>")) !=
                right.at(i).value(key, QStringLiteral("<none>")))
                return QStringLiteral("map %1, key %2: %3, expected %4")
                    .arg(i)
                    .arg(key, left.at(i).value(key, QStringLiteral("<none>")).left(200),
                         right.at(i).value(key, QStringLiteral("<none>")).left(200));
        }
    }
    return QString();
}

void clearNotebook()
{
    if (BoardInBoardView *view = NotesManager::instance()->notesView())
        view->clearContent();
}

} // namespace NotebookTools
