// The resource bank's remote category with the Dropbox source against an HTTPS server on
// loopback: choosing Dropbox signs in with the stored account, lists its root folder as folders
// and tiles, and a double-click on a folder lists that folder.
#include "app/settings/settings.h"
#include "bankfixture.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "resources/bank/customresourcefilewidget.h"
#include "resources/bank/resourcebankdialog.h"
#include "resources/cloud/dropbox/dropboxremoteresourcemanager.h"
#include "resources/resourcecontroller.h"

#include <QDataStream>
#include <QListWidget>
#include <QtTest>

#include <memory>

using namespace BankFixture;

namespace {
// Builds the JSON answer for one folder, with the folders ahead of the files. Names go in
// unescaped, so they must not contain quotes or backslashes.
QByteArray listing(const QString &path, const QStringList &folders, const QStringList &files)
{
    QStringList entries;
    for (const QString &name : folders)
        entries.append(
            QStringLiteral("{\"path\": \"%1/%2\", \"is_dir\": true, \"icon\": \"folder\"}").arg(path, name));
    for (const QString &name : files)
        entries.append(
            QStringLiteral("{\"path\": \"%1/%2\", \"is_dir\": false, \"icon\": \"page_white_picture\"}")
                .arg(path, name));
    return QStringLiteral("{\"path\": \"%1\", \"is_dir\": true, \"contents\": [%2]}")
        .arg(path, entries.join(QLatin1Char(',')))
        .toUtf8();
}

QStringList listed(QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->text());
    return names;
}
} // namespace

class TstDropboxBank : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void choosingDropboxListsTheAccount();

private:
    // Member of the test class, so it keeps answering from initTestCase to the end of the last
    // test.
    LocalHttpServer m_server;
};

void TstDropboxBank::initTestCase()
{
    initProgramSettings();
    LocalHttpServer::trustTestCertificate();
    // Started before the settings are written, because they take their addresses from the running
    // server.
    QVERIFY(m_server.startEncrypted());
    Settings *settings = Settings::instance();
    settings->setDropboxAppKey(QStringLiteral("appkey000000001"));
    settings->setDropboxAppSecret(QStringLiteral("appsecret000001"));
    // The three service addresses lead to the same server, so API calls, file contents and icons
    // are told apart by their paths alone.
    for (void (Settings::*set)(const QString &) :
         {&Settings::setDropboxApiUrl, &Settings::setDropboxContentUrl, &Settings::setDropboxWebUrl})
        (settings->*set)(m_server.url(QString()));
    // A signed-in account from an earlier run.
    QByteArray payload;
    // The stored account is two strings and a 32-bit state, written in this order and then
    // compressed. The stream version is fixed because the encoding of Qt types can depend on it,
    // and the reader has to agree with it.
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << QStringLiteral("acc") << QStringLiteral("accsecret") << qint32(DropBoxCommon::SignedIn);
    QVERIFY(writeFile(settings->settingsPath() + QStringLiteral("dropBox.token"), qCompress(payload)));
}

void TstDropboxBank::choosingDropboxListsTheAccount()
{
    // The answers are set before the bank opens, since choosing the source sends the requests at
    // once. Folder paths end in a slash and have to match the requested path.
    m_server.setBody(QStringLiteral("/1/account/info"), "{\"display_name\": \"Ann\"}");
    m_server.setBody(
        QStringLiteral("/1/metadata/dropbox/"),
        listing(QStringLiteral("/dropbox"), {QStringLiteral("Photos"), QStringLiteral("Lessons")},
                {QStringLiteral("apple.png"), QStringLiteral("berry.png"), QStringLiteral("cherry.png")}));
    m_server.setBody(QStringLiteral("/1/metadata/dropbox/Photos/"),
                     listing(QStringLiteral("/dropbox/Photos"), {}, {QStringLiteral("tree.png")}));
    // The listings name this icon for their files, and the tiles can get their picture from here.
    m_server.setBody(QStringLiteral("/static/images/icons128/page_white_picture.png"),
                     picture(QColor(200, 60, 40), 64, 64));
    // Registered before the dialog is created, so the Dropbox source has a manager when the bank
    // asks for it.
    ResourceController::instance()->registerManager(ResourceController::DropBoxSource,
                                                    new DropBoxRemoteResourceManager);

    auto bank = std::make_unique<ResourceBankDialog>();
    bank->resize(706, 996);
    bank->show();
    QVERIFY(QTest::qWaitForWindowExposed(bank.get()));
    click(bank->form().buttonRemoteResources);
    QVERIFY(bank->form().sourceDropbox->isEnabled());
    click(bank->form().sourceDropbox);

    QListWidget *folders = bank->form().remoteDirs;
    // The answers arrive through the event loop, so the comparison is repeated until it holds or
    // 20 seconds have passed. Folders and tiles are waited for separately.
    QTRY_COMPARE_WITH_TIMEOUT(listed(folders),
                              QStringList({QStringLiteral("Photos"), QStringLiteral("Lessons")}), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(
        tileNames(bank.get()),
        QStringList({QStringLiteral("apple.png"), QStringLiteral("berry.png"), QStringLiteral("cherry.png")}),
        20000);
    QVERIFY(bank->form().signOut->isVisible());
    // Saves a picture of the window for viewing; whether saving worked does not affect the test.
    bank->grab().save(QStringLiteral(TEST_BINARY_DIR "/dropboxbank-root.png"));

    // Sends the list's signal directly, which needs no mouse position. Item 0 is Photos, as the
    // comparison above has established.
    emit folders->itemDoubleClicked(folders->item(0));
    // Photos has no subfolders, so the list holds just the entry that leads back up; the root
    // folder shows no such entry.
    QTRY_COMPARE_WITH_TIMEOUT(listed(folders), QStringList({QStringLiteral("..")}), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(tileNames(bank.get()), QStringList({QStringLiteral("tree.png")}), 20000);
    bank->grab().save(QStringLiteral(TEST_BINARY_DIR "/dropboxbank-photos.png"));
}

QTEST_MAIN(TstDropboxBank)
#include "tst_dropboxbank.moc"
