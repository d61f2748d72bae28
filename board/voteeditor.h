#pragma once

#include <QString>

class BObject;

// The panel that edits the votes placed on pages, as the board controller sees it: the controller
// hands it a page's vote object to open and asks it to store the edited vote back.
class VoteEditor
{
public:
    virtual ~VoteEditor() = default;

    // The id of the vote object being edited; empty when none.
    virtual QString voteObjectId() const = 0;
    virtual void clearVoteObject() = 0;
    // Takes the object's vote and id and shows the vote tab.
    virtual void openVoteObject(BObject *object) = 0;
    // Gives the object the editor's current vote.
    virtual void storeVote(BObject *object) const = 0;
};
