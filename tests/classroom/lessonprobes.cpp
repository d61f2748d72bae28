/*
 * Builds undisplayed copies of the program's panels and works out from them where a click on the
 * real window has to land. Each copy takes the size of the real window, Qt lays it out, and a
 * point inside it plus the window's top left corner gives the point on the screen. Positions mean
 * something only after layout, so settle or layOut has to come before a point is read. A button
 * that cannot be found gives QPoint(-1, -1).
 */
#include "lessonprobes.h"

#include "app/messages/messagehubentry.h"
#include "app/messages/messagehubform.h"
#include "classroom/panels/teacherform.h"
#include "document/bdocument.h"
#include "panels/pages/pagesdialog.h"
#include "widgets/custompagewidget.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QTreeWidget>
#include <QtTest>

namespace {
void layOut()
{
    // Pending layout requests are delivered first, so that the events they cause are handled by
    // the call after it.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
}
} // namespace

TeacherPanelProbe::TeacherPanelProbe(const QRect &window, const QStringList &students)
    : m_window(window), m_host(std::make_unique<QWidget>())
{
    // Has to be set before show(): Qt then treats the widget as visible and lays it out, but no
    // window appears.
    m_host->setAttribute(Qt::WA_DontShowOnScreen);
    m_host->resize(window.size());
    m_host->show();
    m_panel = new TeacherForm(m_host.get());
    m_panel->hide();
    // The program's panel holds the file exchange: its rows carry the send-file icon, which
    // makes them taller than their text.
    m_panel->setFileExchangePanel(new QWidget);
    const QPixmap sendFile = m_panel->sendFileIcon();
    for (const QString &name : students) {
        auto *row =
            new QTreeWidgetItem(m_panel->studentTree(), {name, QStringLiteral("Watching"), name, QString()});
        row->setData(TeacherForm::SendFileColumn, Qt::DecorationRole, sendFile);
    }
    m_panel->showWidget(false);
}

TeacherPanelProbe::~TeacherPanelProbe() = default;

bool TeacherPanelProbe::settle()
{
    // The wait keeps the event loop running, so the panel can go on moving until its left edge is
    // at 0.
    return QTest::qWaitFor([this] { return m_panel->isVisible() && m_panel->pos().x() == 0; }, 20000);
}

QPoint TeacherPanelProbe::rowName(int index) const
{
    QTreeWidget *tree = m_panel->studentTree();
    const QRect rect = tree->visualItemRect(tree->topLevelItem(index));
    // The item's rectangle is in viewport coordinates, hence the mapping from there. A row at x 0,
    // y 40 and 20 high gives (12, 49).
    return onScreen(tree->viewport(), QPoint(rect.x() + 12, rect.center().y()));
}

QPoint TeacherPanelProbe::button(const QString &name) const
{
    auto *widget = m_panel->findChild<QWidget *>(name);
    if (!widget)
        return QPoint(-1, -1);
    layOut();
    return onScreen(widget, widget->rect().center());
}

QPoint TeacherPanelProbe::onScreen(QWidget *widget, const QPoint &point) const
{
    // With the window at (1920, 0), a point at (100, 50) in the host becomes (2020, 50).
    return widget->mapTo(m_host.get(), point) + m_window.topLeft();
}

SorterProbe::SorterProbe(const QRect &window, int menuThickness, int pages, int current)
    : m_window(window), m_host(std::make_unique<QWidget>()),
      m_document(std::make_unique<BDocument>(BDocument::Board))
{
    // Counts on the page a new document brings along: for 5 pages addPage runs four times.
    for (int i = 1; i < pages; ++i)
        m_document->addPage(QString(), QStringLiteral("Default"));
    m_document->setCurrentPage(current);
    m_host->setAttribute(Qt::WA_DontShowOnScreen);
    m_host->resize(window.size());
    m_host->show();
    m_sorter = new PagesDialog(m_host.get());
    m_sorter->setDocument(m_document.get());
    // Where the menu's sorter slides in: the right edge, from the top down to the menu.
    m_sorter->setGeometry(window.width() - m_sorter->width(), 0, m_sorter->width(),
                          window.height() - menuThickness);
    m_sorter->show();
    layOut();
}

SorterProbe::~SorterProbe()
{
    // Members go in reverse order, so the document would be destroyed before the host and the
    // sorter inside it. Deleting the sorter first keeps it from outliving the document it shows,
    // and also takes it out of the host's children.
    delete m_sorter;
}

QPoint SorterProbe::tileButton(int page, const QString &name)
{
    // Marking mode is switched on when needed and stays on for later calls; the check avoids
    // invoking "remove" a second time.
    if (name == QLatin1String("removeSelectButton") && !m_sorter->isRemoveMode())
        QMetaObject::invokeMethod(m_sorter, "remove");
    layOut();
    CustomPageWidget *tile = m_sorter->showTile(page);
    auto *button = tile ? tile->findChild<QWidget *>(name) : nullptr;
    if (!button)
        return QPoint(-1, -1);
    return onScreen(button, button->rect().center());
}

QPoint SorterProbe::removeButton()
{
    auto *button = m_sorter->findChild<QWidget *>(QStringLiteral("buttonRemove"));
    layOut();
    return button ? onScreen(button, button->rect().center()) : QPoint(-1, -1);
}

QPoint SorterProbe::acceptRemoveButton()
{
    if (!m_sorter->isRemoveMode())
        QMetaObject::invokeMethod(m_sorter, "remove");
    // Comes after the mode change, so that the accept button is measured in the layout of marking
    // mode.
    layOut();
    auto *button = m_sorter->findChild<QWidget *>(QStringLiteral("buttonAcceptRemove"));
    return button ? onScreen(button, button->rect().center()) : QPoint(-1, -1);
}

QPoint SorterProbe::onScreen(QWidget *widget, const QPoint &point) const
{
    return widget->mapTo(m_host.get(), point) + m_window.topLeft();
}

QPoint hubButton(const QRect &hub, const QString &question, QDialogButtonBox::StandardButton which,
                 QDialogButtonBox::StandardButtons buttons)
{
    // The form is one shared instance, so an entry left behind would still be there at the next
    // call. That is why the entries are answered below.
    MessageHubForm *probe = MessageHubForm::instance();
    probe->setAttribute(Qt::WA_DontShowOnScreen);
    probe->resize(hub.size());
    probe->addMessage(question, true, buttons);
    layOut();
    const QList<MessageHubEntry *> entries = probe->entries();
    QPoint point(-1, -1);
    if (!entries.isEmpty()) {
        // The point is taken before any entry is clicked away, since the button may not survive
        // that. A button not among those asked for leaves (-1, -1).
        auto *box = entries.first()->findChild<QDialogButtonBox *>();
        QAbstractButton *button = box ? box->button(which) : nullptr;
        if (button)
            point = button->mapTo(probe, button->rect().center()) + hub.topLeft();
        // The probe's own entry goes, as the program's will once answered.
        for (MessageHubEntry *entry : entries) {
            // value(0) gives null for a box without buttons, and such an entry is passed over.
            if (auto *own = entry->findChild<QDialogButtonBox *>())
                if (QAbstractButton *any = own->buttons().value(0))
                    any->click();
        }
        // Objects the clicks handed to deleteLater are destroyed now instead of at a later turn of
        // the event loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return point;
}
