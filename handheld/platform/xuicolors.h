#pragma once
// Colours of the toolkit. A colour value is a 32-bit word with red in bits
// 0-7, green in 8-15 and blue in 16-23. XUIColors is a triple {first, text,
// background}: drawing with it sets the DC's text colour to the second and
// its background colour to the third; the first is carried along and saved
// but never drawn with.
//
// The global triples hold the system colours once XUIColors::InitColors has
// run (at the program's start, once the device runs); until then they are
// black on white.

#include <cstdint>

constexpr uint32_t XUIRGB(int red, int green, int blue)
{
    return uint32_t(red & 0xFF) | (uint32_t(green & 0xFF) << 8) | (uint32_t(blue & 0xFF) << 16);
}

struct XUIColors {
    uint32_t first;
    uint32_t text;
    uint32_t background;

    bool operator==(XUIColors const& other) const
    {
        return first == other.first && text == other.text && background == other.background;
    }

    // {button text, button text, window}: every window and cell starts with it.
    static XUIColors Default;
    // {window, window, button text}: selected but not focused.
    static XUIColors Inverse;
    // {highlight text, highlight text, highlight}: selected and focused.
    static XUIColors Selected;
    // {RGB 0,0,180, the same, window}: the blue text of linked cells.
    static XUIColors Link;
    // {RGB 180,0,0, the same, window}: the dark red text of alerts.
    static XUIColors Alert;

    // Fills the five triples from the device's system colours.
    static void InitColors();
};
