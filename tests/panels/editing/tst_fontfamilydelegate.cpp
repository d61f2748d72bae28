// The font list delegate: family names enlarged, the families of its list with a check mark,
// every name shifted past the mark's place, and families without Latin letters in the base font.
#include "isolatedfolders.h"

#include "panels/editing/fontfamilydelegate.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QStringListModel>
#include <QStyleOptionViewItem>
#include <QTest>

// Paints one family name at a time through the delegate onto a white image and judges the result
// by where ink appears, so no reference picture is needed. The render helper builds a one-row
// model, lets the delegate paint it and also reports the width the check mark takes; the tests
// split the image at that width into a mark part and a name part. The size hint, the marked list
// and the script lookup are checked without painting.
class TstFontFamilyDelegate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void markAndShift_data();
    void markAndShift();
    void sizeHintUsesTheEnlargedBaseFont();
    void markedListKeepsItsOrder();
    void familyWithoutLatinIsNamedInTheBaseFont();

private:
    QImage render(const QString &family, QRect *rect, QSize *iconSize);
    QStyleOptionViewItem option(const QRect &rect) const;
};

void TstFontFamilyDelegate::initTestCase()
{
    initProgramSettings();
}

QStyleOptionViewItem TstFontFamilyDelegate::option(const QRect &rect) const
{
    QStyleOptionViewItem option;
    option.rect = rect;
    option.font = QFont(QStringLiteral("DejaVu Sans"), 10);
    option.direction = Qt::LeftToRight;
    option.palette = QApplication::palette();
    return option;
}

QImage TstFontFamilyDelegate::render(const QString &family, QRect *rect, QSize *iconSize)
{
    QStringListModel model({family});
    FontFamilyDelegate delegate;
    *rect = QRect(0, 0, 400, 40);
    QImage image(rect->size(), QImage::Format_ARGB32);
    // The ink search compares with white, so the ground must be filled first; a new QImage holds
    // uninitialised pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    delegate.paint(&painter, option(*rect), model.index(0));
    painter.end();
    *iconSize = QIcon(QStringLiteral(":/icons/icons/check-mark-ok.png")).actualSize(rect->size());
    return image;
}

namespace {

// The first column, from the left, with a pixel that is not white.
int firstInkedColumn(const QImage &image, int from = 0, int to = -1)
{
    // The range is half-open, from up to but not including to, and a negative to means the full
    // width. A range without ink gives -1, which callers can tell from column 0.
    if (to < 0)
        to = image.width();
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return x;
        }
    }
    return -1;
}

} // namespace

void TstFontFamilyDelegate::markAndShift_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("marked");
    QTest::newRow("a family of the list has the mark") << "DejaVu Serif" << true;
    QTest::newRow("another family has none") << "DejaVu Sans" << false;
    QTest::newRow("the list is case-sensitive") << "dejavu serif" << false;
}

void TstFontFamilyDelegate::markAndShift()
{
    QFETCH(QString, family);
    QFETCH(bool, marked);
    QRect rect;
    QSize icon;
    const QImage image = render(family, &rect, &icon);
    QVERIFY(icon.width() > 0);
    // Ink left of the icon's width can come from the mark alone if names are shifted, so finding
    // any there must agree with the expected flag.
    const int markColumn = firstInkedColumn(image, 0, icon.width());
    QCOMPARE(markColumn >= 0, marked);
    // The name begins past the mark's place, marked or not.
    const int nameColumn = firstInkedColumn(image, icon.width(), image.width());
    // With a mark 16 pixels wide, the name's first ink must fall in columns 20 to 35. A name that
    // was not painted gives -1 and fails here.
    QVERIFY(nameColumn >= icon.width() + 4);
    QVERIFY(nameColumn < icon.width() + 20);
}

void TstFontFamilyDelegate::sizeHintUsesTheEnlargedBaseFont()
{
    QStringListModel model({QStringLiteral("DejaVu Serif")});
    FontFamilyDelegate delegate;
    const QStyleOptionViewItem item = option(QRect(0, 0, 400, 40));
    QFont base(item.font);
    // The option carries 10 points and the delegate is expected to measure at 15, in the base font
    // even for a family that has a font of its own.
    base.setPointSize(15);
    const QFontMetrics metrics(base);
    QCOMPARE(delegate.sizeHint(item, model.index(0)),
             QSize(metrics.horizontalAdvance(QStringLiteral("DejaVu Serif")), metrics.height()));
}

void TstFontFamilyDelegate::markedListKeepsItsOrder()
{
    const QStringList &families = FontFamilyDelegate::markedFamilies();
    QCOMPARE(families.size(), 15);
    QCOMPARE(families.first(), QStringLiteral("Charlemagne Std"));
    QCOMPARE(families.at(1), QStringLiteral("Consolas"));
    QCOMPARE(families.last(), QStringLiteral("Trajan Pro"));
}

void TstFontFamilyDelegate::familyWithoutLatinIsNamedInTheBaseFont()
{
    bool latin = true;
    QCOMPARE(FontFamilyDelegate::familyScript(QStringLiteral("DejaVu Sans"), &latin), QFontDatabase::Any);
    QVERIFY(latin);
    QString withoutLatin;
    const QFontDatabase database;
    for (const QString &family : database.families()) {
        QList<QFontDatabase::WritingSystem> systems = database.writingSystems(family);
        // Vietnamese is left out of the decision: a family with Greek and Vietnamese still counts
        // as lacking Latin, while one with Vietnamese alone ends up empty and is passed over.
        systems.removeAll(QFontDatabase::Vietnamese);
        if (!systems.isEmpty() && !systems.contains(QFontDatabase::Latin)) {
            withoutLatin = family;
            break;
        }
    }
    if (withoutLatin.isEmpty())
        QSKIP("No installed font family lacks Latin letters");
    // The flag is still true from the first call, so finding it false afterwards proves that this
    // call wrote it.
    QVERIFY(FontFamilyDelegate::familyScript(withoutLatin, &latin) != QFontDatabase::Any);
    QVERIFY(!latin);
}

QTEST_MAIN(TstFontFamilyDelegate)
#include "tst_fontfamilydelegate.moc"
