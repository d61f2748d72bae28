// Feeds arbitrary bytes to the notebook as notes a document or a .notes file brings: the bytes'
// inflating and reading, and the strokes, texts and anchors built from their maps in the
// board-in-board's view. The first byte picks the form of the rest: 0 the notebook bytes as they
// are, 1 their payload (deflated here), 2 maps in the fuzzing text form (written here), since
// mutations of deflated bytes rarely survive.
#include "document/bpath.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"
#include "tests/support/fuzzreplay/fuzzboard.h"
#include "tests/support/fuzzreplay/fuzzmaps.h"
#include "tools/presentation/notebook/notesformat.h"
#include "tools/presentation/notebook/notesmanager.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

// A notebook of a stroke, a text and an anchor, in each of the three forms.
void writeNotesSeeds(const QString &folder)
{
    BPropertiesList maps;
    BPath stroke(ToolSelection::T_PEN_PEN);
    stroke.startStroke(QPointF(5, 5));
    stroke.addPoint(QPointF(5, 5), QPointF(20, 30));
    stroke.addPoint(QPointF(20, 30), QPointF(40, 10));
    stroke.endStroke();
    stroke.finishDrawing();
    maps.append(stroke.properties(0));
    BText text(0, 0, 100, 30, QStringLiteral("<p>Hausaufgabe ½</p>"));
    maps.append(text.properties(0));
    maps.append({{QStringLiteral("objectType"), QStringLiteral("T_IMAGE")},
                 {QStringLiteral("objectId"), QStringLiteral("anchor1")},
                 {QStringLiteral("hyperlink"), QStringLiteral("notes://120x40_2@page.ab12")}});
    const QByteArray notes = NotesFormat::write(maps);
    auto seed = [&](const QString &name, char form, const QByteArray &bytes) {
        QFile file(folder + QStringLiteral("/seed-") + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(1, form) + bytes);
    };
    seed(QStringLiteral("notes.bin"), 0, notes);
    seed(QStringLiteral("payload.bin"), 1, qUncompress(notes));
    seed(QStringLiteral("maps.txt"), 2, FuzzMaps::write(maps));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_notes");
    static QTemporaryDir scratch;
    qputenv("oxalDocumentLocation", scratch.path().toLocal8Bit());
    static FuzzBoard board;
    board.controller->initBoardInBoard();
    const QString seeds = FuzzApplication::seedFolder();
    if (!seeds.isEmpty())
        writeNotesSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    QByteArray notes;
    switch (data[0] % 3) {
    case 0:
        notes = rest;
        break;
    case 1:
        notes = qCompress(rest);
        break;
    default:
        notes = NotesFormat::write(FuzzMaps::read(rest));
        break;
    }
    NotesManager *manager = NotesManager::instance();
    manager->loadNotes(notes);
    // What was read is written again, as a document saved with its notes.
    manager->notesData();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
