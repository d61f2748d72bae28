#pragma once

#include "document/bobject.h"

#include <QGraphicsTextItem>
#include <QStringList>

// Rich text on a page. Point sizes are rewritten for the local screen density when a map is
// applied, so a text looks the same on the teacher's and the students' screens.
class BText : public BObject, public QGraphicsTextItem
{
public:
    // QGraphicsItem has a parentObject() of its own; the page object's parent is meant.
    using BObject::parentObject;

    explicit BText(const QString &id = QString());
    BText(qreal x, qreal y, qreal width, qreal height, const QString &html, const QString &id = QString());
    BText(const BText &other);
    ~BText() override;

    BObject *clone() const override;
    BProperties properties(int mode = 0) override;
    void initialize() override;
    void setProperties(const BProperties &map) override;

    QRectF boundingRect() const override { return QGraphicsTextItem::boundingRect(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void setHtml(const QString &html);
    void setPlainText(const QString &text, bool applyDefaultFormat = false);
    void applyDefaultTextFormat();
    void recordHtmlState();
    QString searchText();
    void clearSearchText() { _searchText.clear(); }
    void fitWidthToContent();
    void clearEditState();
    bool isEmpty() const;
    bool isModified() const;

    void setEditable(bool editable) { _editable = editable; }
    bool isEditable() const { return _editable; }
    void setFromRecognition(bool value) { _fromRecognition = value; }
    bool isFromRecognition() const { return _fromRecognition; }
    void setWidth(float width) { _width = double(width); }
    void setHeight(float height) { _height = double(height); }
    double width() const { return _width; }
    double height() const { return _height; }
    double teacherDpi() const { return _teacherDpi; }
    void setPosition(const QPointF &point);
    void startEditMode() { _editMode = true; }
    void endEditMode();
    bool isInEditMode() const { return _editMode; }
    void setEditing(bool editing) { _editing = editing; }
    QStringList htmlStates() const { return _htmlStates; }
    // Shown with the code highlighter while edited; no command of the program sets it.
    bool hasSyntaxHighlighting() const { return _syntaxHighlighting; }
    void setSyntaxHighlighting(bool on) { _syntaxHighlighting = on; }
    // The stored width and height follow the layout from the next report on.
    void setSizeUpdatePending() { _sizeUpdatePending = true; }
    bool isSizeUpdatePending() const { return _sizeUpdatePending; }
    void storeCurrentSize();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QString currentHtmlState() const;
    void correctLineBreaks();

    double _storedHeight = -1; // none until a map gives "height"
    bool _editable = true;
    bool _editMode = false;
    double _width = 0;
    double _height = 0;
    double _teacherDpi = 0;
    bool _fromRecognition = false;
    QString _searchText;
    bool _editing = false;
    bool _syntaxHighlighting = false;
    bool _sizeUpdatePending = false;
    QStringList _htmlStates;
};
