#pragma once

#include "board/boardpanels.h"
#include "panels/editing/bobjectpropertymanager.h"
#include "widgets/customwidget.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

#include <functional>

class CustomDialogHeader;
class QGridLayout;
class QScrollArea;

// The "Property Editor": shows and edits the left edge, top edge, width, height and rotation of
// one selected object. Finishing an edit transforms the object's item, records the change like
// any other object change (one undo step) and refreshes the panel.
class PropertyBrowser : public CustomWidget, public BoardPanels::PropertyPanel
{
    Q_OBJECT
public:
    explicit PropertyBrowser(BObject *object = nullptr, QWidget *parent = nullptr);

    // BoardPanels::PropertyPanel
    QWidget *widget() override { return this; }
    void setObject(BObject *object) override;

    // The object shown, found again by its id; null when there is none or it is gone.
    BObject *object() const;
    QWidget *editor(const QString &key) const { return m_editors.value(key); }

public slots:
    void refresh();
    void editBObject();
    void onInvalidateAndHidePropertyBrowser();
    void invalidatePropertyBrowserObject(BObject *object);
    void invalidatePropertyBrowser();
    void onObjectDeleted(BObjectList objects);
    void onObjectSceneDestroyed();
    void onAboutToQuit();
    void onUndoRequsted();

private:
    using Reader = std::function<QVariant(BObjectPropertyManager &)>;
    using Writer = std::function<void(BObjectPropertyManager &, const QVariant &)>;

    void setupForm();
    void addProperty(const QString &label, const QString &key, QWidget *editor, const Reader &reader,
                     const Writer &writer, const Writer &recorder);
    void addGeometryProperty(const QString &label, const QString &key, double minimum, double maximum);
    void refreshProperty(const QString &key);
    void refreshProperties();
    void setEditorsEnabled(bool enabled);
    void watchObject(BObject *object);
    void forgetObject();
    static QVariant editorValue(QWidget *editor);

    CustomDialogHeader *m_header = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QGridLayout *m_grid = nullptr;
    BObjectPropertyManager m_manager;
    // Only the id is kept: the object is found again before it is shown or changed.
    QString m_objectId;
    QHash<QString, QWidget *> m_editors;
    QHash<QString, Reader> m_readers;
    QHash<QString, Writer> m_writers;
    QHash<QString, Writer> m_recorders;
    QStringList m_keys;
};
