#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVector>
#include <QXmlStreamAttributes>

class ApplyTextStyles;
class BDocument;
class BGroup;
class BObject;
class BPath;
class BObjectAction;
class BPage;
class BText;
class IriResolver;
class QBrush;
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
    // "use" elements inside what a "use" draws are followed this deep.
    static constexpr int maxUseDepth = 8;
    // Elements kept for "use", in characters of markup: what lies beyond is not drawn twice.
    static constexpr int maxRecordedMarkup = 4 * 1024 * 1024;

    // What a file of the program's own older forms means by standard SVG: by default the reader
    // takes SVG as SVG Tiny 1.2 says.
    struct ReadingRules
    {
        // "matrix" with its second and third numbers exchanged (older IWB files of the program).
        bool transposedMatrix = false;
        // Polylines and lines without "fill" are filled black, as SVG says; the program's pen
        // strokes and SMART pages carry no fill on their polylines.
        bool filledPolylines = true;
        // Gradients without "gradientUnits" span the object's bounds; SMART pages give page units.
        bool boundingBoxGradients = true;
        // "opacity" equal to the fill's alpha (the outline's, for an unfilled shape) repeats that
        // alpha (the program's earlier files): it is not taken a second time.
        bool opacityMayRepeatAlpha = false;
        // A span's "justification" (the program's own files) aligns its paragraph; the SMART reader
        // does it itself.
        bool justificationAligns = false;
    };
    void setReadingRules(const ReadingRules &rules) { m_rules = rules; }
    const ReadingRules &readingRules() const { return m_rules; }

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
    // The id read, or empty when an object read before or one of the document has it.
    QString freshObjectId(const QString &id, BDocument *document);
    void readPresentationAttributes(BObject *object, QXmlStreamReader &reader);
    bool repeatsAlpha(const BObject *object, const QXmlStreamAttributes &attributes) const;
    // A "g" (or a drawing's "svg") passing its paint and text properties to what it holds.
    void pushGroupStyle(QXmlStreamReader &reader, bool linked);
    QXmlStreamAttributes inheritedText() const;
    // What "currentColor" names for an element of these attributes: its own "color", else the one
    // the groups around it pass on, else black.
    QColor currentColor(const QXmlStreamAttributes &attributes) const;
    void readStyleGradient(BObject *object, QXmlStreamReader &reader);
    void readGradient(QXmlStreamReader &reader, bool radial);
    // Gives the stops of the gradient read under the id to those read before it that link to it.
    void giveStopsToWaiting(const QString &id, int depth);
    // The brush that fills with the gradient read under some id, with its gradientTransform.
    QBrush gradientBrush(const QGradient &gradient) const;

    // Text
    // inheriting: a text element takes the text properties of the groups it stands in
    void readTextStyle(const QString &styleName, QXmlStreamReader &reader, BObject *object,
                       bool inheriting = false);
    QVector<BObject *> splitTextIntoParagraphs(BObject *object, BPage *page, BGroup *group, BObject *cell);
    // How the split moves a paragraph whose first span has the font size and whose first line stands
    // at the top, and how much wider it makes it.
    static QPointF paragraphShift(int fontSize, int top);
    static double paragraphWidening(int fontSize);
    void writeTextBlocks(BText *text, QXmlStreamWriter *writer, bool breakInsideFragments);
    // For a reader that splits texts into paragraphs: the move that takes off the split's shift of
    // the text's first paragraph, and the width it adds.
    static QPointF splitShiftTakenOff(BText *text, double *widening);

    // Writing
    BObjectAction *groupMemberWriter() const { return m_groupMemberWriter; }
    void setGroupMemberWriter(BObjectAction *writer) { m_groupMemberWriter = writer; }
    IriResolver *resolver() const { return m_resolver; }
    // Whether the blocks of a text are separated by "tbreak" elements (the default).
    void setWritesParagraphBreaks(bool value) { m_writesParagraphBreaks = value; }
    // Whether a transform is written as a "matrix" (the default) or as terms whose order no reader
    // can mistake.
    void setWritesMatrix(bool value) { m_writesMatrix = value; }
    // For formats without markers: the shapes at a line's ends follow it as shapes of their own.
    void setWritesEndMarkersAsShapes(bool value) { m_writesEndMarkersAsShapes = value; }
    // For formats without inks: a fancy pen's inks drawn with pens are lines of their own.
    void setWritesInksAsLines(bool value) { m_writesInksAsLines = value; }
    // Whether a text is written for a reader that splits it into paragraphs: its box goes moved
    // and narrowed by what the split adds, so that it reads back as it was.
    void setWritesForParagraphSplit(bool value) { m_writesForParagraphSplit = value; }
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
    // The steps that put a new object in its place: the inherited style, its own attributes and
    // the transforms of the "g" elements around it, innermost first.
    void styleNewObject(BObject *object, QXmlStreamReader &reader, bool shape);
    void applyGroupTransform(BObject *object);
    QTransform groupTransform() const;

    // Structure, in svgcodec_structure.cpp: subtrees that draw nothing ("defs", "symbol", clip
    // paths, masks, what "display: none" hides, the children of a "switch" not taken), elements
    // kept for "use", and "use" itself.
    bool skipToken(QXmlStreamReader &reader, const QString &name);
    bool startsSkippedSubtree(QXmlStreamReader &reader, const QString &name);
    bool switchChildIsTaken(QXmlStreamReader &reader, const QString &name);
    void recordToken(QXmlStreamReader &reader, const QString &name, const QString &id);
    void readUse(QXmlStreamReader &reader, BDocument *document, BPage *&page, BObject *&object,
                 QString &textBuffer);
    void readEndElement(const QString &name, BPage *page, BObject *&object, QString &textBuffer);
    void startPage(const QString &id, BDocument *document, BPage *&page);
    void startGroup(QXmlStreamReader &reader, const QString &id);
    void endGroup(BPage *page, BObject *&object);
    // The id an object read now gets: its own, or none (a new one) when it is taken already.

    // Text reading, in svgcodec_text.cpp.
    bool readTextToken(QXmlStreamReader &reader, const QString &name, const QString &id, BDocument *document,
                       BPage *page, BObject *&object, QString &textBuffer);
    void startText(QXmlStreamReader &reader, const QString &name, const QString &id, BDocument *document,
                   BPage *page, BObject *&object, QString &textBuffer);
    // Whether the text is a drawing's text, placed by its baseline (not one of the program's boxes).
    bool placeOnBaseline(BObject *object, QXmlStreamReader &reader, const QString &name);
    QString collapsedWhiteSpace(QString text);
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
                           BObjectAction *beforeAttributes, const QStringList &skipped, int geometryMode);
    bool writeInksAsLines(BPath *fancy, QXmlStreamWriter *writer, const QString &forbiddenTags,
                          BObjectAction *beforeAttributes, const QStringList &skipped, int geometryMode);
    void writeEndMarkerShapes(const BPath *line, QXmlStreamWriter *writer, const QString &forbiddenTags,
                              const QStringList &skipped, int geometryMode);

    int m_switchState = 2;
    bool m_collectingGroupMembers = false;
    bool m_inText = false;
    bool m_nextElementNamePending = false;
    QString m_nextElementName;
    struct OpenGroup
    {
        QList<BObject *> members;
        QString id;   // the element's, when no other object has it
        QString link; // the element's linked resource
    };
    QVector<OpenGroup> m_openGroups;
    int m_overflowGroups = 0; // "group" elements open beyond maxGroupDepth
    int m_styleCounter = 0;
    QMap<QString, QString> m_textStyles;
    QVector<BObject *> m_gStyleStack;
    QVector<QXmlStreamAttributes>
        m_textInheritance;              // per style on the stack: the text properties it passes on
    QVector<QColor> m_colorInheritance; // per style on the stack: the "color" it passes on
    ApplyTextStyles *m_textStyleVisitor = nullptr;
    IriResolver *m_resolver = nullptr;
    QMap<QString, QGradient *> m_gradients;
    bool m_collapsesWhiteSpace = false; // in a drawing's text
    QList<double> m_paragraphTops;      // of the text being read: its paragraphs' first line y
    bool m_paragraphTopAwaited = false;
    bool m_textShowsCharacters = false;          // the text has shown more than spaces
    bool m_spaceAwaited = false;                 // spaces came, to be shown as one before what follows
    QVector<bool> m_styledDrawings;              // per open "svg" element: whether it gave its content paint
    QSet<QString> m_stoplessGradients;           // read without stops of their own yet
    QMultiHash<QString, QString> m_stopsAwaited; // gradient id: the ids waiting for its stops
    QHash<QString, QTransform> m_gradientTransforms;
    BObjectAction *m_groupMemberWriter = nullptr;
    bool m_splitByTop = false;
    bool m_inForeignObject = false;
    QSet<QString> m_readIds;     // object ids made by this codec
    QStringList m_openTextSpans; // style references open in the paragraph being read

    ReadingRules m_rules;
    bool m_writesParagraphBreaks = true;
    bool m_writesMatrix = true;
    bool m_writesEndMarkersAsShapes = false;
    bool m_writesInksAsLines = false;
    bool m_writesForParagraphSplit = false;
    int m_elementDepth = 0; // open elements the codec has seen
    int m_skipDepth = 0;    // open elements of a subtree that draws nothing
    struct SwitchFrame
    {
        int childDepth = 0; // the element depth of its children
        bool taken = false;
    };
    QVector<SwitchFrame> m_switches;
    struct Recorder
    {
        QString id;
        QString markup;
        QXmlStreamWriter *writer = nullptr;
        int depth = 0;
    };
    QList<Recorder> m_recorders;
    QHash<QString, QString> m_recorded; // element id: its markup, for "use"
    int m_recordedSize = 0;
    QStringList m_useChain; // the ids "use" is drawing now, to stop a use of itself
};
