#pragma once

#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <memory>

class BDocument;
class BObject;
class BPage;
class SvgCodec;

// Shared fixtures of the SVG codec tests: reading markup into pages, writing objects as markup.
namespace SvgTest {

// Empty when the locale the test run asks for (LUMORA_TEST_LOCALE) is in effect for the C library
// and Qt, else why not: a locale run that silently fell back to C would prove nothing.
QString requestedLocaleProblem();

// Reads the SVG markup token by token through the codec into a document without pages of its own,
// then runs the text-style visitor over every object.
std::unique_ptr<BDocument> readSvg(const QString &markup, SvgCodec *codec = nullptr);
// The same for page content: the elements inside <svg><page id="p1">.
std::unique_ptr<BDocument> readPageContent(const QString &elements, SvgCodec *codec = nullptr);

// One object written as an element, the way a format writes it.
QString writeSvg(BObject *object, const QString &forbiddenTags = QStringLiteral("path"),
                 const QStringList &skipped = QStringList(), int geometryMode = 1, bool *written = nullptr);

// The shape of a path object, or the bounds of any other object, in scene coordinates.
QPainterPath scenePath(BObject *object);

} // namespace SvgTest
