// ViewController: the votes placed on pages and the panel that edits them.
#include "board/viewcontroller.h"

#include "board/selection.h"
#include "board/voteeditor.h"
#include "document/bdocument.h"
#include "document/bpage.h"

#include <QDebug>

namespace {
// Gives null both for a null form and for a form that does not implement VoteEditor, so callers
// test the result instead of the form.
VoteEditor *editorOf(QObject *form)
{
    return dynamic_cast<VoteEditor *>(form);
}
} // namespace

void ViewController::setTeacherForm(QObject *form)
{
    // The old form is cut off before the new one is taken; setting the same form again therefore
    // does not connect it twice.
    if (_teacherForm)
        disconnect(_teacherForm, nullptr, this, nullptr);
    _teacherForm = form;
    if (form && editorOf(form))
        connect(form, SIGNAL(voteEditingFinished(bool)), this, SLOT(voteEditingFinished(bool)));
}

void ViewController::showVoteSettings()
{
    const BObjectList objects = selection()->selectedObjects();
    // An empty selection gives null here instead of failing, and a selection of several objects
    // counts by its first one.
    BObject *object = objects.value(0);
    if (!object || object->objectType() != ToolSelection::T_VOTE) {
        qDebug() << "Could not get BVote object to display the voting panel. Tool type:"
                 << (object ? ToolSelection::toolName(object->objectType()) : QString());
        return;
    }
    // The builder returns nothing, so the form is read from _teacherForm again afterwards and may
    // still be missing.
    if (!_teacherForm && _teacherFormBuilder)
        _teacherFormBuilder();
    VoteEditor *editor = editorOf(_teacherForm);
    if (!editor)
        return;
    // The vote edited so far goes into its own object before another one is opened.
    voteEditingFinished(true);
    editor->openVoteObject(object);
}

void ViewController::voteEditingFinished(bool accepted)
{
    VoteEditor *editor = editorOf(_teacherForm);
    if (!accepted || !editor || editor->voteObjectId().isEmpty())
        return;
    BDocument *document = currentDocument();
    // The object is looked up by id each time, so a vote that has left the document is not written
    // to.
    BPage *page = document ? document->pageOfObject(editor->voteObjectId()) : nullptr;
    if (BObject *object = page ? page->findObject(editor->voteObjectId(), false) : nullptr)
        editor->storeVote(object);
}

// A removed vote object that the panel edits leaves the panel empty.
void ViewController::forgetEditedVotes(const BObjectList &objects)
{
    VoteEditor *editor = editorOf(_teacherForm);
    if (!editor || editor->voteObjectId().isEmpty())
        return;
    for (const BObject *object : objects) {
        // Ids are compared, and the panel edits one vote at a time, so the first match ends the
        // search.
        if (object->objectType() == ToolSelection::T_VOTE && object->objectId() == editor->voteObjectId()) {
            editor->clearVoteObject();
            return;
        }
    }
}
