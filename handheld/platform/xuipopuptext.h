#pragma once
// XUIPopupText: a popup list that shows a longer text word-wrapped, one row
// per line, beside a tap point. Its rows come from its own
// XUIWrappedTextSource, which wraps the text in the list's font when it
// loads (XUIWrapLines).

#include <cstdint>

#include "xstring.h"
#include "xuidatasource.h"
#include "xuilistbox.h"
#include "xvector.h"

class XUIWrappedTextSource : public XUIDataSource {
public:
    explicit XUIWrappedTextSource(XUIWindow* measurer);
    ~XUIWrappedTextSource() override;

    // The base load, then the text wrapped into rows at the wrap width.
    void Load(IProgress* progress) override;
    // Marks a load and empties the rows.
    void Reset() override;
    int32_t RowCount() override;
    // Every column of a row reads as the row's text.
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    // Sets the text and the wrap width and marks a load.
    void SetText(char const* text, int32_t wrapWidth);
    XString const& Text() const { return m_text; }
    int32_t WrapWidth() const { return m_wrapWidth; }

private:
    void Wrap();

    XUIWindow* m_measurer;
    XString m_text;
    int32_t m_wrapWidth = 0;
    XVector m_rows;  // owned XStrings
};

class XUIPopupText : public XUIListBox {
public:
    XUIPopupText(XUIWindow* parent, int32_t id);

    // Opens the text for owner at (x, y) of the top-level client area, on
    // the side of x with more room: exactly as wide as the text when it
    // fits, else across that whole side with the text wrapped. Nothing for
    // an empty text.
    void ShowAt(XUIWindow* owner, int32_t x, int32_t y, char const* text);
    // ShowAt the owner's tap point.
    void Show(XUIWindow* owner, char const* text);
    using XUIListBox::Show;

    XUIWrappedTextSource& Source() { return m_source; }

private:
    XUIWrappedTextSource m_source;
};
