/*
 * Turns markup into documents and objects back into markup, so that the test programs can check
 * the codec without SVG files on disk. Reading feeds one token at a time to a codec, together with
 * a page, an object and a text buffer that live across the whole loop; the text-style pass follows
 * when the last token is in. The writer and the shape helper each work on a single object.
 */
#include "svgtesttools.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "files/iopages.h"
#include "files/svg/applytextstyles.h"
#include "files/svg/svgcodec.h"

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <clocale>

namespace SvgTest {

QString requestedLocaleProblem()
{
    const QByteArray wanted = qgetenv("LUMORA_TEST_LOCALE");
    // Without the variable there is nothing to check, so an ordinary run passes.
    if (wanted.isEmpty())
        return QString();
    // A null second argument asks for the current locale and changes nothing.
    const char *numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (QByteArray(std::localeconv()->decimal_point) != ",")
        return QStringLiteral("the C library's number locale is %1, not %2 (generate it with locale-gen)")
            .arg(QString::fromLatin1(numeric), QString::fromLatin1(wanted));
    if (QLocale().decimalPoint() != QLatin1Char(','))
        return QStringLiteral("Qt's default locale does not write decimal commas");
    return QString();
}

std::unique_ptr<BDocument> readSvg(const QString &markup, SvgCodec *codec)
{
    // Keeps a codec made here alive until the return; a caller who wants to ask for gradients
    // afterwards passes its own.
    std::unique_ptr<SvgCodec> own;
    if (!codec) {
        own.reset(new SvgCodec);
        codec = own.get();
    }
    std::unique_ptr<BDocument> document(new BDocument(BDocument::Board));
    document->clear();
    // Carries out pending deferred deletions now, since no event loop runs before the first token
    // is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QXmlStreamReader reader(markup);
    BPage *page = nullptr;
    BObject *object = nullptr;
    QString buffer;
    while (!reader.atEnd()) {
        reader.readNext();
        codec->readToken(reader, document.get(), page, object, buffer);
    }
    for (BPage *each : document->pages())
        IOPages::forEachPageObject(each, *codec->textStyleVisitor());
    return document;
}

std::unique_ptr<BDocument> readPageContent(const QString &elements, SvgCodec *codec)
{
    return readSvg(QStringLiteral("<svg xmlns:svg=\"http://www.w3.org/2000/svg\" "
                                  "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><page id=\"p1\">") +
                       elements + QStringLiteral("</page></svg>"),
                   codec);
}

QString writeSvg(BObject *object, const QString &forbiddenTags, const QStringList &skipped, int geometryMode,
                 bool *written)
{
    QString text;
    QXmlStreamWriter writer(&text);
    SvgCodec codec;
    const bool ok = codec.writeObject(object, &writer, forbiddenTags, nullptr, skipped, geometryMode);
    if (written)
        *written = ok;
    return text;
}

QPainterPath scenePath(BObject *object)
{
    QGraphicsItem *item = object->graphicsItem();
    if (auto *path = dynamic_cast<BPath *>(object))
        return item->sceneTransform().map(path->path());
    // The box is mapped as a path, so a turned object keeps its turned outline.
    QPainterPath bounds;
    bounds.addRect(item->boundingRect());
    return item->sceneTransform().map(bounds);
}

} // namespace SvgTest
