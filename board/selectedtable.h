#pragma once

// What the selection frame and the board controller ask of a selected table (a kind of the
// objects folder): while one of its borders or merge handles is dragged the table changes its
// cells itself, the frame must not move it, and the table records that change on its own.
class SelectedTable
{
public:
    virtual ~SelectedTable() = default;
    virtual bool isDragInProgress() const = 0;
    virtual bool noCellMenuOpen() const = 0;
    virtual bool isBorderDragged() const = 0;
};
