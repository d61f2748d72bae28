#pragma once

#include "document/bproperties.h"
#include "document/documentpages.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoGroup>

#include <functional>

class BDocument;
class BPage;
class BoardController;
class IOPages;
class QWidget;
class PasswordDialog;

// Owns the two documents of a board window (desktop mode and board), opens and saves them through
// one format object per file format, asks for the password of encrypted files, holds the undo
// group and the modified flag, and applies page updates received from the classroom.
class BDocumentManager : public QObject, public DocumentPages
{
    Q_OBJECT
public:
    enum SupportedFormats {
        NotSupported = 0,
        SorvelFormat = 1,
        IwbFormat = 2,
        SmartFormat = 3,
        PrometheanFormat = 4
    };
    Q_ENUM(SupportedFormats)

    // Asks for a password with the text shown; a null string means cancelled.
    using PasswordPrompt = std::function<QString(const QString &text)>;

    explicit BDocumentManager(BoardController *controller, QObject *parent = nullptr);
    ~BDocumentManager() override;

    static SupportedFormats formatForFileName(const QString &fileName);
    // The format object of a format, null when the format is not built.
    IOPages *format(SupportedFormats format) const { return m_formats.value(format); }

    void load(const QString &fileName, SupportedFormats format, bool clearDocument);
    // Writes the board document, whichever document is current. True when the file was written;
    // a failure is reported through loadError, never as fileSaved, and the previous file stays as
    // it was.
    bool save(const QString &fileName, SupportedFormats format, const QString &password,
              bool asStored = false);
    // save() in the format of the name's suffix, without a password.
    bool saveToFile(const QString &fileName) override;

    QObject *pagesObject() override { return this; }
    BDocument *currentDocument() const override { return m_current; }
    void setCurrentDocument(int index);
    int currentDocumentIndex() const;
    QList<BDocument *> documents() const { return {m_board}; }
    BDocument *desktopDocument() const { return m_desktop; }
    BDocument *boardDocument() const override { return m_board; }
    QUndoGroup *undoGroup() { return &m_undoGroup; }

    BPage *pageById(const QString &id) const override;
    int pageIndexById(const QString &id) const override;
    void removeAllPages() override;
    void removePagesNotIn(const QStringList &pageIds) override;
    void removeObjectsNotIn(const QStringList &objectIds);
    // Connects both documents' sendAction to the receiver's sendAction(QString) slot, queued by
    // default: a peer lives in its network thread.
    void connectDocumentActions(QObject *peer, Qt::ConnectionType type = Qt::QueuedConnection);

    bool isModified() const override;
    void setModified(bool modified) override;
    bool remembersFileName() const { return m_remembersFileName; }
    // Where the last load stopped short of the end of a damaged file; empty when all was read.
    QString partialReadError() const { return m_partialReadError; }
    // The window the manager belongs to (the parent of its dialogs), null when it has none.
    QWidget *mainWindow() const;
    QString fileName() const override { return m_fileName; }
    // The password of the board document as it was opened or last saved natively, empty when it is
    // not protected. Autosave, backups and the board cache pass it on, so that a protected document
    // is never written anywhere in the clear.
    QString documentPassword() const { return m_documentPassword; }

    bool applyPageUpdate(const BProperties &page, bool noUndo) override;

    // Replaces the password dialog (tests and embedders); an empty prompt restores the dialog.
    void setPasswordPrompt(const PasswordPrompt &prompt) { m_prompt = prompt; }

signals:
    void fileLoaded(bool clearDocument);
    void fileSaved();
    void loadError(QString error, QString title = tr("Error"));
    // The pages the load under way has built, of total (0 when the file does not tell).
    void loadProgress(int pages, int total);
    // The load was cancelled: the document is as the load found it.
    void fileLoadCancelled();
    void getPassword();
    void documentModifiedChanged(bool modified);

public slots:
    void checkResourcesLoaded(bool clearDocument);
    void allResourcesLoaded();
    void fileLoadError(QString error);
    void passwordForLoading();
    // Ends the load under way at its next step; from a receiver of loadProgress.
    void cancelLoad();

private slots:
    void formatLoaded(bool clearDocument);
    void tellNotice(const QString &text);

private:
    void connectFormat(IOPages *format);
    QString promptPassword();

    QUndoGroup m_undoGroup;
    BDocument *m_desktop = nullptr;
    BDocument *m_board = nullptr;
    BDocument *m_current = nullptr;
    QHash<int, IOPages *> m_formats;
    PasswordDialog *m_passwordDialog = nullptr;
    PasswordPrompt m_prompt;
    QString m_fileName;
    QString m_password;
    QString m_attemptPassword; // of the load under way
    QString m_documentPassword;
    QString m_partialReadError;
    bool m_remembersFileName = true;
    bool m_modified = false;
    bool m_pendingClear = false;
    bool m_passwordRequested = false;
    QString m_lastNotice;
    bool m_passwordRefused = false; // the password asked for was tried and did not open the file
    bool m_saving = false;
    bool m_loading = false;
    IOPages *m_loadingFormat = nullptr;
    BoardController *m_controller = nullptr;
};
