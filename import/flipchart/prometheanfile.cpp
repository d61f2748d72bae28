/*
 * Turns a flipchart into document pages by way of a temporary folder, and removes that folder once
 * the pages made from it are gone. Parsing extracts the container, links it into a graph and lets
 * the adaptor build the pages. The resulting outcome then drives both the message to the user and
 * the ownership of the folder. Each page counts as one holder of its folder, and its destruction
 * gives that hold back. Generating content is refused.
 */
#include "import/flipchart/prometheanfile.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/bdocumentmanager.h"
#include "files/formatregistry.h"
#include "import/flipchart/flipchartconverter.h"
#include "import/flipchart/flipchartgraph.h"
#include "import/flipchart/iwbadaptor.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <atomic>
#include <exception>

namespace {
const FormatRegistry::Registration prometheanfileRegistration(BDocumentManager::PrometheanFormat,
                                                              [] { return new PrometheanFile; });

// A flipchart of thousands of pages leaves tens of thousands of raw files: the folder is moved out
// of the way at once and removed on a worker, so that closing the document does not wait for the
// disk (QThreadPool::globalInstance()->waitForDone() waits for it).
void removeAside(const QString &folder)
{
    // The process id and the counter make each aside name new: process 812 gives ".gone-812-1",
    // then ".gone-812-2", so removing the same folder again does not collide with one still being
    // deleted.
    static std::atomic<int> count{0};
    const QString aside =
        folder + QStringLiteral(".gone-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
    // When the folder cannot be renamed it is deleted on the calling thread, which then waits for
    // the disk.
    if (!QDir().rename(folder, aside)) {
        QDir(folder).removeRecursively();
        return;
    }
    QThreadPool::globalInstance()->start([aside] { QDir(aside).removeRecursively(); });
}
} // namespace

PrometheanFile::PrometheanFile(QObject *parent) : IOPages(parent)
{
    m_canSave = false;
}

// Folders that still have holders are deleted here. The connections made in keepFolder have this
// object as their context, so Qt drops them with it and a page that outlives it no longer calls
// releaseFolder.
PrometheanFile::~PrometheanFile()
{
    // The documents go with the manager that owns this format: nothing shows the pages any more.
    for (auto it = m_folderHolders.constBegin(); it != m_folderHolders.constEnd(); ++it)
        QDir(it.key()).removeRecursively();
}

// The byte returned carries nothing of the flipchart: parseContent ignores its content argument
// and works from fileName().
QByteArray PrometheanFile::readContent(const QString &password, QIODevice *device)
{
    Q_UNUSED(password) // a flipchart is never encrypted
    Q_UNUSED(device)   // the import reads the file by its name
    return QByteArrayLiteral("1");
}

bool PrometheanFile::generateContent(const QString &password, QIODevice *device)
{
    Q_UNUSED(password)
    Q_UNUSED(device)
    qDebug().noquote() << Q_FUNC_INFO
                       << "Promethean support is read-only. Can't generate file contents. Bailing out.";
    return false;
}

QString PrometheanFile::outputFolderFor(const QString &fileName)
{
    return Settings::instance()->tempPath() + QStringLiteral("/PrometheanImport_") +
           QFileInfo(fileName).baseName();
}

// Runs the import, reports what is missing and settles who keeps the folder, in that order. The
// folder step also runs after a failed or cancelled load, so a folder that no page holds does not
// stay behind.
void PrometheanFile::parseContent(const QByteArray &content, bool clearDocument)
{
    Q_UNUSED(content)
    BDocument *target = document();
    if (clearDocument)
        target->clear();
    const QString folder = outputFolderFor(fileName());
    Outcome outcome;
    try {
        outcome = import(folder);
    } catch (const std::exception &error) {
        // The load still counts as done, with one empty page.
        qWarning().noquote() << QStringLiteral("PrometheanFile: import failed: ") +
                                    QString::fromLocal8Bit(error.what());
        outcome = Outcome();
        // Marking the outcome as extracted lets the report below go ahead. With no pages made, it
        // says that none came through, and keepFolder gets an empty list.
        outcome.extracted = true;
        ++outcome.damaged;
        target->clear();
        target->addPage(QString(), QStringLiteral("Default"));
    }
    // A failed extraction is left out because import() has already added a load notice if the
    // converter gave a reason. After a cancelled load, missing pages are no news to the user.
    if (outcome.extracted && !isLoadCancelled())
        reportIncomplete(outcome);
    // The pages made from the folder keep it; with none it goes at once.
    keepFolder(folder, outcome.made);
}

PrometheanFile::Outcome PrometheanFile::import(const QString &outputFolder)
{
    Outcome outcome;
    FlipchartGraph graph;
    FlipchartConverter converter(outputFolder, graph);
    // The converter and the adaptor share this callback, so either can ask whether the load is
    // still wanted.
    const auto goOn = [this] { return loadGoesOn(); };
    converter.setGoOn(goOn);
    // Returning here leaves extracted false and made empty, so the caller reports nothing more and
    // finds no new holders for the folder.
    if (!converter.convert(fileName())) {
        qDebug().noquote() << QStringLiteral("Flipchart extraction failed for: ") + fileName();
        if (!converter.refusal().isEmpty())
            addLoadNotice(tr("The file %1 is damaged or too large to be read: %2.")
                              .arg(QFileInfo(fileName()).fileName(), converter.refusal()));
        return outcome;
    }
    outcome.extracted = true;
    outcome.damaged = converter.damagedEntries();
    // The pages are counted from the graph before the adaptor runs, so the expected number is
    // known before the first page is built and can later be compared with the pages made.
    QList<quint32> listed;
    graph.pages(listed);
    outcome.listed = listed.size();
    setExpectedPages(outcome.listed);
    {
        // It clears the document first; the empty page it leaves when nothing converted is not
        // one of its pages.
        PrometheanImport::IWBAdaptor adaptor(converter.rawDir(), outputFolder, graph, document(), goOn);
        // The adaptor's constructor does the whole conversion, so the finished pages can be
        // collected from the document straight after it.
        for (BPage *page : document()->pages()) {
            if (page->pageId().startsWith(PrometheanImport::IWBAdaptor::pagePrefix()))
                outcome.made.append(page);
        }
    }
    const QString dot = FlipchartConverter::outputDir() + QStringLiteral("/graph.dot");
    graph.writeDot(dot);
    graph.writeSegments(dot + QStringLiteral(".segments"));
    return outcome;
}

void PrometheanFile::reportIncomplete(const Outcome &outcome) const
{
    const int made = outcome.made.size();
    // The test for made > 0 is needed because an index that lists no pages would otherwise pass as
    // complete, with 0 >= 0.
    if (outcome.damaged == 0 && made > 0 && made >= outcome.listed)
        return;
    const QString name = QFileInfo(fileName()).fileName();
    auto text = [](const char *source) { return QCoreApplication::translate("PrometheanFile", source); };
    QString message;
    // The order of the cases matters. Nothing made comes first; then 7 made of 10 listed gives "7
    // of its 10 pages". The last two cases serve damaged entries with no page short, such as 5
    // made of 5 listed with 2 damaged.
    if (made == 0)
        message = text("The flipchart %1 could not be read: none of its pages came through.").arg(name);
    else if (outcome.listed > made)
        message = text("The flipchart %1 could not be read completely: %2 of its %3 pages came through.")
                      .arg(name)
                      .arg(made)
                      .arg(outcome.listed);
    else if (made == 1)
        message = text("The flipchart %1 could not be read completely: 1 page came through.").arg(name);
    else
        message =
            text("The flipchart %1 could not be read completely: %2 pages came through.").arg(name).arg(made);
    qWarning().noquote() << QStringLiteral("PrometheanFile: ") + message +
                                QStringLiteral(" (%1 damaged entries)").arg(outcome.damaged);
    UserMessage::post(message);
}

void PrometheanFile::keepFolder(const QString &folder, const QList<BPage *> &pages)
{
    for (BPage *page : pages) {
        // The first page creates the entry at zero and raises it to 1, so twelve pages give a
        // count of 12, and the folder goes when the twelfth is destroyed.
        ++m_folderHolders[folder];
        connect(page, &QObject::destroyed, this, [this, folder] { releaseFolder(folder); });
    }
    // An empty page list does not always mean removal: pages of an earlier import may still hold
    // the same folder.
    if (!m_folderHolders.contains(folder))
        QDir(folder).removeRecursively();
}

void PrometheanFile::releaseFolder(const QString &folder)
{
    auto holders = m_folderHolders.find(folder);
    // The count is lowered only when the entry exists, and as long as other pages remain nothing
    // else happens.
    if (holders == m_folderHolders.end() || --holders.value() > 0)
        return;
    // The entry is erased before the folder is moved away, so a later import into the same path
    // starts counting afresh.
    m_folderHolders.erase(holders);
    removeAside(folder);
    qDebug().noquote() << QStringLiteral("PrometheanFile: removed ") + folder;
}
