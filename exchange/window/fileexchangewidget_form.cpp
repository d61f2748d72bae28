// FileExchangeWidget: the form, its pages, and the connections of its controls.
#include "exchange/window/fileexchangewidget.h"

#include "app/settings/settings.h"
#include "exchange/window/progresstreedelegate.h"
#include "exchange/window/queuerow.h"
#include "exchange/window/windowheader.h"
#include "widgets/customcheckbox.h"
#include "widgets/customwidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSizeGrip>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The trailing slash matters: styleActionButton puts a bare file name straight after this prefix.
const QString ActionIcons = QStringLiteral(":/fileexchange/icons/fileexchange/");

// Makes a named label owned by its parent. Callers set word wrap themselves on the captions that
// may be wider than the panel.
QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *widget = new QLabel(text, parent);
    widget->setObjectName(name);
    return widget;
}

// Makes a page without a parent. The stacked widget in buildForm becomes its owner when the page
// is added, so a page that is built but not added there would leak.
CustomWidget *page(const QString &name)
{
    auto *widget = new CustomWidget;
    widget->setObjectName(name);
    widget->setThemeObject(QStringLiteral("TeacherPanel"));
    return widget;
}
} // namespace

// Builds the header, the stack of pages, the row of page buttons and the size grip, from top to
// bottom. It has to run before connectSignals and before the history is read, because both use
// controls that are created here and in the page builders.
void FileExchangeWidget::buildForm()
{
    setObjectName(QStringLiteral("FileExchangeWidget"));
    resize(657, 489);
    // As a child of another widget, the form paints the palette's Window colour only with this
    // switched on.
    setAutoFillBackground(true);
    // A copy of the current palette is changed and set back, so the other colour roles stay as
    // they were.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(38, 41, 47));
    setPalette(palette);

    auto *main = new QVBoxLayout(this);
    main->setSpacing(0);
    main->setContentsMargins(4, 2, 4, 2);
    m_header = new WindowHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    main->addWidget(m_header);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(4, 4, 4, 4);
    m_stackedWidget = new QStackedWidget(m_content);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // The order of these calls fixes the page indexes. QueuePage and SendPage, which the queue
    // code passes to setCurrentIndex, are positions in this stack, so a page that is inserted or
    // moved here needs the same change in those constants. The page added first is also the one
    // shown at the start.
    m_stackedWidget->addWidget(buildQueuePage());
    m_stackedWidget->addWidget(buildSendPage());
    m_stackedWidget->addWidget(buildHistoryPage());
    m_stackedWidget->addWidget(buildSettingsPage());
    m_stackedWidget->addWidget(buildDropBoxLogInPage());
    m_stackedWidget->addWidget(buildFileManagerPage());
    // The stretch of 1 gives the pages the spare height, while the button row below keeps its own.
    content->addWidget(m_stackedWidget, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("pageButtons"));
    m_dropBoxLogInButton = makeButton(QStringLiteral("pB_DropBoxLogin"), tr("Drop Box"), m_content);
    m_dropBoxFilesButton = makeButton(QStringLiteral("pB_DropBoxFiles"), tr("Remote Files"), m_content);
    m_queueButton = makeButton(QStringLiteral("pB_Queue"), tr("Queue"), m_content);
    m_sendFileButton = makeButton(QStringLiteral("pB_SendFileToPeer"), tr("Send File"), m_content);
    m_historyButton = makeButton(QStringLiteral("pB_History"), tr("History"), m_content);
    // The list serves the common set-up in the loop below. The members stay separate because
    // connectSignals names them one by one.
    m_pageButtons = {m_dropBoxLogInButton, m_dropBoxFilesButton, m_queueButton, m_sendFileButton,
                     m_historyButton};
    // qAsConst keeps the range loop from detaching the list, which would copy it if its data were
    // shared.
    for (CustomWidget *button : qAsConst(m_pageButtons)) {
        button->setMinMaxHeight(36);
        // The form's eventFilter sees the events of these buttons before the buttons do.
        button->installEventFilter(this);
        // Equal stretch makes the page buttons share the width evenly, whatever the length of
        // their translated captions.
        buttons->addWidget(button, 1);
    }
    content->addLayout(buttons);
    main->addWidget(m_content, 1);

    // The grip resizes the top-level window that contains the form, and right alignment puts it in
    // the corner where it is expected.
    m_sizeGrip = new QSizeGrip(this);
    m_sizeGrip->setObjectName(QStringLiteral("sizeGrip"));
    main->addWidget(m_sizeGrip, 0, Qt::AlignRight);
}

// Makes a text button in the common panel style; the parent owns it. The object name is more than
// a label for style or debugging: connectSignals looks up the slot of a queue button by it. Size
// is left to the caller, as page buttons are 36 high, row buttons 28, and the large action buttons
// are restyled by styleActionButton.
CustomWidget *FileExchangeWidget::makeButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new CustomWidget(parent);
    button->setObjectName(name);
    button->setThemeObject(QStringLiteral("TeacherPanelButton"));
    button->setText(text);
    button->setTextColor(QColor(254, 254, 254));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Makes an empty queue tree without a parent; the layout it is put into gives it one. The headers
// must follow the order of the QueueRow column constants, since rows are filled by those constants
// and not by title. The send queue passes five titles and the receive queue a sixth, for the
// confirmation.
QTreeWidget *FileExchangeWidget::makeQueue(const QString &name, const QStringList &headers)
{
    auto *tree = new QTreeWidget;
    tree->setObjectName(name);
    // The columns have to exist before resizeSection below, which acts on the progress column.
    tree->setColumnCount(headers.size());
    tree->setHeaderLabels(headers);
    // Several rows can be selected with Ctrl or Shift, and the queue buttons then work through the
    // whole selection.
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setExpandsOnDoubleClick(false);
    // Queue rows are top-level items without children, so the branch indicator would just take up
    // width.
    tree->setRootIsDecorated(false);
    // A view does not take ownership of a delegate set for a column. The tree is therefore given
    // as the delegate's parent, and the two are destroyed together.
    tree->setItemDelegateForColumn(QueueRow::ProgressColumn, new ProgressTreeDelegate(tree));
    // The progress bar needs room whatever its title's width.
    tree->header()->setMinimumSectionSize(40);
    tree->header()->resizeSection(QueueRow::ProgressColumn, 110);
    return tree;
}

// Builds the two queues as the halves of a splitter: sending above, receiving below.
// toggleQueueLayout later turns the same splitter sideways, so nothing here may depend on the
// halves being stacked.
QWidget *FileExchangeWidget::buildQueuePage()
{
    CustomWidget *queuePage = page(QStringLiteral("page_Queue"));
    auto *layout = new QVBoxLayout(queuePage);
    m_queueSplitter = new QSplitter(Qt::Vertical, queuePage);
    m_queueSplitter->setObjectName(QStringLiteral("queueSplitter"));
    m_queueSplitter->setStyleSheet(
        QStringLiteral("QSplitter::handle:pressed { background-color: rgb(121, 121, 121); }"));
    // Builds one half: title, a row of buttons, then the tree, which takes the remaining height.
    // The box has no parent until the splitter adopts it, and makeButton is reached through the
    // captured this.
    const auto part = [this](const QString &title, const QString &titleText,
                             const QList<QPair<QString, QString>> &actions, QTreeWidget *tree) {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(label(title, titleText, box));
        // The buttons have a row of their own: beside the title they do not fit the class panel.
        auto *row = new QHBoxLayout;
        for (const QPair<QString, QString> &action : actions) {
            CustomWidget *button = makeButton(action.first, action.second, box);
            button->setMinMaxHeight(28);
            // Buttons of both halves go into one list, so that connectSignals can connect them in
            // a single loop. A button added to either half below is picked up there without
            // another member.
            m_queueActions.append(button);
            row->addWidget(button);
        }
        // The stretch keeps the buttons at their own width on the left instead of spreading them
        // over the row.
        row->addStretch();
        column->addLayout(row);
        column->addWidget(tree, 1);
        return box;
    };
    // Each tree is made before its half, because part() receives the finished tree and lays it
    // out.
    m_sendQueue = makeQueue(QStringLiteral("tW_SendQueue"),
                            {tr("Type"), tr("File Name"), tr("Recipient"), tr("Progress"), tr("Status")});
    m_sendQueue->setAlternatingRowColors(true);
    m_receiveQueue =
        makeQueue(QStringLiteral("tW_ReceiveQueue"),
                  {tr("Type"), tr("File Name"), tr("Sender"), tr("Progress"), tr("Status"), tr("Confirm")});
    // In each pair the first string is the object name and the second the caption. The object name
    // must also be a key of the table in connectSignals; the caption can be changed or translated
    // freely.
    m_queueSplitter->addWidget(part(QStringLiteral("l_FileQueue_send"), tr("Send File Queue"),
                                    {{QStringLiteral("l_send_abort"), tr("Abort")},
                                     {QStringLiteral("l_send_pauseToggle"), tr("Pause toggle")},
                                     {QStringLiteral("l_send_moveUp"), tr("Move up")},
                                     {QStringLiteral("l_send_moveDown"), tr("Move down")}},
                                    m_sendQueue));
    // The layout button sits in this half but turns the splitter that holds both.
    m_queueSplitter->addWidget(part(QStringLiteral("l_FileQueue_rec"), tr("Receive File Queue"),
                                    {{QStringLiteral("l_receive_abort"), tr("Abort")},
                                     {QStringLiteral("l_receive_accept"), tr("Accept")},
                                     {QStringLiteral("l_receive_reject"), tr("Reject")},
                                     {QStringLiteral("l_layoutToggle"), tr("Layout toggle")}},
                                    m_receiveQueue));
    layout->addWidget(m_queueSplitter);
    return queuePage;
}

// Builds the page where a file, its recipients and optional extras are chosen. The controls are
// members because the queue code reads them when the user sends: addToQueue and enqueueSend take
// the selected peers, and newSendItem takes the due date and the annotation.
QWidget *FileExchangeWidget::buildSendPage()
{
    CustomWidget *sendPage = page(QStringLiteral("page_SendFile"));
    auto *layout = new QVBoxLayout(sendPage);
    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("l_SendTypeText"), tr("Send file to:"), sendPage), 0, 0);
    // Starts with the local exchange as the target.
    m_fileSendType = label(QStringLiteral("l_FileSendType"), peerTypeName(PT_LOCAL), sendPage);
    grid->addWidget(m_fileSendType, 0, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("l_ChooeFile"), tr("Choose File"), sendPage), 1, 0);
    m_filePath = new QLineEdit(sendPage);
    m_filePath->setObjectName(QStringLiteral("lE_FilePath"));
    // The path cannot be typed. What gets queued is m_chosenFiles, not this text, so an edit here
    // would have no effect on the file that is sent.
    m_filePath->setReadOnly(true);
    grid->addWidget(m_filePath, 1, 1);
    m_chooseFile = makeButton(QStringLiteral("l_ChooseFile"), tr("Choose File"), sendPage);
    grid->addWidget(m_chooseFile, 1, 2);
    grid->addWidget(label(QStringLiteral("l_FileSize"), tr("File Size"), sendPage), 2, 0);
    m_fileSizeData = label(QStringLiteral("l_FileSize_Data"), QStringLiteral("0 KB"), sendPage);
    grid->addWidget(m_fileSizeData, 2, 1, 1, 2);
    layout->addLayout(grid);

    // The extras have a container of their own, so that they can be shown, hidden or disabled as
    // one.
    m_additionalData = new QWidget(sendPage);
    m_additionalData->setObjectName(QStringLiteral("wSendAdditionalData"));
    auto *extras = new QGridLayout(m_additionalData);
    extras->setContentsMargins(0, 0, 0, 0);
    // The tick decides whether the date counts. newSendItem stores the date with the row when the
    // box is checked and otherwise leaves the role unset, so the value in the editor alone means
    // nothing.
    m_dueDate = new QCheckBox(tr("Due date"), m_additionalData);
    m_dueDate->setObjectName(QStringLiteral("cB_DueDate"));
    // The editor starts at the moment the form is built, not at the moment a file is chosen.
    m_dueDateTime = new QDateTimeEdit(QDateTime::currentDateTime(), m_additionalData);
    m_dueDateTime->setObjectName(QStringLiteral("dTE_DueDateTime"));
    m_dueDateTime->setCalendarPopup(true);
    // Holding down a step button keeps the same speed, so a date is not overshot.
    m_dueDateTime->setAccelerated(false);
    // Works like the due date: text left in the editor is ignored while this box is unchecked.
    m_annotation = new QCheckBox(tr("Annotation"), m_additionalData);
    m_annotation->setObjectName(QStringLiteral("cB_Annotation"));
    m_annotationText = new QTextEdit(m_additionalData);
    m_annotationText->setObjectName(QStringLiteral("tE_Annotation"));
    m_annotationText->setMaximumHeight(70);
    extras->addWidget(m_dueDate, 0, 0);
    extras->addWidget(m_dueDateTime, 0, 1);
    // Top alignment keeps the check box level with the first line of the taller text editor beside
    // it.
    extras->addWidget(m_annotation, 1, 0, Qt::AlignTop);
    extras->addWidget(m_annotationText, 1, 1);
    layout->addWidget(m_additionalData);

    // Caption and list share one container, so they can be shown or hidden together when the kind
    // of recipient changes.
    m_peerListBox = new QWidget(sendPage);
    m_peerListBox->setObjectName(QStringLiteral("wPeerList"));
    auto *peers = new QVBoxLayout(m_peerListBox);
    peers->setContentsMargins(0, 0, 0, 0);
    QLabel *peersCaption = label(QStringLiteral("l_peerListTxt"),
                                 tr("Recipient list (select user to send file to)"), m_peerListBox);
    peersCaption->setWordWrap(true);
    peers->addWidget(peersCaption);
    m_peerList = new QTreeWidget(m_peerListBox);
    m_peerList->setObjectName(QStringLiteral("tW_PeerList"));
    m_peerList->setHeaderLabels({tr("Name")});
    // Several recipients can be picked, but by hand just as one unbroken run of rows.
    // updatePeerSelection sets the selection from code, row by row.
    m_peerList->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_peerList->setAlternatingRowColors(true);
    m_peerList->setDropIndicatorShown(false);
    m_peerList->setRootIsDecorated(false);
    peers->addWidget(m_peerList, 1);
    // The peer list takes the spare height of the page; the grid above and the buttons below do
    // not grow.
    layout->addWidget(m_peerListBox, 1);

    auto *actions = new QHBoxLayout;
    m_clearField = makeButton(QStringLiteral("l_ClearField"), tr("Clear Msg"), sendPage);
    m_settingsButton = makeButton(QStringLiteral("pB_P2P_Settings"), tr("Settings"), sendPage);
    m_addToQueue = makeButton(QStringLiteral("pB_AddToQueue"), tr("Send"), sendPage);
    // makeButton has given these buttons the look of a plain text button, and styleActionButton
    // now turns them into square icon buttons. The order matters, since the second call replaces
    // settings of the first.
    styleActionButton(m_clearField, QStringLiteral("ClearMessage.png"),
                      QStringLiteral("ClearMessageActive.png"));
    styleActionButton(m_settingsButton, QStringLiteral("Settings.png"), QStringLiteral("SettingsActive.png"));
    styleActionButton(m_addToQueue, QStringLiteral("SendFile.png"), QStringLiteral("SendFileActive.png"));
    actions->addStretch();
    for (CustomWidget *button : {m_clearField, m_settingsButton, m_addToQueue})
        actions->addWidget(button);
    layout->addLayout(actions);
    return sendPage;
}

// Turns a button from makeButton into a square one with an icon and a caption along its lower
// edge. Theme, text alignment, colour and size are set again here. The button must already have
// its caption, because the text is read back from it.
void FileExchangeWidget::styleActionButton(CustomWidget *button, const QString &icon,
                                           const QString &activeIcon)
{
    button->setIconPaths(ActionIcons + icon, ActionIcons + activeIcon);
    button->setThemeObject(QString());
    button->setBackgroundColor(QColor(38, 41, 47));
    // The size comes before the lines that read height(), as the font size and the margin are
    // taken from it.
    button->setFixedWidgetSize(72, 72);
    // The caption is laid into the button: a caption wider than the button would widen it.
    button->setTextElided(true);
    // The same text is set again for the sake of the alignment, which is passed along with it.
    button->setText(button->text(), Qt::AlignHCenter | Qt::AlignBottom);
    button->setTextColor(QColor(254, 254, 254));
    // The font follows the button's height. At a height of 72, 72 * 0.18 = 12.96 is cut to 12
    // pixels, and the margin below, 72 * 0.02 = 1.44, to 1. qMax guards against a very small
    // button, since a font with a pixel size of 0 is not valid.
    button->setTextPixelSize(qMax(1, int(button->height() * 0.18)));
    button->setTextMarginBottom(int(button->height() * 0.02));
}

// Builds the history list with its switch and its clear button. The list starts empty; readHistory
// fills it later through addEntry.
QWidget *FileExchangeWidget::buildHistoryPage()
{
    CustomWidget *historyPage = page(QStringLiteral("page_History"));
    auto *layout = new QVBoxLayout(historyPage);
    auto *row = new QHBoxLayout;
    row->addWidget(label(QStringLiteral("l_History"), tr("History"), historyPage));
    row->addStretch();
    // addEntry reads the state of this box for the entries it makes, so the box has to exist, with
    // its saved state set, before the history is read.
    m_notifyAboutDueDate = new CustomCheckBox(historyPage);
    m_notifyAboutDueDate->setObjectName(QStringLiteral("cB_NotifyAboutDueDate"));
    m_notifyAboutDueDate->setText(tr("Notify about tasks"));
    row->addWidget(m_notifyAboutDueDate);
    m_clearHistory = makeButton(QStringLiteral("l_ClearHistory"), tr("Clear"), historyPage);
    m_clearHistory->setMinMaxHeight(28);
    row->addWidget(m_clearHistory);
    layout->addLayout(row);
    m_history = new QListWidget(historyPage);
    m_history->setObjectName(QStringLiteral("lw_History"));
    layout->addWidget(m_history, 1);
    return historyPage;
}

// Builds the settings page and gives its controls their starting values. These are set before
// connectSignals connects the controls, so they do not reach the handlers as if the user had
// changed something.
QWidget *FileExchangeWidget::buildSettingsPage()
{
    CustomWidget *settingsPage = page(QStringLiteral("page_P2P_Config"));
    auto *layout = new QVBoxLayout(settingsPage);
    layout->addWidget(
        label(QStringLiteral("l_SettingsTitle_txt"), tr("Local File Exchange Settings"), settingsPage));
    m_requireConfirmation = new QCheckBox(tr("Confirm file receive"), settingsPage);
    m_requireConfirmation->setObjectName(QStringLiteral("cB_requireConfirmation"));
    // Until a stored setting says otherwise, a received local file waits for the user's answer:
    // addNewReceiveItem reads this box for the rows it adds.
    m_requireConfirmation->setChecked(true);
    layout->addWidget(m_requireConfirmation);

    auto *grid = new QGridLayout;
    // Makes a number box that runs from 0 to a maximum. Its first parent is the settings page, but
    // a layout moves a widget to the widget it manages, so the two boxes later put into the UDP
    // group end up inside that group.
    const auto spin = [settingsPage](const QString &name, int maximum, int value, const QString &tip) {
        auto *box = new QSpinBox(settingsPage);
        box->setObjectName(name);
        // The range must come before the value. A new spin box accepts 0 to 99, so setting the
        // port 63010 first would leave it at 99.
        box->setRange(0, maximum);
        box->setValue(value);
        box->setToolTip(tip);
        return box;
    };
    // Starts at 5, in the megabytes named by the caption beside it, with 4096 as the highest
    // value; 0 switches the limit off.
    m_maxFileSize =
        spin(QStringLiteral("sB_MaxFileSize"), 4096, 5,
             tr("<html><head/><body><p>Files larger then this limit will be automatically rejected.</p>"
                "<p>Note. When Teacher sends file to Student this limit is ignored</p></body></html>"));
    // Starts at 0, which means no limit; the unit is KB/s.
    m_speedLimit =
        spin(QStringLiteral("sB_SpeedLimitSend"), 1024000, 0,
             tr("<html><head/><body><p>Limit network speed.</p><p>Note. When Teacher sends file to "
                "Student limit set on Student side is ignored.</p></body></html>"));
    // The captions wrap, so that the page fits the class panel.
    const auto caption = [settingsPage](const QString &name, const QString &text) {
        QLabel *widget = label(name, text, settingsPage);
        widget->setWordWrap(true);
        return widget;
    };
    grid->addWidget(caption(QStringLiteral("l_maxFileSize_txt"), tr("Maximum Receive File Size")), 0, 0);
    grid->addWidget(m_maxFileSize, 0, 1);
    grid->addWidget(caption(QStringLiteral("l_fileSizeUnits_txt"), tr("MB (0 no limits)")), 0, 2);
    grid->addWidget(caption(QStringLiteral("l_speedLimit_txt"), tr("File Send Speed Limit")), 1, 0);
    grid->addWidget(m_speedLimit, 1, 1);
    grid->addWidget(caption(QStringLiteral("l_sppeLimitUnits_txt"), tr("KB/s (0 no limits)")), 1, 2);
    grid->addWidget(caption(QStringLiteral("label_10"), tr("File Settings")), 2, 0);
    grid->addWidget(caption(QStringLiteral("label_9"), tr("File save path")), 3, 0);
    // Unlike the path on the send page, this one can be typed as well as chosen with the button
    // beside it.
    m_fileSavePath = new QLineEdit(settingsPage);
    m_fileSavePath->setObjectName(QStringLiteral("lE_FileSavePath"));
    m_fileSavePath->setToolTip(
        tr("<html><head/><body><p>Save path for all received files from sender.</p></body></html>"));
    grid->addWidget(m_fileSavePath, 3, 1);
    m_selectSaveDir = new QToolButton(settingsPage);
    m_selectSaveDir->setObjectName(QStringLiteral("tB_SelectSaveDir"));
    m_selectSaveDir->setText(QStringLiteral("..."));
    grid->addWidget(m_selectSaveDir, 3, 2);
    layout->addLayout(grid);
    auto *info = label(QStringLiteral("l_settingsInfo_txt"),
                       tr("Info: Settings will apply to next send file, with may be on queue or added later"),
                       settingsPage);
    info->setWordWrap(true);
    layout->addWidget(info);

    // A checkable group box disables its contents while it is unchecked. Port, group address and
    // TTL can therefore be edited only after UDP is switched on, without any code here to enable
    // them.
    m_udp = new QGroupBox(tr("use UDP (experimental)"), settingsPage);
    m_udp->setObjectName(QStringLiteral("gB_UDP"));
    m_udp->setCheckable(true);
    m_udp->setChecked(false);
    auto *udp = new QGridLayout(m_udp);
    m_udpBroadcast = new QCheckBox(tr("broadcast"), m_udp);
    m_udpBroadcast->setObjectName(QStringLiteral("cB_UDP_broadcast"));
    m_udpMulticast = new QCheckBox(tr("multicast"), m_udp);
    m_udpMulticast->setObjectName(QStringLiteral("cB_UDP_multicast"));
    // Checked before the two boxes join the exclusive group, so the group starts with a choice
    // already made. An exclusive group does not let the user uncheck the chosen box, so one of the
    // two stays selected.
    m_udpMulticast->setChecked(true);
    // The group ties the boxes together logically and is not their owner: it is no widget, and its
    // parent m_udp deletes it.
    auto *group = new QButtonGroup(m_udp);
    group->setObjectName(QStringLiteral("buttonGroup"));
    group->setExclusive(true);
    group->addButton(m_udpBroadcast);
    group->addButton(m_udpMulticast);
    // The upper bound is the largest port number, so the conversion to quint16 in enqueueSend
    // cannot lose anything.
    m_udpPort = spin(QStringLiteral("sB_udpPort"), 65535, 63010, QString());
    m_multicastIp = new QLineEdit(m_udp);
    m_multicastIp->setObjectName(QStringLiteral("lE_MulticastIp"));
    m_multicastIp->setInputMask(QStringLiteral("000.000.000.000;_"));
    m_multicastIp->setText(QStringLiteral("224.0.0.1"));
    // The TTL field of an IP packet has eight bits, hence the maximum of 255. With 1, packets stay
    // within the local network, as the first router drops them.
    m_udpTtl = spin(QStringLiteral("sB_udpTTL"), 255, 1, QString());
    udp->addWidget(m_udpBroadcast, 0, 0);
    udp->addWidget(m_udpMulticast, 0, 1);
    udp->addWidget(label(QStringLiteral("l_UDP_port_txt"), tr("Port"), m_udp), 1, 0);
    udp->addWidget(m_udpPort, 1, 1);
    udp->addWidget(label(QStringLiteral("l_multicast_ip_txt"), tr("Multicast group"), m_udp), 2, 0);
    udp->addWidget(m_multicastIp, 2, 1);
    udp->addWidget(label(QStringLiteral("l_UDP_ttl_txt"), tr("TTL:"), m_udp), 3, 0);
    udp->addWidget(m_udpTtl, 3, 1);
    auto *udpInfo =
        label(QStringLiteral("l_udpInfo_txt"),
              tr("UDP is in experimental phase when sending to multiple recipients file data is send "
                 "using UDP protocol"),
              m_udp);
    udpInfo->setWordWrap(true);
    udp->addWidget(udpInfo, 4, 0, 1, 2);
    layout->addWidget(m_udp);
    // Pushes the controls to the top when the page is taller than its contents.
    layout->addStretch();
    return settingsPage;
}

// Connects the controls to their handlers. It must run once, after buildForm: the control members
// are used without a check, and a second run would make each click act twice.
void FileExchangeWidget::connectSignals()
{
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &FileExchangeWidget::updateScale);
    // Both end-of-transfer signals are queued, although sender and receiver are the same object.
    // Their slots delete the row and its FilePeerInfo, and the code that emits them may still be
    // using both. Through the event loop the deletion waits until that code has returned.
    connect(this, &FileExchangeWidget::fileSendToPeer, this, &FileExchangeWidget::onFileSendToPeer,
            Qt::QueuedConnection);
    connect(this, &FileExchangeWidget::fileReceivedFromPeer, this,
            &FileExchangeWidget::onFileReceivedFromPeer, Qt::QueuedConnection);
    // These buttons share one slot, including two that sit inside pages and not in the row at the
    // bottom.
    for (CustomWidget *button : {m_dropBoxLogInButton, m_dropBoxFilesButton, m_queueButton, m_sendFileButton,
                                 m_historyButton, m_settingsButton, m_sendFileToDropBox})
        connect(button, &CustomWidget::clicked, this, &FileExchangeWidget::switchPage);
    connectDropBoxSignals();
    connect(m_header, &WindowHeader::closeWidget, this, &FileExchangeWidget::closeWindow);
    connect(m_chooseFile, &CustomWidget::clicked, this, &FileExchangeWidget::chooseFile);
    connect(m_addToQueue, &CustomWidget::clicked, this, &FileExchangeWidget::addToQueue);
    connect(m_clearField, &CustomWidget::clicked, this, &FileExchangeWidget::clearSendInfo);
    // Maps the object names given in buildQueuePage to the slots. A new queue button needs an
    // entry here under exactly the same name, as value() returns a null method pointer for a name
    // it does not find.
    const QHash<QString, void (FileExchangeWidget::*)()> actions{
        {QStringLiteral("l_send_abort"), &FileExchangeWidget::sendAbort},
        {QStringLiteral("l_send_pauseToggle"), &FileExchangeWidget::sendPauseToggle},
        {QStringLiteral("l_send_moveUp"), &FileExchangeWidget::sendMoveUp},
        {QStringLiteral("l_send_moveDown"), &FileExchangeWidget::sendMoveDown},
        {QStringLiteral("l_receive_abort"), &FileExchangeWidget::receiveAbort},
        {QStringLiteral("l_receive_accept"), &FileExchangeWidget::receiveAcceptFiles},
        {QStringLiteral("l_receive_reject"), &FileExchangeWidget::receiveRejectFiles},
        {QStringLiteral("l_layoutToggle"), &FileExchangeWidget::toggleQueueLayout}};
    for (CustomWidget *button : qAsConst(m_queueActions))
        connect(button, &CustomWidget::clicked, this, actions.value(button->objectName()));
    // The slot takes no arguments, so Qt drops the item and column of the signal. Any change to a
    // cell leads to the same question: whether the receive queue has rows.
    connect(m_receiveQueue, &QTreeWidget::itemChanged, this, &FileExchangeWidget::onReceiveQueueItemChanged);
    connect(m_clearHistory, &CustomWidget::clicked, this, &FileExchangeWidget::clearHistory);
    connect(m_notifyAboutDueDate, &CustomWidget::toggled, this, &FileExchangeWidget::notifyAboutDueDate);
    connect(m_selectSaveDir, &QToolButton::clicked, this, &FileExchangeWidget::getSavePath);
    // QSpinBox has valueChanged in an int and a string form in Qt 5, so the overload has to be
    // picked explicitly.
    connect(m_maxFileSize, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FileExchangeWidget::maxFileSendSizeChanged);
    connect(m_speedLimit, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FileExchangeWidget::speedLimitChanged);
    connect(m_requireConfirmation, &QCheckBox::toggled, this, &FileExchangeWidget::requireConfirmToggled);
    connect(m_udp, &QGroupBox::toggled, this, &FileExchangeWidget::udpToggled);
    // One connection is enough for both boxes. They exclude each other, so unchecking multicast is
    // the same event as choosing broadcast.
    connect(m_udpMulticast, &QCheckBox::toggled, this, &FileExchangeWidget::udpMulticastToggled);
}
