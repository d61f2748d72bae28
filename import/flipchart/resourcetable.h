#pragma once

#include "import/flipchart/flipchartgraph.h"

#include <QHash>

namespace PrometheanImport {

// Resource ids of the document vertex to file names; the first name for an id wins.
class ResourceTable
{
public:
    explicit ResourceTable(const FlipchartVertexPtr &document);

    // The stored name, or an empty text.
    QString fileName(quint32 id) const { return m_names.value(id); }
    int size() const { return m_names.size(); }

private:
    QHash<quint32, QString> m_names;
};

} // namespace PrometheanImport
