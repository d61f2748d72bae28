/*
 * Extends Qt's own save dialog with a password field and a notes check box, and keeps the default
 * suffix in step with the chosen filter. The extra controls are added on the first show and reused
 * on later ones, where the password is cleared and the notes choice is reset. A change of file
 * type runs through fileTypeChanged, which decides whether they apply. The results are read
 * through password() and applyNotesChoice(), which go by stored state, not by what is on screen.
 */
#include "panels/savefiledialog.h"

#include "files/notesstore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

SaveFileDialog::SaveFileDialog(QWidget *parent) : QFileDialog(parent, tr("Save File"), QString(), QString())
{
    // The grid layout and the file type box that the added controls rely on exist only in Qt's
    // widget dialog, not in a native one.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    connect(this, &QFileDialog::filterSelected, this, &SaveFileDialog::setSuffixFromFilter);
}

// "Interactive White Board (*.sorvel)" gives "sorvel": the text from the first dot, less the
// closing parenthesis (the dialog drops the leading dot).
void SaveFileDialog::setSuffixFromFilter(const QString &filter)
{
    QString text = filter;
    text.chop(1);
    const int dot = text.indexOf(QLatin1Char('.'));
    setDefaultSuffix(dot < 0 ? text : text.mid(dot));
}

// For a name typed without a suffix: the first pattern's suffix, the text after "*." up to a
// space or the closing parenthesis; empty for a filter without one.
QString SaveFileDialog::suffixOfFilter(const QString &filter)
{
    const int dot = filter.indexOf(QStringLiteral("*."));
    if (dot < 0)
        return QString();
    // Skips both characters of "*.", so "Images (*.png *.jpg)" gives "png *.jpg)" here and "png"
    // after the cut at the space.
    QString suffix = filter.mid(dot + 2);
    const int end = suffix.indexOf(QRegularExpression(QStringLiteral("[ )]")));
    return end < 0 ? suffix : suffix.left(end);
}

// Empty while the field does not apply, even if text typed earlier is still in it. The flag is
// used because isVisible() turns false once the dialog closes.
QString SaveFileDialog::password() const
{
    return m_passwordEdit && m_passwordShown ? m_passwordEdit->text() : QString();
}

void SaveFileDialog::applyNotesChoice()
{
    // A hidden check box can stay checked, so the property must also say that the choice applies.
    // Otherwise false goes to the store and replaces an earlier choice.
    const bool save = m_notesCheckBox && m_notesCheckBox->property("usingNotesSave").toBool() &&
                      m_notesCheckBox->isChecked();
    if (NotesStore *notes = NotesStore::instance())
        notes->setSaveNotes(save);
}

void SaveFileDialog::addSidebarPlaces()
{
    QList<QUrl> urls = sidebarUrls();
    for (QStandardPaths::StandardLocation location :
         {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
          QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation, QStandardPaths::MoviesLocation,
          QStandardPaths::PicturesLocation}) {
        const QUrl url = QUrl::fromLocalFile(QStandardPaths::writableLocation(location));
        if (!urls.contains(url))
            urls.append(url);
    }
    // Runs backwards so that removing an entry does not shift those still to be checked. Entries
    // that are not local files stay.
    for (int i = urls.size() - 1; i >= 0; --i) {
        const QUrl &url = urls.at(i);
        if (url.isLocalFile() && (url.toLocalFile().isEmpty() || !QDir(url.toLocalFile()).exists()))
            urls.removeAt(i);
    }
    setSidebarUrls(urls);
}

QComboBox *SaveFileDialog::typeList()
{
    for (QComboBox *box : findChildren<QComboBox *>()) {
        if (box->objectName().contains(QLatin1String("filetype"), Qt::CaseInsensitive)) {
            // This lookup runs more than once per dialog; the unique connection keeps one type
            // change from calling the slot several times.
            connect(box, &QComboBox::currentTextChanged, this, &SaveFileDialog::fileTypeChanged,
                    Qt::UniqueConnection);
            return box;
        }
    }
    return nullptr;
}

void SaveFileDialog::addPasswordEdit()
{
    if (m_passwordEdit && m_passwordLabel) {
        m_passwordEdit->clear();
        return;
    }
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid)
        return;
    QComboBox *types = typeList();
    if (!types)
        return;
    m_passwordLabel = new QLabel(tr("Password:"), this);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordLabel->hide();
    m_passwordEdit->hide();
    // Taken once, before the label is added: the label makes the grid grow, and a second
    // rowCount() would put the field one row lower.
    const int row = grid->rowCount();
    grid->addWidget(m_passwordLabel, row, 0);
    grid->addWidget(m_passwordEdit, row, 1);
    // No change signal has come for the type already selected, so the first visibility is set by
    // hand.
    fileTypeChanged(types->currentText());
}

void SaveFileDialog::addNotesCheckBox()
{
    NotesStore *notes = NotesStore::instance();
    const bool hasNotes = notes && notes->hasNotes();
    if (!hasNotes) {
        if (m_notesCheckBox) {
            m_notesCheckBox->hide();
            m_notesCheckBox->setProperty("usingNotesSave", false);
        }
        return;
    }
    if (m_notesCheckBox) {
        m_notesCheckBox->show();
        m_notesCheckBox->setChecked(true);
        m_notesCheckBox->setProperty("usingNotesSave", true);
        return;
    }
    typeList();
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid)
        return;
    m_notesCheckBox = new QCheckBox(tr("Save notes"), this);
    m_notesCheckBox->setToolTip(tr("Include document notes in file."));
    m_notesCheckBox->setChecked(true);
    m_notesCheckBox->setProperty("usingNotesSave", true);
    grid->addWidget(m_notesCheckBox, grid->rowCount(), 0, 1, 2);
    // Made while the dialog is being shown: a child that comes after the show needs its own.
    m_notesCheckBox->show();
}

void SaveFileDialog::fileTypeChanged(const QString &type)
{
    const bool native = type.contains(QLatin1String("sorvel"), Qt::CaseInsensitive);
    if (m_notesCheckBox) {
        m_notesCheckBox->setVisible(native);
        m_notesCheckBox->setProperty("usingNotesSave", native);
    }
    if (m_passwordEdit && m_passwordLabel) {
        // Both conditions must hold: a "sorvel" type and a dialog that allows passwords.
        m_passwordShown = native && m_passwordAllowed;
        m_passwordLabel->setVisible(m_passwordShown);
        m_passwordEdit->setVisible(m_passwordShown);
    }
}

void SaveFileDialog::showEvent(QShowEvent *event)
{
    QFileDialog::showEvent(event);
    addPasswordEdit();
    addNotesCheckBox();
}
