#include "import/office/pagefeeder.h"

#include "import/office/pdftools.h"

#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

PageFeeder::PageFeeder(QObject *parent) : QObject(parent)
{
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &PageFeeder::handOverNext);
}

void PageFeeder::start(const QString &folder)
{
    m_folder = folder;
    m_lastNumber = 0;
    m_handedOver = 0;
    m_running = true;
    m_rendererEnded = false;
    m_poll.start();
}

void PageFeeder::rendererEnded()
{
    if (!m_running)
        return;
    m_rendererEnded = true;
    m_poll.stop();
    handOverSoon();
}

void PageFeeder::stop()
{
    m_running = false;
    m_poll.stop();
}

void PageFeeder::handOverSoon()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // After whatever else waits in the event loop: paints, the user's clicks, Cancel.
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        handOverNext();
    });
}

void PageFeeder::handOverNext()
{
    // A receiver that runs the event loop must not see the next page before it is done.
    if (!m_running || m_handingOver)
        return;
    const QString file = nextFinished();
    if (file.isEmpty()) {
        if (m_rendererEnded) {
            m_running = false;
            emit finished();
        }
        return;
    }
    m_lastNumber = PdfTools::pageNumber(QFileInfo(file).fileName());
    ++m_handedOver;
    {
        const QScopedValueRollback<bool> busy(m_handingOver, true);
        emit page(file);
    }
    QFile::remove(file);
    if (m_running)
        handOverSoon();
}

QString PageFeeder::nextFinished() const
{
    const QStringList files = PdfTools::pageFiles(m_folder);
    for (int i = 0; i < files.size(); ++i) {
        if (PdfTools::pageNumber(QFileInfo(files.at(i)).fileName()) <= m_lastNumber)
            continue;
        // The renderer is still writing its newest file.
        const bool finished = m_rendererEnded || i + 1 < files.size();
        return finished ? files.at(i) : QString();
    }
    return QString();
}
