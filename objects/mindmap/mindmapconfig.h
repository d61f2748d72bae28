#pragma once

#include "objects/mindmap/mindmapnodedata.h"
#include "widgets/customwidget.h"

#include <QList>
#include <QPointer>

class BMindMap;
class BObject;
class CustomComboBox;
class CustomDialogHeader;
class CustomLineEdit;
class QLabel;
class QTableWidget;

// The floating panel in which the teacher edits the title, font and title colour of mind-map
// nodes, one table row per node. Every edit applies to the node at once; a finished title, a
// chosen font, size or colour is one undo step and one classroom update.
class MindMapConfig : public CustomWidget
{
    Q_OBJECT
public:
    explicit MindMapConfig(QWidget *parent = nullptr);
    ~MindMapConfig() override;

    void setNodes(const QList<BMindMap *> &nodes);
    void fillTable(const QList<MindMapNodeRecord> &records);

    MindMapNodeData *currentRecord() const { return m_currentRecord.data(); }
    BMindMap *currentNode() const;

    QTableWidget *tableWidget() const { return m_tableWidget; }
    CustomLineEdit *editTitle() const { return m_editTitle; }
    CustomComboBox *comboFont() const { return m_comboFont; }
    CustomComboBox *comboFontSize() const { return m_comboFontSize; }
    CustomWidget *widgetFontColor() const { return m_widgetFontColor; }
    CustomWidget *buttonChangeColor() const { return m_buttonChangeColor; }
    CustomWidget *buttonOk() const { return m_buttonOk; }
    CustomDialogHeader *header() const { return m_header; }

signals:
    void objectPropertyChanged(BObject *object);

public slots:
    void onTableItemChanged();
    void onTitleChanged(QString title);
    void onTitleEditingFinished();
    void onFontChanged(int rowId);
    void onFontSizeChanged(int rowId);
    void changeFontColor();
    void accept();
    void updateScale();

private:
    void buildForm();
    QLabel *addLabel(const QString &name, const QString &text);
    // The node grew or shrank: its size and the lines to it follow.
    void resizeCurrentNode();
    BObject *currentObject() const;

    // The form
    CustomDialogHeader *m_header = nullptr;
    QTableWidget *m_tableWidget = nullptr;
    QLabel *m_labelTitle = nullptr;
    CustomLineEdit *m_editTitle = nullptr;
    QLabel *m_labelFont = nullptr;
    CustomComboBox *m_comboFont = nullptr;
    QLabel *m_labelFontSize = nullptr;
    CustomComboBox *m_comboFontSize = nullptr;
    QLabel *m_labelFontColor = nullptr;
    CustomWidget *m_widgetFontColor = nullptr;
    CustomWidget *m_buttonChangeColor = nullptr;
    CustomWidget *m_buttonOk = nullptr;

    // Shared with the nodes: a record outlives a node that an undo step deletes meanwhile.
    QList<MindMapNodeRecord> m_records;
    MindMapNodeRecord m_currentRecord;
    QPointer<BMindMap> m_currentNode;
    QList<QPointer<BMindMap>> m_nodes;
    // The title of the current record as last recorded: the field reports a finished edit on
    // Return and again when it loses the focus, and only a changed title is a step.
    QString m_recordedTitle;
};
