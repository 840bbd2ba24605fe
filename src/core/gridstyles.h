#pragma once
#include "platform/grid/gridtypes.h"

namespace dx {
// The grid styles that screens use by name. Styles with a font use "굴림체" at 12 pixels; the
// "colour only" ones set nothing else.
struct GridStyles {
    grid::CellStyle cx_backgroup, cx_selection, cx_selection1, cx_focus, cx_content, cx_footer, cx_inactive,
        cx_inactive1, cx_ex, cx_ex2, cx_ex3, cx_edit, cx_priceback, cx_red, cx_close, cx_header, cx_footer1,
        cx_footer2, cx_footer3, cx_backgroup1, cx_header1, cx_subhap1, cx_dung;

    // The style of that name ("cx_footer2"), or nullptr.
    const grid::CellStyle* byName(QStringView name) const;
};

// Built on first use (system colours need the application's palette).
const GridStyles& gridStyles();
} // namespace dx
