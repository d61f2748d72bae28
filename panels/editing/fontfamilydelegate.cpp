/*
 * Paints the rows of a font list, taking the family name from the display text of each index. For
 * a row, paint() asks familyScript() which script to show as a sample and whether the name can be
 * drawn in the family's own face; familyScript() in turn asks localeScript(), so that the user's
 * own script comes first. Painting and measuring start from the same enlarged font, which keeps
 * row height and text in step.
 */
#include "panels/editing/fontfamilydelegate.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

FontFamilyDelegate::FontFamilyDelegate(QObject *parent)
    : QAbstractItemDelegate(parent), m_checkMark(QStringLiteral(":/icons/icons/check-mark-ok.png"))
{
}

// The list is built once, at the first call, and paint() compares whole names with regard to case.
const QStringList &FontFamilyDelegate::markedFamilies()
{
    static const QStringList families{QStringLiteral("Charlemagne Std"),
                                      QStringLiteral("Consolas"),
                                      QStringLiteral("Cooper Std Black"),
                                      QStringLiteral("DejaVu Serif"),
                                      QStringLiteral("Gungsuh"),
                                      QStringLiteral("Letter Gothic Std"),
                                      QStringLiteral("Lithos Pro Regular"),
                                      QStringLiteral("Magneto"),
                                      QStringLiteral("Rosewood Std Regular"),
                                      QStringLiteral("Showcard Gothic"),
                                      QStringLiteral("Simplified Arabic Fixed"),
                                      QStringLiteral("Source Code Pro"),
                                      QStringLiteral("TeamViewer10"),
                                      QStringLiteral("Tekton Pro Ext"),
                                      QStringLiteral("Trajan Pro")};
    return families;
}

QFont FontFamilyDelegate::baseFont(const QStyleOptionViewItem &option)
{
    QFont font(option.font);
    // Half as large again in whole points: 10 becomes 15 and 9 becomes 13. QFontInfo gives a point
    // size even for a font set in pixels, where QFont::pointSize() is -1.
    font.setPointSize(QFontInfo(font).pointSize() * 3 / 2);
    return font;
}

QFontDatabase::WritingSystem FontFamilyDelegate::localeScript()
{
    const QStringList languages = QLocale::system().uiLanguages();
    const QLocale locale = languages.isEmpty() ? QLocale::system() : QLocale(languages.first());
    switch (locale.script()) {
    // The two Han scripts are mapped by hand because Qt names their writing systems Chinese, so
    // the comparison of names below would miss them.
    case QLocale::SimplifiedHanScript:
        return QFontDatabase::SimplifiedChinese;
    case QLocale::TraditionalHanScript:
        return QFontDatabase::TraditionalChinese;
    default:
        break;
    }
    // A script with a writing system of the same name.
    const QString name = QLocale::scriptToString(locale.script());
    // Starts at Latin to pass over Any, which is the answer when nothing matches.
    for (int system = QFontDatabase::Latin; system < QFontDatabase::WritingSystemsCount; ++system) {
        const auto writing = QFontDatabase::WritingSystem(system);
        if (QFontDatabase::writingSystemName(writing).compare(name, Qt::CaseInsensitive) == 0)
            return writing;
    }
    return QFontDatabase::Any;
}

QFontDatabase::WritingSystem FontFamilyDelegate::familyScript(const QString &family, bool *coversLatin)
{
    QList<QFontDatabase::WritingSystem> systems = QFontDatabase().writingSystems(family);
    // Vietnamese is written with Latin letters, so it must not count as a script of its own.
    systems.removeAll(QFontDatabase::Vietnamese);
    const bool latin = systems.removeAll(QFontDatabase::Latin) > 0;
    // Set before the first return, so the caller gets a value on every path; null means it is not
    // wanted.
    if (coversLatin)
        *coversLatin = latin;
    if (systems.isEmpty())
        return QFontDatabase::Any;

    const QFontDatabase::WritingSystem locale = localeScript();
    if (systems.contains(locale))
        return locale;
    // A family with just the other Chinese writing still serves a Chinese locale better than an
    // unrelated script.
    if (locale == QFontDatabase::TraditionalChinese && systems.contains(QFontDatabase::SimplifiedChinese))
        return QFontDatabase::SimplifiedChinese;
    if (locale == QFontDatabase::SimplifiedChinese && systems.contains(QFontDatabase::TraditionalChinese))
        return QFontDatabase::TraditionalChinese;

    const QFontDatabase::WritingSystem last = systems.last();
    if (!latin)
        return last;
    // A Latin family shows a sample only when its other script is clearly its point.
    const int count = systems.size();
    // These tests rely on the order of the enum. Latin with Hebrew gives Hebrew, but Latin with
    // Greek gives no sample, as Greek comes before Cyrillic.
    if (count == 1 && last > QFontDatabase::Cyrillic)
        return last;
    // With two other scripts, Cyrillic and Arabic give Arabic, while Greek and Cyrillic give
    // nothing.
    if (count <= 2 && last > QFontDatabase::Armenian && last < QFontDatabase::Vietnamese)
        return last;
    // East Asian families often cover more: Greek, Cyrillic, both Chinese writings and Japanese
    // make five and give Japanese.
    if (count <= 5 && last >= QFontDatabase::SimplifiedChinese && last <= QFontDatabase::Korean)
        return last;
    return QFontDatabase::Any;
}

void FontFamilyDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFont base = baseFont(option);
    QFont familyFont(base);
    familyFont.setFamily(text);

    bool latin = false;
    QFontDatabase::WritingSystem script = familyScript(text, &latin);
    if (m_writingSystem != QFontDatabase::Any)
        script = m_writingSystem;
    // A family without Latin, such as a symbol font, could not show its own name legibly, so the
    // name is drawn in the base font and just the sample in the family's face.
    const QFont &font = latin ? familyFont : base;

    QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        // Saved just for a selected row; the restore() at the end has to keep the same condition.
        painter->save();
        painter->setBrush(option.palette.highlight());
        painter->setPen(Qt::NoPen);
        painter->drawRect(option.rect);
        painter->setPen(QPen(option.palette.highlightedText(), 0));
    }

    // The width is set aside in unmarked rows too, so all names line up: a mark 16 wide puts the
    // text 20 pixels in.
    const QSize iconSize = m_checkMark.actualSize(r.size());
    if (markedFamilies().contains(text))
        m_checkMark.paint(painter, r, Qt::AlignLeft | Qt::AlignVCenter);
    if (option.direction == Qt::RightToLeft)
        r.setRight(r.right() - iconSize.width() - 4);
    else
        r.setLeft(r.left() + iconSize.width() + 4);

    const QFont oldFont = painter->font();
    painter->setFont(font);
    const QFontMetrics metrics(font);
    // A face taller than the row is placed by the box of its actual glyphs: with a row 20 high and
    // glyphs 12 high the baseline is 16 below the top.
    if (metrics.ascent() > r.height()) {
        const QRect tight = metrics.tightBoundingRect(text);
        painter->drawText(r.x(), r.y() + (r.height() + tight.height()) / 2, text);
    } else {
        painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, text);
    }

    if (script != QFontDatabase::Any) {
        // Measured while the name's font is still set, with two spaces as the gap before the
        // sample.
        const int width = painter->fontMetrics().horizontalAdvance(text + QStringLiteral("  "));
        painter->setFont(familyFont);
        const QString sample = QFontDatabase::writingSystemSample(script);
        if (option.direction == Qt::RightToLeft)
            r.setRight(r.right() - width);
        else
            r.setLeft(r.left() + width);
        painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, sample);
    }
    // Needed for unselected rows, where no save() was made and the font would carry over to later
    // drawing.
    painter->setFont(oldFont);
    if (selected)
        painter->restore();
}

QSize FontFamilyDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // Uses the base font and not the family's own, so the height does not vary from family to
    // family; paint() copes with taller faces.
    const QFontMetrics metrics(baseFont(option));
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}
