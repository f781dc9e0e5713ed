// PackedByteOrder: tells from the first word of a variable-record table's
// data file whether the file was written in the other byte order. That word
// is the table's end offset, one past the last byte in use, so it lies
// between 4 and the file's length; the file may be longer than the offset
// (a new table is the offset 4 and one more byte), never shorter. Of the
// word read in host order and the same word byte-reversed, the reading that
// lies in that range and is closest to the file's length wins. Plain
// static functions; holds nothing.
#pragma once

#include <cstdint>

class XFileSpec;

class PackedByteOrder {
public:
    static uint32_t Swap(uint32_t word);

    // True when the reversed reading of hostWord (the first word as read in
    // host order) is the file's end offset. When neither reading fits a file
    // of that length (a damaged file), a host reading above 65535 counts as
    // the other order.
    static bool FirstWordIsSwapped(uint32_t hostWord, uint64_t fileLength);

    // Reads the first word and the length of the table's data file and
    // answers FirstWordIsSwapped; false for a file shorter than a word.
    // Throws the file layer's error when the file cannot be read.
    static bool FileIsSwapped(XFileSpec const& tableFile);
};
