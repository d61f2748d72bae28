#pragma once

#include "board/boardpanels.h"
#include "widgets/customwidget.h"

#include <QPointer>
#include <QStringList>

class DocumentPages;
class CustomCheckBox;
class CustomComboBox;
class CustomDialogHeader;
class CustomLineEdit;
class QLabel;
class QStackedWidget;

// The panel in which the teacher gives the selected objects a hyperlink (a file, a web address, a
// message, a page, a sound or an anchor), changes it or removes it. The link is written into every
// edited object and reported with updatedHyperlinks(), which the board records as one undo step.
class EditHyperLink : public CustomWidget, public BoardPanels::HyperlinkPanel
{
    Q_OBJECT
public:
    // The kinds in their order in the row of kind buttons.
    enum Kind { File = 0, WebAddress = 1, Message = 2, Page = 3, Audio = 4, Anchor = 5 };

    explicit EditHyperLink(QWidget *parent = nullptr);

    // BoardPanels::HyperlinkPanel
    QWidget *widget() override { return this; }
    void setDocumentManager(DocumentPages *manager) override;
    void editObjects(const BObjectList &objects) override;
    void reparent(QWidget *parent) override;

    Kind currentKind() const;
    QStringList editedObjectIds() const { return m_editedIds; }
    // The string the form describes now for the chosen kind; empty when it cannot be built.
    QString linkText() const;

signals:
    void updatedHyperlinks(BObjectList items);

public slots:
    void updateScale();

private slots:
    void checkHyperLink();
    void removeHyperLink();
    void selecFileBrowser();
    void rbToggled();
    void closeWidget();
    void toggleChecked();

private:
    struct KindColumn
    {
        CustomWidget *button = nullptr;
        CustomCheckBox *box = nullptr;
    };

    void setupForm();
    void applyLook();
    void connectForm();
    void fillForm(const BObjectList &objects);
    void fillTargetList();
    void chooseKind(Kind kind);
    void applyString(const QString &link);
    bool pageNumberAccepted() const;
    int pageCount() const;
    Kind kindOf(const QObject *box) const;
    void scaleFixed(double factor);

    CustomDialogHeader *m_header = nullptr;
    CustomWidget *m_bgWidget = nullptr;
    KindColumn m_kinds[6];
    QStackedWidget *m_stackedWidget = nullptr;
    QLabel *m_description = nullptr;
    CustomLineEdit *m_hyperLink = nullptr;
    CustomWidget *m_search = nullptr;
    QLabel *m_locationLabel = nullptr;
    CustomLineEdit *m_locationName = nullptr;
    QLabel *m_targetLabel = nullptr;
    CustomComboBox *m_targetLocations = nullptr;
    CustomCheckBox *m_animated = nullptr;
    CustomWidget *m_link = nullptr;

    QString m_lastFolder;
    QString m_fileFilter;
    // The manager and the object that tells whether it still lives.
    DocumentPages *m_documentManager = nullptr;
    QPointer<QObject> m_documentManagerObject;
    // Ids, never pointers: an object deleted or undone while the editor is open is skipped.
    QStringList m_editedIds;
    CustomCheckBox *m_currentKindBox = nullptr;
    // The scheme the shown web address came with, so applying it unchanged keeps it.
    QString m_webScheme;
    bool m_scaledOnce = false;
};
