// What the hyperlink editor reads from a link string and writes back: the kinds, the form fields,
// the anchor targets and applying the link to the edited objects.
#include "panels/editing/edithyperlink.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/documentpages.h"
#include "panels/editing/objectlookup.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customlineedit.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QUrl>

namespace {

// Put before an address typed without a scheme. rbToggled() goes back to it whenever a kind is
// chosen.
const QString defaultWebScheme = QStringLiteral("http://");

// Prefixes in the order a link is tested against them, and the kind each one opens with.
struct Prefix
{
    const char *text;
    EditHyperLink::Kind kind;
};
const Prefix prefixes[] = {{"txt://", EditHyperLink::Message},      {"pidx://", EditHyperLink::Page},
                           {"file:///", EditHyperLink::File},       {"http://", EditHyperLink::WebAddress},
                           {"https://", EditHyperLink::WebAddress}, {"ihttp://", EditHyperLink::WebAddress},
                           {"ihttps://", EditHyperLink::WebAddress}};

// A host with a port, such as host:8080, holds a colon but no "://", so it counts as having no
// scheme and gets one put in front.
bool hasScheme(const QString &text)
{
    return text.contains(QLatin1String("://"));
}

} // namespace

void EditHyperLink::setDocumentManager(DocumentPages *manager)
{
    m_documentManager = manager;
    // The QPointer turns null when the pages object is destroyed, while m_documentManager keeps
    // its old value. Test m_documentManagerObject before each use of the manager, as
    // fillTargetList() and pageCount() do.
    m_documentManagerObject = manager ? manager->pagesObject() : nullptr;
}

EditHyperLink::Kind EditHyperLink::kindOf(const QObject *box) const
{
    for (int kind = 0; kind < 6; ++kind) {
        if (m_kinds[kind].box == box || m_kinds[kind].button == box)
            return Kind(kind);
    }
    // Also the answer for null, so currentKind() is File as long as no box has been chosen.
    return File;
}

EditHyperLink::Kind EditHyperLink::currentKind() const
{
    return kindOf(m_currentKindBox);
}

// ---- opening for objects

void EditHyperLink::editObjects(const BObjectList &objects)
{
    QStringList ids;
    for (const BObject *object : objects)
        ids.append(object->objectId());
    if (ids != m_editedIds)
        m_editedIds = ids;
    // The ids must be stored before this call, because fillTargetList() uses the first of them to
    // leave the edited object out of its own targets.
    fillForm(objects);
    show();
    raise();
}

// Shows the link of the first object alone, though applyString() later writes the result to all
// edited ones.
void EditHyperLink::fillForm(const BObjectList &objects)
{
    if (objects.size() > 1)
        qDebug() << "Editing multiple hyperlinks not supported";
    if (objects.isEmpty()) {
        qDebug() << "No hyperlink selected";
        return;
    }
    // Kept whole, because the prefix is cut from the working copy and the file branch at the end
    // needs the full URL.
    const QString stored = objects.first()->hyperlink();
    QString link = stored;
    // An object without a link leaves the kind as it was chosen last.
    if (link.isEmpty()) {
        qDebug() << "Item hyperlink empty";
        m_locationName->clear();
        fillTargetList();
        return;
    }
    QString scheme;
    for (const Prefix &prefix : prefixes) {
        const QLatin1String text(prefix.text);
        if (!link.startsWith(text))
            continue;
        link.remove(0, text.size());
        // Must come before the field is filled: choosing a kind clears the field and sets
        // m_webScheme back to the default. The scheme found is held in a local variable until the
        // end for the same reason.
        chooseKind(prefix.kind);
        if (prefix.kind == WebAddress)
            scheme = text;
    }
    if (link.startsWith(QLatin1String("pos://"))) {
        link.remove(0, int(qstrlen("pos://")));
        fillTargetList();
        const QStringList parts = link.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parts.isEmpty()) {
            qDebug() << "EditHyperLink: error, location link malformed.";
            m_locationName->clear();
        } else if (parts.size() == 3) {
            m_locationName->setText(parts.at(0));
            // If no row carries the stored id, for example because the target was deleted, the
            // selection stays as fillTargetList() left it.
            for (int row = 0; row < m_targetLocations->count(); ++row) {
                if (m_targetLocations->itemData(row).toString() == parts.at(1)) {
                    m_targetLocations->setCurrentIndex(row);
                    break;
                }
            }
            m_animated->setChecked(parts.at(2) != QLatin1String("0"));
        } else {
            qDebug() << "EditHyperLink: error, hyperlink malformed.";
        }
        // May come last, because choosing Anchor clears the link field but not the location fields
        // filled above.
        chooseKind(Anchor);
        return;
    }
    if (currentKind() == Page) {
        // Stored 0-based, shown as the page number.
        m_hyperLink->setText(QString::number(link.toInt() + 1));
        return;
    }
    // The local path, with the root its URL form carries; applying it again gives the same URL.
    if (currentKind() == File && stored.startsWith(QLatin1String("file:///")))
        link = QUrl(stored).toLocalFile();
    m_hyperLink->setText(link);
    if (!scheme.isEmpty())
        m_webScheme = scheme;
}

void EditHyperLink::fillTargetList()
{
    m_targetLocations->clear();
    // "0" stands in the link where another target has its object id.
    m_targetLocations->addItem(tr("End point"), QStringLiteral("0"));
    BDocument *document = m_documentManagerObject ? m_documentManager->currentDocument() : nullptr;
    if (!document)
        return;
    const QString edited = m_editedIds.value(0);
    for (BPage *page : document->pages()) {
        for (BObject *object : page->objects()) {
            if (object->objectId() == edited || !object->hasHyperlink())
                continue;
            const QString link = object->hyperlink();
            // Just objects that are anchors themselves can be targets, each listed by its location
            // name with its id as data.
            if (!link.startsWith(QLatin1String("pos://")))
                continue;
            const QString label = link.mid(int(qstrlen("pos://"))).split(QLatin1Char(',')).value(0);
            m_targetLocations->addItem(label, object->objectId());
        }
    }
}

// ---- choosing a kind

void EditHyperLink::toggleChecked()
{
    chooseKind(kindOf(sender()));
}

// The kind's box announces itself, so rbToggled() sees it as its sender.
void EditHyperLink::chooseKind(Kind kind)
{
    // With the direct connection rbToggled() has finished when this returns, so callers can fill
    // the fields right after it.
    emit m_kinds[kind].box->toggled(true);
}

void EditHyperLink::rbToggled()
{
    auto *box = qobject_cast<CustomCheckBox *>(sender());
    if (!box)
        return;
    // The boxes exclude each other through this line alone; no button group does it.
    if (m_currentKindBox && m_currentKindBox != box)
        m_currentKindBox->setChecked(false);
    m_currentKindBox = box;
    box->setChecked(true);
    m_hyperLink->clear();
    // Without this the digit mask of the Page kind would stay and refuse letters in the other
    // kinds.
    m_hyperLink->setInputMask(QString());
    m_webScheme = defaultWebScheme;
    m_stackedWidget->setCurrentIndex(0);
    switch (kindOf(box)) {
    case File:
        m_description->setText(tr("Select File:"));
        m_search->show();
        m_fileFilter = tr("All formats (*.*)");
        break;
    case WebAddress:
        m_description->setText(tr("Enter website URL:"));
        m_search->hide();
        break;
    case Message:
        m_description->setText(tr("Enter text information:"));
        m_search->hide();
        break;
    case Page:
        m_description->setText(tr("Enter page index:"));
        // Up to four figures, each 0 to 9, so that pages 10, 20 and 100 can be typed.
        m_hyperLink->setInputMask(QStringLiteral("0000"));
        m_search->hide();
        break;
    case Audio:
        m_description->setText(tr("Select audio file:"));
        m_search->show();
        m_fileFilter = Settings::instance()->mediaFileFilter(false);
        break;
    case Anchor:
        m_stackedWidget->setCurrentIndex(1);
        m_locationName->setFocus(Qt::OtherFocusReason);
        // Returns early because the link field, which gets the focus below, is on the hidden page.
        return;
    }
    m_hyperLink->setFocus(Qt::OtherFocusReason);
}

void EditHyperLink::selecFileBrowser()
{
    if (m_lastFolder.isEmpty())
        m_lastFolder = QCoreApplication::applicationDirPath();
    const QString path = QFileDialog::getOpenFileName(this, tr("Open File"), m_lastFolder, m_fileFilter);
    // Cancelling gives an empty path; the field and the remembered folder stay as they are.
    if (path.isEmpty())
        return;
    m_lastFolder = QFileInfo(path).absolutePath();
    m_hyperLink->setText(path);
}

// ---- applying

int EditHyperLink::pageCount() const
{
    BDocument *document = m_documentManagerObject ? m_documentManager->currentDocument() : nullptr;
    // Without a document the count is 0, so pageNumberAccepted() refuses every number.
    return document ? document->pageCount() : 0;
}

bool EditHyperLink::pageNumberAccepted() const
{
    bool ok = false;
    const int number = m_hyperLink->text().trimmed().toInt(&ok);
    // With 12 pages, 1 to 12 pass, while 0, 13 and an empty field are refused.
    return ok && number >= 1 && number <= pageCount();
}

QString EditHyperLink::linkText() const
{
    const QString field = m_hyperLink->text().trimmed();
    switch (currentKind()) {
    case File:
    case Audio:
        return QUrl::fromUserInput(field).toString();
    case WebAddress:
        // A scheme typed with the address, or the one it was shown without, stays as it is.
        return QUrl::fromUserInput(hasScheme(field) ? field : m_webScheme + field).toString();
    case Message:
        // Takes the untrimmed text, so spaces around a message are kept.
        return QStringLiteral("txt://") + m_hyperLink->text();
    case Page:
        if (!pageNumberAccepted())
            return QString();
        return QStringLiteral("pidx://") + QString::number(field.toInt() - 1);
    case Anchor:
        return QStringLiteral("pos://") + m_locationName->text() + QLatin1Char(',') +
               m_targetLocations->currentData().toString() + QLatin1Char(',') +
               (m_animated->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return QString();
}

void EditHyperLink::checkHyperLink()
{
    const Kind kind = currentKind();
    // An empty field means that the link is taken away. Anchor is excepted because its text is in
    // m_locationName, which is tested next.
    if (m_hyperLink->text().isEmpty() && kind != Anchor) {
        applyString(QString());
        m_hyperLink->clear();
        close();
        return;
    }
    if (kind == Anchor && m_locationName->text().isEmpty()) {
        removeHyperLink();
        return;
    }
    // A refused number changes no object and leaves the form open, with the allowed range shown in
    // the label.
    if (kind == Page && !pageNumberAccepted()) {
        const int count = pageCount();
        m_description->setText(count > 0 ? tr("Enter a page number from 1 to %1:").arg(count)
                                         : tr("The document has no pages to link to."));
        return;
    }
    applyString(linkText());
    m_hyperLink->clear();
    close();
}

void EditHyperLink::applyString(const QString &link)
{
    BObjectList objects;
    for (const QString &id : qAsConst(m_editedIds)) {
        BObject *object = ObjectLookup::findObject(id);
        if (!object) {
            qDebug() << "EditHyperLink: object" << id << "is gone, its link is not set";
            continue;
        }
        object->setHyperlink(link);
        objects.append(object);
    }
    // Sent after the links are set, with just the objects that were found, and while
    // editedObjectIds() still returns the ids.
    emit updatedHyperlinks(objects);
    // Applying again without a new editObjects() therefore changes nothing.
    m_editedIds.clear();
}

void EditHyperLink::removeHyperLink()
{
    applyString(QString());
    m_hyperLink->clear();
    close();
}

// Closes without applying: the objects keep their links, and the next editObjects() replaces the
// ids.
void EditHyperLink::closeWidget()
{
    m_hyperLink->clear();
    close();
}
