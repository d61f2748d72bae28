/*
 * Runs the proxy login dialog once per data row and checks what it returns and what ends up in the
 * shared settings. Each row first puts known values into the settings, then a queued callback
 * fills in the fields and presses a button while exec() blocks. Accepting must replace both stored
 * values, while cancelling or closing from the header must leave them. The fields must be empty
 * afterwards in each case.
 */
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "menus/dialogs/proxyauthdialog.h"
#include "widgets/customdialogheader.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TstProxyAuthDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();

private:
    IsolatedFolders m_folders;
};

void TstProxyAuthDialog::initTestCase()
{
    // Keep this ahead of the first request for the settings, so that a settings object created by
    // that call does not come up before the folders are applied.
    m_folders.apply();
    Settings::instance();
}

void TstProxyAuthDialog::answers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedPassword");

    QTest::newRow("ok stores what was typed") << "ok"
                                              << "anna"
                                              << "s3cret" << int(QDialog::Accepted) << "anna"
                                              << "s3cret";
    // Empty input is no reason to keep the old values: "before" and "beforepw" must be overwritten
    // with empty strings.
    QTest::newRow("ok with empty fields stores empty values") << "ok"
                                                              << ""
                                                              << "" << int(QDialog::Accepted) << ""
                                                              << "";
    QTest::newRow("cancel stores nothing") << "cancel"
                                           << "anna"
                                           << "s3cret" << int(QDialog::Rejected) << "before"
                                           << "beforepw";
    QTest::newRow("header close acts as cancel") << "header"
                                                 << "anna"
                                                 << "s3cret" << int(QDialog::Rejected) << "before"
                                                 << "beforepw";
}

void TstProxyAuthDialog::answers()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, result);
    QFETCH(QString, storedName);
    QFETCH(QString, storedPassword);

    Settings *settings = Settings::instance();
    // The settings object is shared by all rows, so each row starts from values that differ from
    // the typed ones. A leftover "anna" would hide a cancel that stores.
    settings->setProxyUserName(QStringLiteral("before"));
    settings->setProxyPassword(QStringLiteral("beforepw"));

    ProxyAuthDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Proxy authentication"));
    QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    QVERIFY(dialog.nameEdit()->text().isEmpty());

    // exec() blocks until the dialog closes, so the input is queued first and runs inside its
    // event loop. The locals captured by reference outlive exec().
    QTimer::singleShot(0, &dialog, [&] {
        dialog.nameEdit()->setText(name);
        dialog.passwordEdit()->setText(password);
        if (button == QLatin1String("ok"))
            dialog.okButton()->click();
        else if (button == QLatin1String("cancel"))
            dialog.cancelButton()->click();
        else
            emit dialog.header()->hideWidgetRequest();
    });
    QCOMPARE(dialog.exec(), result);

    QCOMPARE(settings->proxyUserName(), storedName);
    QCOMPARE(settings->proxyPassword(), storedPassword);
    QVERIFY(dialog.nameEdit()->text().isEmpty());
    QVERIFY(dialog.passwordEdit()->text().isEmpty());
}

QTEST_MAIN(TstProxyAuthDialog)
#include "tst_proxyauthdialog.moc"
