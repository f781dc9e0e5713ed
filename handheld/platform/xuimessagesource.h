#pragma once
// XUIMessageSource: the draw area's own data source for a message with an
// optional picture: one row over two columns without fields, column 0 the
// picture column (column flag 4, plus the picture's alignment bits) and
// column 1 a centred text column.

#include <cstdint>

#include "xstring.h"
#include "xuidatasource.h"

class XUIImage;

class XUIMessageSource : public XUIDataSource {
public:
    XUIMessageSource();

    int32_t RowCount() override { return 1; }
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    // Each marks a reload.
    void SetText(char const* text);
    // image is not owned; only the 0xf000000 bits of alignment are kept.
    void SetImage(XUIImage* image, uint32_t alignment);

    XString const& Text() const { return m_text; }
    XUIImage* Image() const { return m_image; }

private:
    XString m_text;
    XUIImage* m_image = nullptr;
};
