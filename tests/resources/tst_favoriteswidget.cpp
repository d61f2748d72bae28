// The folder trees of the bank's Favourites, scanned on a worker thread.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "resources/favorites/favoriteswidget.h"
#include "resources/favorites/modelloader.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {
// Reads top-level rows only, in row order. Titles, places and favourites share that one list, so a
// section is found by the index of its title text.
QStringList topTexts(const QStandardItemModel *model)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->item(row)->text());
    return texts;
}

// Counts the item itself, so a leaf gives 1 and beta/two/three gives 3.
int depthOf(const QStandardItem *item)
{
    int deepest = 0;
    for (int row = 0; row < item->rowCount(); ++row)
        deepest = qMax(deepest, depthOf(item->child(row)));
    return deepest + 1;
}

// Walks depth first, parent before children, and reads the path from accessibleText() rather than
// from the shown text.
QStringList allPaths(const QStandardItem *item)
{
    QStringList paths{item->accessibleText()};
    for (int row = 0; row < item->rowCount(); ++row)
        paths += allPaths(item->child(row));
    return paths;
}

// Gives nullptr while the row is missing, so it can serve as a wait condition. The item belongs to
// the model: look it up again after a rebuild instead of keeping the pointer.
QStandardItem *rowWithText(const QStandardItemModel *model, const QString &text)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->item(row)->text() == text)
            return model->item(row);
    }
    return nullptr;
}
} // namespace

// The tests share one temporary root, but each builds its own panel and waits for isScanning() to
// turn false before it reads the model.
class TstFavoritesWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void favouritesStandBelowThePlaces();
    void linksAreNotFollowedAndDepthIsBounded();
    void removedFolderLeavesTheTree();
    void rebuildKeepsTheSelection();
    void titleRowNamesNoFolder();

private:
    QTemporaryDir m_root;
};

void TstFavoritesWidget::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_root.isValid());
    // With the watcher off, the tests ask for each rebuild themselves through manualListUpdate().
    QVERIFY(Settings::instance()->disableFileWatcher());
    for (const char *folder : {"alpha/one", "beta/two/three", "gamma"})
        QVERIFY(QDir().mkpath(m_root.filePath(QLatin1String(folder))));
}

void TstFavoritesWidget::favouritesStandBelowThePlaces()
{
    FavoritesWidget panel;
    QVERIFY(!panel.isWatching());
    // Given as alpha, gamma, beta and expected as gamma, beta, alpha: that is neither the input
    // order nor its reverse, so the scan must have gone through the folders by name.
    const QStringList favourites{m_root.filePath(QStringLiteral("alpha")),
                                 m_root.filePath(QStringLiteral("gamma")),
                                 m_root.filePath(QStringLiteral("beta"))};
    panel.addFavorites(favourites);
    QTRY_VERIFY_WITH_TIMEOUT(
        !panel.isScanning() && !topTexts(panel.model()).contains(QStringLiteral("Loading...")), 20000);
    const QStringList texts = topTexts(panel.model());
    const int places = texts.indexOf(QStringLiteral("-------PLACES-------"));
    const int last = texts.indexOf(QStringLiteral("---Last 15 favorites---"));
    QCOMPARE(places, 0);
    // Each new favourite goes directly under the title: the last scanned stands first.
    QCOMPARE(texts.mid(last + 1), (QStringList{favourites.at(1), favourites.at(2), favourites.at(0)}));
    // The title stands at row 0, so with the second title at row 4, mid(1, 3) takes exactly the
    // three places between them.
    QCOMPARE(texts.mid(1, last - 1), (QStringList{"Desktop", "Documents", "Pictures"}));
    QStandardItem *beta = rowWithText(panel.model(), favourites.at(2));
    QCOMPARE(depthOf(beta), 3);
}

void TstFavoritesWidget::linksAreNotFollowedAndDepthIsBounded()
{
    const QString base = m_root.filePath(QStringLiteral("cycle"));
    QString deep = base;
    // Six levels more than the limit, so the bound has to cut the chain short.
    for (int level = 0; level < ModelLoader::MaxDepth + 6; ++level)
        deep += QStringLiteral("/d%1").arg(level);
    QVERIFY(QDir().mkpath(deep));
    // A link back to the top: followed, the tree would never end.
    QVERIFY(QFile::link(base, base + QStringLiteral("/d0/back")));
    FavoritesWidget panel;
    panel.addFavorite(base);
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isScanning() && rowWithText(panel.model(), base), 20000);
    QStandardItem *tree = rowWithText(panel.model(), base);
    // depthOf() counts the favourite itself as a level, hence one more than MaxDepth.
    QVERIFY(depthOf(tree) <= ModelLoader::MaxDepth + 1);
    // The depth check alone would not show a followed link, since the limit would end that branch
    // too. The paths tell the two apart.
    for (const QString &path : allPaths(tree))
        QVERIFY2(!path.endsWith(QLatin1String("/back")), qPrintable(path));
}

void TstFavoritesWidget::removedFolderLeavesTheTree()
{
    const QString folder = m_root.filePath(QStringLiteral("going"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/child")));
    FavoritesWidget panel;
    panel.addFavorite(folder);
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isScanning() && rowWithText(panel.model(), folder), 20000);
    // The child goes first while the favourite stays, so the row must survive with no children.
    // Only when the favourite's own folder is gone may the row disappear.
    QVERIFY(QDir(folder + QStringLiteral("/child")).removeRecursively());
    panel.manualListUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isScanning(), 20000);
    QStandardItem *tree = rowWithText(panel.model(), folder);
    QVERIFY(tree);
    QCOMPARE(tree->rowCount(), 0);
    QVERIFY(QDir(folder).removeRecursively());
    panel.manualListUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isScanning() && !rowWithText(panel.model(), folder), 20000);
}

void TstFavoritesWidget::rebuildKeepsTheSelection()
{
    const QString folder = m_root.filePath(QStringLiteral("beta"));
    FavoritesWidget panel;
    panel.show();
    panel.addFavorite(folder);
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isScanning() && rowWithText(panel.model(), folder), 20000);
    QStandardItem *tree = rowWithText(panel.model(), folder);
    panel.treeView()->expand(tree->index());
    panel.treeView()->selectionModel()->setCurrentIndex(tree->index(), QItemSelectionModel::ClearAndSelect);
    // Created after the selection is made, so the signals it counts come from the rebuild and not
    // from setCurrentIndex().
    QSignalSpy selected(&panel, &FavoritesWidget::selectedItem);
    panel.manualListUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isScanning() && selected.count() > 0, 20000);
    QCOMPARE(selected.last().first().toString(), folder);
    // Fetched anew because the rebuild may have replaced the item behind the earlier pointer.
    QStandardItem *rebuilt = rowWithText(panel.model(), folder);
    QVERIFY(panel.treeView()->isExpanded(rebuilt->index()));
    QCOMPARE(panel.currentPath(), folder);
}

void TstFavoritesWidget::titleRowNamesNoFolder()
{
    FavoritesWidget panel;
    panel.show();
    // The row needs its final geometry before visualRect() gives a point that can be clicked. That
    // rectangle is in viewport coordinates, so the click goes to the viewport.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy selected(&panel, &FavoritesWidget::selectedItem);
    const QRect title = panel.treeView()->visualRect(panel.model()->index(0, 0));
    QTest::mouseClick(panel.treeView()->viewport(), Qt::LeftButton, {}, title.center());
    // The click is still reported, once, but with an empty path, so a listener can tell the title
    // from a folder.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().first().toString(), QString());
}

QTEST_MAIN(TstFavoritesWidget)
#include "tst_favoriteswidget.moc"
