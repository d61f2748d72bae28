#include "files/sorvel/sorvelpagesreader.h"

#include "document/bobjectxml.h"
#include "document/objectidclaims.h"
#include "document/propertykeys.h"

#include <QDebug>
#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Items handed over together, and how much text may wait for the builder before the reader
// waits in turn (a page's picture alone can be megabytes).
constexpr int BatchItems = 64;
constexpr qint64 BatchBytes = 256 << 10;
constexpr qint64 MaxWaiting = 2 << 20;

qint64 itemSize(const SorvelPagesItem &item)
{
    qint64 size = item.text.size();
    for (auto it = item.map.constBegin(); it != item.map.constEnd(); ++it)
        size += it.key().size() + it.value().size();
    return 2 * size;
}

// The element the reader stands on, with all it holds, as XML text of its own.
QString elementText(QXmlStreamReader &reader)
{
    QString text;
    QXmlStreamWriter writer(&text);
    int depth = 0;
    do {
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement:
            writer.writeStartElement(reader.name().toString());
            writer.writeAttributes(reader.attributes());
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            writer.writeCharacters(reader.text().toString());
            break;
        default:
            break;
        }
        if (depth == 0)
            break;
        reader.readNext();
    } while (!reader.atEnd() && !reader.hasError());
    return text;
}

} // namespace

SorvelPagesReader::SorvelPagesReader(QIODevice *xml, ObjectIdClaims *ids, Hooks hooks)
    : m_xml(xml), m_ids(ids), m_hooks(std::move(hooks))
{
    m_worker = std::thread([this]() { work(); });
    m_decoder = std::thread([this]() { decode(); });
}

SorvelPagesReader::~SorvelPagesReader()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_changed.notify_all();
    }
    if (m_worker.joinable())
        m_worker.join();
    if (m_decoder.joinable())
        m_decoder.join();
}

bool SorvelPagesReader::next(QVector<SorvelPagesItem> &batch)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!batch.isEmpty() && !m_done)
        m_spent.push_back(std::move(batch));
    batch = {};
    m_changed.wait(lock, [this]() { return !m_ready.empty() || m_decoded; });
    if (m_ready.empty()) {
        lock.unlock();
        if (m_worker.joinable())
            m_worker.join();
        if (m_decoder.joinable())
            m_decoder.join();
        m_spent.clear();
        return false;
    }
    batch = std::move(m_ready.front());
    m_ready.pop_front();
    for (const SorvelPagesItem &item : qAsConst(batch))
        m_queued -= item.bytes;
    m_changed.notify_all();
    return true;
}

void SorvelPagesReader::hand(QVector<SorvelPagesItem> &batch, qint64 &bytes, bool last)
{
    std::deque<QVector<SorvelPagesItem>> spent;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!batch.isEmpty()) {
            m_changed.wait(lock, [this]() {
                return m_queued < MaxWaiting || (m_queue.empty() && m_ready.empty()) || m_stop;
            });
            m_queued += bytes;
            m_queue.push_back(std::move(batch));
        }
        spent.swap(m_spent);
        if (last)
            m_done = true;
        m_changed.notify_all();
    }
    batch = {};
    bytes = 0;
}

void SorvelPagesReader::work()
{
    QXmlStreamReader reader(m_xml);
    QVector<SorvelPagesItem> batch;
    qint64 bytes = 0;
    bool internal = true; // a file without a storage element keeps its media inside
    bool inPage = false;
    auto add = [&](SorvelPagesItem item) {
        item.bytes = itemSize(item);
        bytes += item.bytes;
        batch.append(std::move(item));
        if (batch.size() >= BatchItems || bytes >= BatchBytes)
            hand(batch, bytes, false);
    };
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                break;
        }
        const QStringRef name = reader.name();
        SorvelPagesItem item;
        if (name == QLatin1String("metadata")) {
            item.kind = SorvelPagesItem::Metadata;
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                item.metadata.append({attribute.name().toString(), attribute.value().toString()});
        } else if (name == QLatin1String("storage")) {
            internal = reader.attributes().value(QLatin1String("internal")).toInt() != 0;
            item.kind = SorvelPagesItem::Storage;
        } else if (name == Keys::Page) {
            inPage = true;
            item.kind = SorvelPagesItem::Page;
            item.map = propertiesFromXmlAttributes(reader.attributes());
            item.mediaFolder = m_hooks.mediaFolder();
        } else if (name == QLatin1String("actions")) {
            if (!inPage) {
                reader.skipCurrentElement();
                continue;
            }
            item.kind = SorvelPagesItem::Actions;
            item.text = elementText(reader);
        } else if (name == QLatin1String("BObject")) {
            if (!inPage) {
                qWarning() << "SorvelFile: object before the first page skipped";
                continue;
            }
            item.kind = SorvelPagesItem::Object;
            item.map = propertiesFromXmlAttributes(reader.attributes());
            m_ids->keepApart(item.map, "SorvelFile");
            if (internal)
                item.map.insert(Keys::IsInternal, QString());
            m_hooks.resolve(item.map, internal);
        } else if (name == QLatin1String("notes")) {
            item.kind = SorvelPagesItem::Notes;
            item.text = reader.attributes().value(QLatin1String("notes")).toString();
        } else {
            continue;
        }
        item.internal = internal;
        add(std::move(item));
    }
    if (reader.hasError())
        m_error = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
    hand(batch, bytes, true);
}

void SorvelPagesReader::decode()
{
    static const QString pathKey = Keys::Path;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this]() { return !m_queue.empty() || m_done || m_stop; });
        if (m_stop || m_queue.empty())
            break;
        QVector<SorvelPagesItem> batch = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        for (SorvelPagesItem &item : batch) {
            if (item.kind != SorvelPagesItem::Object)
                continue;
            const auto path = item.map.constFind(pathKey);
            if (path != item.map.constEnd())
                item.path = DecodedPath::decode(item.map);
        }
        lock.lock();
        m_ready.push_back(std::move(batch));
        m_changed.notify_all();
    }
    m_decoded = true;
    m_changed.notify_all();
}
