// The tables of a SMART page: a "g" of class "table" whose cells are "svg" elements.
#include "files/smart/smartpagereader.h"

#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "files/smart/smartfile.h"
#include "files/smart/smartiriresolver.h"
#include "files/svg/applytextstyles.h"
#include "files/svg/svgcodec.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"

#include <QDebug>

namespace {

// Cell numbers become whole units; a number no page could hold is cut to one it can.
int wholeUnits(const QXmlStreamAttributes &attributes, const char *name)
{
    bool ok = false;
    const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
    return ok && qIsFinite(value) ? int(qBound(-1e6, value, 1e6)) : 0;
}

void styleWithMembers(BObject *object, BObjectAction &styles)
{
    styles.visit(object);
    if (const auto *group = dynamic_cast<const BGroup *>(object)) {
        for (BObject *member : group->members())
            styleWithMembers(member, styles);
    }
}

} // namespace

BObject *SmartPageReader::readTable()
{
    SvgCodec codec(new SmartIriResolver(m_file->zip()));
    codec.setReadingRules(readingRules());
    // ids the program wrote come back; one another object has is left to the table
    const auto freeId = [&](const QXmlStreamAttributes &attributes) {
        const QString id = attributes.value(QStringLiteral("id")).toString();
        return id.isEmpty() || m_file->document()->findObject(id) ? QString() : id;
    };
    auto *table = new Table;
    const QString tableId = freeId(m_reader.attributes());
    if (!tableId.isEmpty())
        table->setObjectId(tableId);
    QVector<TableCell *> cells;
    BObject *made = nullptr;
    QString text;
    int depth = 1;
    bool tooMany = false;
    while (!m_reader.atEnd()) {
        m_reader.readNext();
        if (m_reader.hasError())
            break;
        const QStringRef name = m_reader.name();
        const QXmlStreamAttributes attributes = m_reader.attributes();
        if (name == QLatin1String("g") && (m_reader.isStartElement() || m_reader.isEndElement())) {
            depth += m_reader.isStartElement() ? 1 : -1;
            if (depth == 0)
                break;
            codec.setNextElementName(QStringLiteral("group"));
        } else if (m_reader.isStartElement() && name == QLatin1String("st_tableset")) {
            codec.readPresentationAttributes(table, m_reader);
            continue;
        } else if (m_reader.isStartElement() && name == QLatin1String("svg")) {
            made = nullptr;
            if (cells.size() >= Table::maxCells) {
                tooMany = true;
                continue;
            }
            const QRectF rect(wholeUnits(attributes, "x"), wholeUnits(attributes, "y"),
                              wholeUnits(attributes, "width"), wholeUnits(attributes, "height"));
            auto *cell = new TableCell(nullptr, rect, nullptr, freeId(attributes));
            if (attributes.value(QStringLiteral("st_cellshow")).toInt() == 0)
                cell->shadeCell();
            cells.append(cell);
            continue;
        } else if (m_reader.isStartElement() && name == QLatin1String("st_cellset")) {
            const QColor fill(attributes.value(QStringLiteral("st_cellfill")).toString());
            if (fill.isValid() && !cells.isEmpty())
                cells.last()->setBrush(QBrush(fill));
            continue;
        } else if (m_reader.isEndElement() && name == QLatin1String("svg")) {
            // an object still inside an open group belongs to that group, not to the cell
            if (made && !cells.isEmpty() && m_page->objects().contains(made)) {
                // a cell's text may be a group of its paragraphs: each of them gets its style
                styleWithMembers(made, *codec.textStyleVisitor());
                m_page->takeObject(made);
                cells.last()->setTextItem(made, false);
            }
            made = nullptr;
            continue;
        } else if (m_reader.isEndElement() &&
                   (name == QLatin1String("st_tableset") || name == QLatin1String("st_cellset"))) {
            continue;
        }
        codec.readToken(m_reader, nullptr, m_page, made, text);
    }
    if (tooMany)
        qWarning() << "SmartFile: a table of more than" << Table::maxCells << "cells keeps its first ones";
    table->setCells(cells, true);
    m_page->addObject(table);
    return table;
}
