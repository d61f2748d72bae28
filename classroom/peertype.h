#pragma once

// The other side of a transfer. The values are stored in the queue rows and in the history file.
enum PeerType : int {
    PT_NONE = 0,
    PT_LOCAL = 1,
    PT_DROPBOX = 2,
    // Reserved: queued transfers of these kinds are only logged.
    PT_GOOGLE_DRIVE = 3,
    PT_ICLOUD = 4,
};
