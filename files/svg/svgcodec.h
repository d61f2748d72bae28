#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class ApplyTextStyles;
class BDocument;
class BGroup;
class BObject;
class BObjectAction;
class BPage;
class BText;
class IriResolver;
class QGradient;
class Table;
class QTextBlock;
class QXmlStreamReader;
class QXmlStreamWriter;

// The SVG object codec: one object per read or write of SVG markup. Reading takes the tokens of a
// caller's QXmlStreamReader one at a time and builds pages and objects as they come; writing turns
// one page object into one element.
class SvgCodec
{
public:
    // The codec owns the resolver; null means the standard one.
    explicit SvgCodec(IriResolver *resolver = nullptr, BObjectAction *groupMemberWriter = nullptr);
    ~SvgCodec();
    SvgCodec(const SvgCodec &) = delete;
    SvgCodec &operator=(const SvgCodec &) = delete;

    // Groups nested deeper than this are read as members of the innermost group kept.
    static constexpr int maxGroupDepth = 8;

    // Reading
    void readToken(QXmlStreamReader &reader, BDocument *document, BPage *&page, BObject *&object,
                   QString &textBuffer);
    BDocument *readSubDocument(QXmlStreamReader &reader);
    QGradient *gradient(const QString &id) const { return m_gradients.value(id); }
    ApplyTextStyles *textStyleVisitor() const { return m_textStyleVisitor; }
    void clearTextStyles() { m_textStyles.clear(); }
    const QMap<QString, QString> &textStyles() const { return m_textStyles; }
    void setNextElementName(const QString &name);
    void setSplitByTop(bool value) { m_splitByTop = value; }
    bool splitByTop() const { return m_splitByTop; }

    BObject *createElementObject(const QString &id, const QString &element, BPage *page,
                                 QXmlStreamReader &reader);
    void inheritGroupStyle(BObject *object);
    void readLinkedResource(BObject *object, QXmlStreamReader &reader);
    void addToOpenGroup(BObject *object);
    void readPresentationAttributes(BObject *object, QXmlStreamReader &reader);
    void readStyleGradient(BObject *object, QXmlStreamReader &reader);
    void readGradient(QXmlStreamReader &reader, bool radial);

    // Text
    void readTextStyle(const QString &styleName, QXmlStreamReader &reader, BObject *object);
    QVector<BObject *> splitTextIntoParagraphs(BObject *object, BPage *page, BGroup *group, BObject *cell);
    void writeTextBlocks(BText *text, QXmlStreamWriter *writer, bool breakInsideFragments);

    // Writing
    BObjectAction *groupMemberWriter() const { return m_groupMemberWriter; }
    void setGroupMemberWriter(BObjectAction *writer) { m_groupMemberWriter = writer; }
    IriResolver *resolver() const { return m_resolver; }
    // geometryMode 1: geometry in the object's own item coordinates; 2: point lists and path data
    // mapped through the object's transform.
    bool writeObject(BObject *object, QXmlStreamWriter *writer, const QString &forbiddenTags,
                     BObjectAction *beforeAttributes, const QStringList &skippedAttributes, int geometryMode);
    void writeElementAttributes(const QString &element, BObject *object, QXmlStreamWriter *writer,
                                const QStringList &skippedAttributes, int geometryMode);
    void writeGradient(const QGradient *gradient, const QString &id, QXmlStreamWriter *writer);
    void writeStrokeAttributes(BObject *object, QXmlStreamWriter *writer, const QStringList &skipped);

private:
    void readStartElement(QXmlStreamReader &reader, const QString &name, const QString &id,
                          BDocument *document, BPage *&page, BObject *&object, QString &textBuffer);
    void readEndElement(const QString &name, BPage *page, BObject *&object, QString &textBuffer);
    void startPage(const QString &id, BDocument *document, BPage *&page);
    void startGroup();
    void endGroup(BPage *page, BObject *&object);
    // The id an object read now gets: its own, or none (a new one) when it is taken already.
    QString freshObjectId(const QString &id, BDocument *document);

    // Text reading, in svgcodec_text.cpp.
    bool readTextToken(QXmlStreamReader &reader, const QString &name, const QString &id, BDocument *document,
                       BPage *page, BObject *&object, QString &textBuffer);
    void startText(QXmlStreamReader &reader, const QString &name, const QString &id, BDocument *document,
                   BPage *page, BObject *&object, QString &textBuffer);
    void startTextSpan(QXmlStreamReader &reader, const QString &id, BObject *object, QString &textBuffer);
    void breakTextParagraph(QString &textBuffer);
    void splitCellTexts(Table *table, BPage *page);
    void endText(BObject *object, QString &textBuffer);
    void readForeignObjectToken(QXmlStreamReader &reader, const QString &id, BDocument *document, BPage *page,
                                BObject *&object, QString &textBuffer);
    QString nextStyleName(const QString &id);

    // Writing helpers, in svgcodec_write*.cpp.
    void writeCommonAttributes(const QString &element, BObject *object, QXmlStreamWriter *writer,
                               const QStringList &skipped);
    void writeFillAttributes(BObject *object, QXmlStreamWriter *writer, const QStringList &skipped);
    void writeGroupMembers(BObject *object, QXmlStreamWriter *writer, const QString &forbiddenTags,
                           const QStringList &skipped, int geometryMode);

    int m_switchState = 2;
    bool m_collectingGroupMembers = false;
    bool m_inText = false;
    bool m_nextElementNamePending = false;
    QString m_nextElementName;
    QVector<QList<BObject *>> m_openGroups;
    int m_overflowGroups = 0; // "group" elements open beyond maxGroupDepth
    int m_styleCounter = 0;
    QMap<QString, QString> m_textStyles;
    QVector<BObject *> m_gStyleStack;
    ApplyTextStyles *m_textStyleVisitor = nullptr;
    IriResolver *m_resolver = nullptr;
    QMap<QString, QGradient *> m_gradients;
    BObjectAction *m_groupMemberWriter = nullptr;
    bool m_splitByTop = false;
    bool m_inForeignObject = false;
    QSet<QString> m_readIds;          // object ids made by this codec
    QStringList m_openTextSpans;      // style references open in the paragraph being read
    BObject *m_lastWritten = nullptr; // the element whose "opacity" is written already
    bool m_opacityWritten = false;
};
