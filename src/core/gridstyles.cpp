/*
 * Fills one shared set of grid styles from a constant table that pairs each style's name with a
 * pointer to its member. The same table drives both the building of the set and the lookup by
 * name, so a new style needs a member in GridStyles and a row here. The set is built on the first
 * call of gridStyles() and is read-only afterwards.
 */
#include "core/gridstyles.h"

#include "platform/tcolor.h"

namespace dx {
namespace {
// Bits of Row::extra, tested one by one; Bold has an effect only when ColourOnly is absent, as the
// font is not built otherwise.
enum Extra { ColourOnly = 1, Bold = 2 };

struct Row {
    const char* name;
    // Pointer to member: build() writes through it and byName() reads through it, on whichever
    // GridStyles object they are given.
    grid::CellStyle GridStyles::*member;
    TColor color;
    int extra;
    TColor text; // clNone: the default text colour
};

// clang-format off
const Row rows[] = {
    {"cx_backgroup",  &GridStyles::cx_backgroup,  11184810,     0,          clNone},
    {"cx_selection",  &GridStyles::cx_selection,  clTeal,       0,          clNone},
    {"cx_selection1", &GridStyles::cx_selection1, clNavy,       0,          clNone},
    {"cx_focus",      &GridStyles::cx_focus,      clBtnFace,    Bold,       clNone},
    {"cx_content",    &GridStyles::cx_content,    clWhite,      0,          clNone},
    {"cx_footer",     &GridStyles::cx_footer,     clBtnFace,    Bold,       clNavy},
    {"cx_inactive",   &GridStyles::cx_inactive,   clMoneyGreen, ColourOnly, clNone},
    {"cx_inactive1",  &GridStyles::cx_inactive1,  clWhite,      ColourOnly, clNone},
    {"cx_ex",         &GridStyles::cx_ex,         14548957,     ColourOnly, clNone},
    {"cx_ex2",        &GridStyles::cx_ex2,        14417883,     0,          clNone},
    {"cx_ex3",        &GridStyles::cx_ex3,        14935039,     0,          clNone},
    {"cx_edit",       &GridStyles::cx_edit,       7303167,      ColourOnly, clNone},
    {"cx_priceback",  &GridStyles::cx_priceback,  16766975,     0,          clNone},
    {"cx_red",        &GridStyles::cx_red,        clWhite,      Bold,       clRed},
    {"cx_close",      &GridStyles::cx_close,      clWhite,      0,          clRed},
    {"cx_header",     &GridStyles::cx_header,     14146783,     0,          clNone},
    {"cx_footer1",    &GridStyles::cx_footer1,    14146783,     Bold,       clNone},
    {"cx_footer2",    &GridStyles::cx_footer2,    15395562,     Bold,       clNone},
    {"cx_footer3",    &GridStyles::cx_footer3,    14146783,     Bold,       clBlue},
    {"cx_backgroup1", &GridStyles::cx_backgroup1, 11319229,     ColourOnly, clNone},
    {"cx_header1",    &GridStyles::cx_header1,    11319229,     0,          clNone},
    {"cx_subhap1",    &GridStyles::cx_subhap1,    16772863,     0,          clNone},
    {"cx_dung",       &GridStyles::cx_dung,       10928895,     Bold,       clNone},
};
// clang-format on

GridStyles build() {
    GridStyles s;
    for (const Row& r : rows) {
        grid::CellStyle& st = s.*r.member;
        st.color = toQColor(r.color);
        // Colour-only rows leave st.font as CellStyle constructs it.
        if (!(r.extra & ColourOnly)) {
            QFont f(QStringLiteral("굴림체"));
            f.setPixelSize(12);
            f.setBold(r.extra & Bold);
            st.font = f;
        }
        // Without a text colour in the row, textColor likewise keeps its constructed value.
        if (r.text != clNone) st.textColor = toQColor(r.text);
    }
    return s;
}
} // namespace

const grid::CellStyle* GridStyles::byName(QStringView name) const {
    // The comparison is case-sensitive. The returned pointer leads into this object and is valid
    // as long as it is.
    for (const Row& r : rows)
        if (name == QLatin1String(r.name)) return &(this->*r.member);
    return nullptr;
}

const GridStyles& gridStyles() {
    static const GridStyles styles = build();
    return styles;
}
} // namespace dx
