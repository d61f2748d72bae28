#pragma once

#include "document/bobjectaction.h"

#include <QMap>
#include <QString>

class BText;

// Run over every object once a whole SVG file was read: puts the collected text styles into each
// text's markup and gives the text its HTML.
class ApplyTextStyles : public BObjectAction
{
public:
    explicit ApplyTextStyles(const QMap<QString, QString> *styles) : m_styles(styles) {}
    void visit(BObject *object) override;

    // The dynamic property of a text that stands on its first baseline, as SVG places texts: its
    // value is the text-anchor ("start", "middle", "end").
    static constexpr const char *baselineProperty = "svg-baseline";
    // Moves such a text so that its first line starts (or centres, or ends) at its position, and
    // lets it run without wrapping.
    static void placeOnBaseline(BText *text);
    // The dynamic property of a text the program wrote: where its paragraphs' first lines stand
    // (numbers, not a number for a paragraph that does not say). The space between paragraphs
    // grows to put them there.
    static constexpr const char *paragraphTopsProperty = "svg-paragraph-tops";
    static void spaceParagraphs(BText *text);

    // The markup with every known "#name>" reference turned into a quoted style attribute.
    static QString applyStyles(QString markup, const QMap<QString, QString> &styles, const QString &objectId);

private:
    const QMap<QString, QString> *m_styles;
};
