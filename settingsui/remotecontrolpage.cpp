/*
 * Edits a list of allowed hosts that lives in the list widget between loadSettings and
 * applySettings. Typed text passes through normalisedEntry, so one address written in different
 * ways becomes the same text and addEntry can find duplicates by plain comparison. Adding and
 * removing touch the widget alone; the settings change when applySettings runs.
 */
#include "settingsui/remotecontrolpage.h"

#include "app/settings/settings.h"
#include "settingsui/settingsbutton.h"
#include "widgets/customlineedit.h"
#include "widgets/customwidget.h"

#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

RemoteControlPage::RemoteControlPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageRemoteControl"));
    auto *layout = new QVBoxLayout(this);
    auto *about = new QLabel(
        tr("Display controllers allowed to drive this board (show lessons and turn their pages). A new "
           "controller is let in only once you agree; it is then listed here. With none listed, only "
           "this computer may drive the board."),
        this);
    about->setObjectName(QStringLiteral("remoteControlAbout"));
    about->setWordWrap(true);
    about->setFont(QFont(QStringLiteral("Source Sans Pro"), 12));
    layout->addWidget(about);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("allowedControllers"));
    m_list->setFont(QFont(QStringLiteral("Source Sans Pro"), 12));
    layout->addWidget(m_list, 1);
    auto *row = new QHBoxLayout;
    m_entry = new CustomLineEdit(this);
    m_entry->setObjectName(QStringLiteral("controllerEntry"));
    m_entry->setPlaceholderText(tr("Address or subnet, e.g. 192.168.1.20 or 192.168.1.0/24"));
    m_entry->setFixedHeight(30);
    row->addWidget(m_entry, 1);
    m_add = SettingsButton::make(this, QStringLiteral("addController"), tr("Add"), 100, 30);
    m_remove = SettingsButton::make(this, QStringLiteral("removeController"), tr("Remove"), 100, 30);
    row->addWidget(m_add);
    row->addWidget(m_remove);
    layout->addLayout(row);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("controllerError"));
    m_error->setTextFormat(Qt::PlainText);
    layout->addWidget(m_error);
    connect(m_add, &CustomWidget::clicked, this, &RemoteControlPage::addEntry);
    connect(m_remove, &CustomWidget::clicked, this, &RemoteControlPage::removeEntry);
    connect(m_entry, &QLineEdit::returnPressed, this, &RemoteControlPage::addEntry);
}

QString RemoteControlPage::normalisedEntry(const QString &text)
{
    const QString entry = text.trimmed();
    if (entry.contains(QLatin1Char('/'))) {
        const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(entry);
        return subnet.first.isNull()
                   ? QString()
                   : subnet.first.toString() + QLatin1Char('/') + QString::number(subnet.second);
    }
    const QHostAddress address(entry);
    return address.isNull() ? QString() : address.toString();
}

QStringList RemoteControlPage::entries() const
{
    QStringList all;
    for (int i = 0; i < m_list->count(); ++i)
        all << m_list->item(i)->text();
    return all;
}

// Discards edits not yet applied. The stored entries go in as they are, without normalisedEntry.
void RemoteControlPage::loadSettings()
{
    m_list->clear();
    m_error->clear();
    m_entry->clear();
    m_list->addItems(Settings::instance()->zavoViewerAllowedHosts());
}

void RemoteControlPage::applySettings()
{
    Settings::instance()->setZavoViewerAllowedHosts(entries());
}

// Runs for the button and for Return in the field. A refused text stays in the field for
// correction; an accepted one is cleared from it, even if already listed.
void RemoteControlPage::addEntry()
{
    m_error->clear();
    const QString entry = normalisedEntry(m_entry->text());
    if (entry.isEmpty()) {
        m_error->setText(tr("This is neither an address nor a subnet."));
        return;
    }
    if (!entries().contains(entry))
        m_list->addItem(entry);
    m_entry->clear();
}

void RemoteControlPage::removeEntry()
{
    m_error->clear();
    // takeItem hands the item over to the caller, so it has to be deleted here. With no current
    // row it returns null, and deleting null does nothing.
    delete m_list->takeItem(m_list->currentRow());
}
