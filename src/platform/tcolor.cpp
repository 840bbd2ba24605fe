/*
 * Turns stored colour numbers and colour names into QColor. namedColor() finds a name in a fixed
 * table and passes its value to toQColor(), which unpacks the three colour bytes or, when the top
 * bit is set, asks the application's palette. Both give an invalid QColor when there is no colour
 * to return.
 */
#include "platform/tcolor.h"

#include <QGuiApplication>
#include <QPalette>

namespace dx {

QColor toQColor(TColor color) {
    // The markers go first: neither has the system bit, so clNone would otherwise come out as
    // white and clDefault as black.
    if (color == clNone || color == clDefault) return {};
    if (color & clSystemColor) {
        const QPalette pal = QGuiApplication::palette();
        // The low byte is the index; one without a case gets the window background.
        switch (color & 0xFF) {
        case 5:
            return pal.color(QPalette::Base);
        case 8:
            return pal.color(QPalette::Text);
        case 13:
            return pal.color(QPalette::Highlight);
        case 14:
            return pal.color(QPalette::HighlightedText);
        case 15:
            return pal.color(QPalette::Button);
        case 16:
            return pal.color(QPalette::Dark);
        case 17:
            return pal.color(QPalette::Disabled, QPalette::Text);
        case 18:
            return pal.color(QPalette::ButtonText);
        case 20:
            return pal.color(QPalette::Light);
        case 23:
            return pal.color(QPalette::ToolTipText);
        case 24:
            return pal.color(QPalette::ToolTipBase);
        default:
            return pal.color(QPalette::Window);
        }
    }
    // Red sits in the low byte: clSkyBlue, 0xF0CAA6, gives red 166, green 202, blue 240.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QColor namedColor(QStringView name) {
    static const struct {
        const char* name;
        TColor value;
    } names[] = {
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clMoneyGreen", clMoneyGreen},
        {"clSkyBlue", clSkyBlue},
        {"clCream", clCream},
        {"clMedGray", clMedGray},
        {"clWindowText", clWindowText},
        {"clWindow", clWindow},
        {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},
        {"clBtnFace", clBtnFace},
        {"clBtnShadow", clBtnShadow},
        {"clGrayText", clGrayText},
        {"clBtnText", clBtnText},
        {"clBtnHighlight", clBtnHighlight},
        {"clInfoText", clInfoText},
        {"clInfoBk", clInfoBk},
    };
    // System colours are resolved on each call, so a changed palette shows in the next lookup.
    for (const auto& n : names)
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) return toQColor(n.value);
    return {};
}

} // namespace dx
