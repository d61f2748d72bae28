// Feeds arbitrary bytes to the board as the updates a classroom peer sends: the maps of a change or
// of a whole board (pages, objects, their undo history, messages) applied as the student's board
// applies them, the change undone and done again, and the page's replay built from the history and
// played through. The first byte picks the form: bit 0 a whole board rather than a change, bit 1
// the rest is the update's XML as the classroom reads it rather than maps in the fuzzing text form.
#include "board/animationhook.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bproperties.h"
#include "classroom/classroomxml.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"
#include "tests/support/fuzzreplay/fuzzboard.h"
#include "tests/support/fuzzreplay/fuzzmaps.h"

#include <QFile>
#include <QSequentialAnimationGroup>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QXmlStreamReader>

#include <cstdint>

namespace {

FuzzBoard *updatedBoard;

BPropertiesList updateMaps(const QByteArray &bytes, bool xml)
{
    if (!xml)
        return FuzzMaps::read(bytes, 32);
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    BPropertiesList maps = ClassroomXml::readDocumentUpdate(reader);
    return maps.mid(0, 32);
}

// The replay the class's animation action builds on a student's board, played through in steps.
void replayPage()
{
    BPage *page = updatedBoard->controller->page();
    if (!page)
        return;
    AnimationHook::PageReplay *replay = AnimationHook::createReplay(page, nullptr);
    if (!replay)
        return;
    updatedBoard->document->completeLoadBaseline();
    QStringList ids;
    for (BObject *object : page->objects())
        ids.append(object->objectId());
    replay->buildFromHistory(updatedBoard->document->undoStack(), ids);
    replay->stepsAsProperties();
    if (auto *group = replay->object()->findChild<QSequentialAnimationGroup *>()) {
        const int duration = qMin(group->totalDuration(), 600000);
        for (int at = 0; duration > 0 && at <= 8; ++at)
            group->setCurrentTime(duration * at / 8);
    }
    replay->restoreObjects();
    delete replay->object();
}

// A board of one text and one stroke, each added as one step: the whole board with its history
// and the last change, as maps and as the update XML a teacher sends.
void writeUpdateSeeds(const QString &folder)
{
    ViewController *controller = updatedBoard->controller;
    controller->addTextItem(QStringLiteral("seed ½"));
    controller->addTextItem(QStringLiteral("<b>second</b>"));
    const BPropertiesList whole = controller->getDocumentProperties();
    BPropertiesList change;
    for (BObject *object : controller->page()->objects()) {
        object->clearKnownProperties();
        change.append(object->properties(0));
    }
    auto seed = [&](const QString &name, char form, const QByteArray &bytes) {
        QFile file(folder + QStringLiteral("/seed-") + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(1, form) + bytes);
    };
    seed(QStringLiteral("whole-board.txt"), 1, FuzzMaps::write(whole));
    seed(QStringLiteral("change.txt"), 0, FuzzMaps::write(change));
    seed(QStringLiteral("whole-board.xml"), 3,
         ClassroomXml::buildUpdateXml(QStringLiteral("peer1"), QStringLiteral("full"), whole).toUtf8());
    seed(QStringLiteral("change.xml"), 2,
         ClassroomXml::buildUpdateXml(QStringLiteral("peer1"), QStringLiteral("partial"), change).toUtf8());
    updatedBoard->document->undoStack()->clear();
    controller->page()->deleteObjects();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_board_updates");
    static QTemporaryDir scratch;
    qputenv("oxalDocumentLocation", scratch.path().toLocal8Bit());
    qputenv("TMPDIR", scratch.path().toLocal8Bit());
    updatedBoard = new FuzzBoard;
    const QString seeds = FuzzApplication::seedFolder();
    if (!seeds.isEmpty())
        writeUpdateSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool isFull = data[0] & 1;
    const bool xml = data[0] & 2;
    const BPropertiesList maps = updateMaps(QByteArray(reinterpret_cast<const char *>(data) + 1, int(size - 1)), xml);
    ViewController *controller = updatedBoard->controller;
    controller->onDocumentUpdate(maps, isFull);
    QUndoStack *stack = updatedBoard->document->undoStack();
    if (stack->canUndo()) {
        stack->undo();
        stack->redo();
    }
    replayPage();
    // The next input starts from an empty board of one page, as a student who joins anew.
    stack->clear();
    BDocument *document = updatedBoard->document;
    if (document->pageCount() == 0)
        document->addPage(QString(), QStringLiteral("Default"));
    BPage *first = document->page(0);
    controller->setPage(first);
    updatedBoard->manager->removePagesNotIn({first->pageId()});
    first->deleteObjects();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
