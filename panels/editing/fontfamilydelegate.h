#pragma once

#include <QAbstractItemDelegate>
#include <QFontDatabase>
#include <QIcon>
#include <QStringList>

// Draws a list of font family names, each enlarged and in its own face, with a check mark before
// the families of a built-in list and a sample of the family's own script after its name.
class FontFamilyDelegate : public QAbstractItemDelegate
{
    Q_OBJECT
public:
    explicit FontFamilyDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static const QStringList &markedFamilies();
    // The script whose sample follows the name (Any: none), and whether the family covers Latin.
    static QFontDatabase::WritingSystem familyScript(const QString &family, bool *coversLatin);
    static QFontDatabase::WritingSystem localeScript();

private:
    static QFont baseFont(const QStyleOptionViewItem &option);

    QIcon m_checkMark;
    // Never changed from Any, so it never overrides the family's own script.
    QFontDatabase::WritingSystem m_writingSystem = QFontDatabase::Any;
};
