// The program's own save dialog: the default suffix taken from a filter, the password row that
// follows the file type and the owner's permission, and the places added to its sidebar.
#include "isolatedfolders.h"
#include "panels/savefiledialog.h"

#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>

class TstSaveFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void suffixComesFromTheFilter_data();
    void suffixComesFromTheFilter();
    void passwordRowFollowsTheType();
    void passwordRowStaysHiddenWhenNotAllowed();
    void sidebarGetsTheExistingPlacesOnce();

private:
    IsolatedFolders m_folders;
};

namespace {
const QStringList filters = {QStringLiteral("Interactive White Board (*.sorvel)"),
                             QStringLiteral("SMART Notebook (*.notebook)")};

QLineEdit *passwordEdit(SaveFileDialog &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
}
} // namespace

void TstSaveFileDialog::initTestCase()
{
    m_folders.apply();
}

void TstSaveFileDialog::suffixComesFromTheFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("native format") << filters.first() << QStringLiteral("sorvel");
    QTest::newRow("smart notebook") << filters.last() << QStringLiteral("notebook");
    QTest::newRow("a filter without a dot less its last character")
        << QStringLiteral("Anything (all)") << QStringLiteral("Anything (all");
}

void TstSaveFileDialog::suffixComesFromTheFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    SaveFileDialog dialog;
    dialog.setSuffixFromFilter(filter);
    QCOMPARE(dialog.defaultSuffix(), suffix);
}

void TstSaveFileDialog::passwordRowFollowsTheType()
{
    SaveFileDialog dialog;
    dialog.setNameFilters(filters);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *edit = passwordEdit(dialog);
    QVERIFY(edit);
    QVERIFY(edit->isVisible());
    edit->setText(QStringLiteral("secret"));
    QCOMPARE(dialog.password(), QStringLiteral("secret"));

    dialog.selectNameFilter(filters.last());
    QVERIFY(!edit->isVisible());
    QCOMPARE(dialog.password(), QString());
    dialog.selectNameFilter(filters.first());
    QCOMPARE(dialog.password(), QStringLiteral("secret"));

    // Opened again, the dialog asks afresh.
    dialog.hide();
    dialog.show();
    QCOMPARE(passwordEdit(dialog), edit);
    QCOMPARE(edit->text(), QString());
}

void TstSaveFileDialog::passwordRowStaysHiddenWhenNotAllowed()
{
    SaveFileDialog dialog;
    dialog.setNameFilters(filters);
    dialog.setPasswordAllowed(false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *edit = passwordEdit(dialog);
    QVERIFY(edit);
    QVERIFY(!edit->isVisible());
    edit->setText(QStringLiteral("typed"));
    QCOMPARE(dialog.password(), QString());
}

void TstSaveFileDialog::sidebarGetsTheExistingPlacesOnce()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QVERIFY(QDir().mkpath(desktop));
    QVERIFY(QDir().mkpath(music));
    QDir(pictures).removeRecursively();
    SaveFileDialog dialog;
    dialog.addSidebarPlaces();
    dialog.addSidebarPlaces();
    const QList<QUrl> urls = dialog.sidebarUrls();
    QCOMPARE(urls.count(QUrl::fromLocalFile(desktop)), 1);
    QCOMPARE(urls.count(QUrl::fromLocalFile(music)), 1);
    QVERIFY(!urls.contains(QUrl::fromLocalFile(pictures)));
}

QTEST_MAIN(TstSaveFileDialog)
#include "tst_savefiledialog.moc"
