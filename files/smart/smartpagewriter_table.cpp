// Tables in a SMART page: a "g" of class "table" holding one "svg" element per cell.
#include "files/smart/smartpagewriter.h"

#include "document/bgroup.h"
#include "document/toolselection.h"
#include "files/svg/svgcodec.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"

#include <QGraphicsItem>
#include <QXmlStreamWriter>

#include <memory>

namespace {

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

void writePartId(QXmlStreamWriter *writer, int &counter)
{
    writer->writeAttribute(QStringLiteral("fill"), QStringLiteral("#000000"));
    writer->writeAttribute(QStringLiteral("st_id"), QString::number(counter++));
}

// A copy is written as the object it copies: its members answer to the same ids.
void keepIds(BObject *from, BObject *to)
{
    to->setObjectId(from->objectId());
    auto *source = dynamic_cast<BGroup *>(from);
    auto *copy = dynamic_cast<BGroup *>(to);
    if (!source || !copy)
        return;
    const BObjectList sourceMembers = source->memberList(true), copyMembers = copy->memberList(true);
    for (int i = 0; i < qMin(sourceMembers.size(), copyMembers.size()); ++i)
        keepIds(sourceMembers.at(i), copyMembers.at(i));
}

} // namespace

void SmartFile_SavePage::SmartFile_SaveObject::writeTable(Table *table)
{
    QXmlStreamWriter *writer = m_owner->m_writer;
    SvgCodec *codec = m_owner->m_codec;
    writer->writeStartElement(QStringLiteral("g"));
    writer->writeAttribute(QStringLiteral("class"), QStringLiteral("table"));
    // a rotation stays as a rotate term; the cells carry the place
    codec->writeElementAttributes(QStringLiteral("table"), table, writer, {"matrix", "translate", "scale"},
                                  2);

    writer->writeEmptyElement(QStringLiteral("st_tableset"));
    codec->writeStrokeAttributes(table, writer, {"stroke-linecap", "stroke-linejoin"});
    writer->writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("butt"));
    writePartId(writer, m_owner->m_tableParts);

    const QTransform transform = table->transform();
    for (TableCell *cell : table->cells()) {
        writer->writeStartElement(QStringLiteral("svg"));
        writer->writeAttribute(QStringLiteral("class"), QStringLiteral("cell"));
        writer->writeAttribute(QStringLiteral("id"), cell->objectId());
        writer->writeAttribute(QStringLiteral("st_cellshow"),
                               cell->isShaded() ? QStringLiteral("0") : QStringLiteral("1"));
        const QRectF rect = transform.mapRect(cell->boundingRect());
        writer->writeAttribute(QStringLiteral("x"), number(rect.x()));
        writer->writeAttribute(QStringLiteral("y"), number(rect.y()));
        writer->writeAttribute(QStringLiteral("width"), number(rect.width()));
        writer->writeAttribute(QStringLiteral("height"), number(rect.height()));
        writer->writeEmptyElement(QStringLiteral("st_cellset"));
        writer->writeAttribute(QStringLiteral("st_cellfill"), cell->brush().style() == Qt::NoBrush
                                                                  ? QStringLiteral("none")
                                                                  : cell->brush().color().name());
        writePartId(writer, m_owner->m_tableParts);
        if (BObject *content = cell->textItem()) {
            // a text is written where it shows on the page, like a group's member; a group (the
            // paragraphs of a text read) is fitted into its cell when read, so its members go as
            // they stand in it, in the page places they were read from
            std::unique_ptr<BObject> placed(content->clone());
            if (placed && placed->graphicsItem() && content->graphicsItem()) {
                keepIds(content, placed.get());
                const bool fitted = content->objectType() == ToolSelection::T_GROUP;
                placed->graphicsItem()->setTransform(fitted ? QTransform()
                                                            : content->graphicsItem()->sceneTransform());
                visit(placed.get());
            }
        }
        writer->writeEndElement(); // svg
    }
    writer->writeEndElement(); // g
}
