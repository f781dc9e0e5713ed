// EmailAccountList: the names of the device's mail accounts, the message
// stores that carry the mail-account property, in the stores table's order.
// One process-wide list, filled once by the program's start-up and emptied
// by DeleteAll at its end; the Send Email dialog reads it.
#pragma once

class XVector;

class EmailAccountList {
public:
    // Rebuilds the list from the device's message stores. A failing step ends
    // the listing silently with the names found so far.
    static void Fill();
    // Deletes every name and empties the list.
    static void DeleteAll();
    // The names (XString*, owned by the list) until the next Fill or
    // DeleteAll.
    static XVector const& Names();
};
