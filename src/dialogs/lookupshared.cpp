/*
 * Builds the common parts of the lookup dialogs and turns layout rows from the database into grid
 * columns. ReadFindColumns runs the layout query, BuildLookupLayout walks its rows into a
 * LookupLayout, and ApplyLookupLayout puts that on the view and on the dataset shown. The focus
 * helpers translate between dataset rows and view rows, which differ once the view sorts or
 * filters. The rest handles key filtering, the sound and the dialog's empty frame; only the sound
 * effect is kept between calls.
 */
#include "dialogs/lookupshared.h"

#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/exepath.h"
#include "dialogs/lookuptexts.h"
#include "platform/formatfloat.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/query.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QAudioDevice>
#include <QDialog>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QToolBar>
#include <QUrl>

namespace dx {

// Tokens are numbered from 1. A count of 0 or less gives an empty list.
LookupParams CaretParams(const QString& paramNames, const QString& paramValues, int count) {
    LookupParams params;
    for (int i = 1; i <= count; ++i)
        params.append({GetToken(paramNames, i), GetToken(paramValues, i)});
    return params;
}

void OpenLookupQuery(mw::Query& query, const QString& sql, const LookupParams& params) {
    query.close();
    query.clearSql();
    // A query object may be reused, so parameters from its previous text are dropped before the
    // new ones are added.
    query.clearParams();
    query.setSql(sql);
    for (const auto& [name, value] : params)
        query.addParam(name, value);
    query.open();
}

QString LookupCountText(int rows) {
    return FormatFloat(lookuptexts::countMask, rows);
}

QString FindColumnSql() {
    // (FC_ID, FC_CODE) is the table's key, so this order is total and the same on every call.
    return QStringLiteral("SELECT * FROM find_column WHERE fc_id = :FC_ID ORDER BY fc_id, fc_code");
}

void ReadFindColumns(mw::Query& query, const QString& fcId) {
    OpenLookupQuery(query, FindColumnSql(), {{QStringLiteral("FC_ID"), fcId}});
}

namespace {

// A whole number written in the text (blanks around it allowed); nothing otherwise.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int n = Trim(text).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Returns horizontal bits only, so callers must add the vertical part themselves. Code 2 gives
// AlignHCenter; an unlisted code such as 0 keeps the horizontal part of fallback.
Qt::Alignment horizontalOf(int code, Qt::Alignment fallback) {
    switch (code) {
    case 1:
        return Qt::AlignLeft;
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignRight;
    default:
        return fallback & Qt::AlignHorizontal_Mask;
    }
}

// Code 2 has no case because BuildLookupLayout turns footer type "2" into a row count before it
// gets here.
std::optional<grid::SummaryKind> numberSummaryOf(int code) {
    switch (code) {
    case 1:
        return grid::SummaryKind::Sum;
    case 3:
        return grid::SummaryKind::Max;
    case 4:
        return grid::SummaryKind::Min;
    case 5:
        return grid::SummaryKind::Average;
    default:
        return std::nullopt;
    }
}

// The comparison is case-sensitive, so the name must be passed in upper case.
bool editableInMulti(const QString& fieldName) {
    return fieldName == QLatin1String("CHK_YN") || fieldName == QLatin1String("SEL_QTY") ||
           fieldName == QLatin1String("SEL_RATE");
}

} // namespace

// Moves the cursor of rows and leaves it at the end. Columns keep the order of the rows, inactive
// ones left out.
LookupLayout BuildLookupLayout(mw::Dataset& rows, LookupKind kind) {
    LookupLayout layout;
    const bool multi = kind == LookupKind::Multi;
    for (rows.first(); !rows.eof(); rows.next()) {
        auto text = [&](const char* name) { return rows.fieldByName(QLatin1String(name)).asString(); };
        // A blank or non-numeric FC_ACTIVE yields an empty optional, which is unequal to 1, so
        // such a row is skipped as inactive.
        if (wholeNumber(text("FC_ACTIVE")) != 1) continue;

        const QString fieldName = Trim(text("FC_FIELDNAME"));
        const QString columnType = Trim(text("FC_COLUMNTYPE"));
        const int width = int(rows.fieldByName(QStringLiteral("FC_WIDTH")).asInteger());
        grid::GridColumn c;
        // The settings go on in this order; a row whose next setting cannot be applied keeps the
        // column as far as it got and adds nothing to the width.
        auto apply = [&]() -> bool {
            // The multi pick recognises its tick column by field name in any case; the single pick
            // goes by column type alone.
            const bool checkBox = multi ? fieldName.toUpper() == QLatin1String("CHK_YN") : columnType == u'2';
            if (checkBox) {
                c.editor = grid::EditorKind::CheckBox;
                c.checkedValue = QStringLiteral("Y");
                c.uncheckedValue = QStringLiteral("N");
            } else if (!multi && columnType == u'3') {
                c.editor = grid::EditorKind::Number;
            } else {
                c.editor = grid::EditorKind::Text;
            }
            // Vertical centring is set before FC_ALIGNMENT is read, so a column that stops at an
            // unreadable alignment is still centred vertically.
            c.alignment = (c.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
            c.headerAlignment = (c.headerAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
            const std::optional<int> alignment = wholeNumber(text("FC_ALIGNMENT"));
            // A column that stops here has its editor but no field name or caption yet, and it is
            // still appended below.
            if (!alignment) return false;
            c.alignment = horizontalOf(*alignment, c.alignment) | Qt::AlignVCenter;
            c.headerAlignment = horizontalOf(*alignment, c.headerAlignment) | Qt::AlignVCenter;

            c.filtering = !multi;
            // In the single pick both editing and focusing end up false for every column that gets
            // this far.
            c.editing = multi && editableInMulti(fieldName.toUpper());
            c.focusing = c.editing;
            c.fieldName = fieldName;
            c.caption = text("FC_DISPLAYNAME");
            const QString mask = text("FC_EDITMASK");
            if (!mask.isEmpty()) layout.fieldFormats.append({fieldName, mask});
            // Width 0 hides the column in the multi pick; in the single pick it leaves the
            // column's default width in place.
            if (multi && width == 0)
                c.visible = false;
            else if (width != 0)
                c.width = width;

            if (Trim(text("FC_FOOTER")) == u'Y') {
                // Set before the footer type is looked at, so the footer is shown even when this
                // column ends up with no summary item.
                layout.footer = true;
                const QString footerType = Trim(text("FC_FOOTERTYPE"));
                // A row count works on a column of any type, while the other summaries need the
                // number type 3.
                if (footerType == u'2') {
                    c.footer.append({grid::SummaryKind::Count, lookuptexts::countFooterMask, {}});
                    c.footerAlignment = Qt::AlignCenter;
                } else if (columnType == u'3') {
                    c.valueType = QMetaType::Double;
                    const std::optional<int> code = wholeNumber(footerType);
                    // An empty footer type on a number column ends here: the column is complete
                    // except for its summary, but its width is not counted.
                    if (!code) return false;
                    // A number without a summary kind keeps the item's default kind, which
                    // shows its format as text.
                    c.footer.append({numberSummaryOf(*code).value_or(grid::SummaryKind::None),
                                     lookuptexts::numberFooterMask,
                                     {}});
                }
            }
            return true;
        };
        // Must run before the append, because it fills c by reference. With widths 100 and 50
        // where the second row has an unreadable alignment, both columns are added and
        // layout.width is 100.
        const bool applied = apply();
        layout.columns.append(c);
        if (applied) layout.width += width;
    }
    return layout;
}

void ApplyLookupLayout(const LookupLayout& layout, grid::GridView* view, mw::Dataset& shown) {
    view->setColumns(layout.columns);
    // A layout without a footer leaves the view's footer visibility as it was.
    if (layout.footer) view->setFooterVisible(true);
    for (const auto& [field, mask] : layout.fieldFormats)
        SetFieldFormat(shown, field, mask);
}

int DatasetRowOfFocus(const grid::GridView* view) {
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) return -1;
    // The current index belongs to the view's model, so with a proxy it has to be mapped back to a
    // dataset row. One proxy level is undone.
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(view->model());
    return proxy ? proxy->mapToSource(current).row() : current.row();
}

void FocusDatasetRow(grid::GridView* view, int datasetRow) {
    const QAbstractItemModel* source = view->sourceModel();
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(view->model());
    if (!source || !proxy || datasetRow < 0 || datasetRow >= source->rowCount()) return;
    // A row that the filter hides maps to an invalid index, and the focus then stays where it is.
    const QModelIndex shown = proxy->mapFromSource(source->index(datasetRow, 0));
    if (shown.isValid()) view->setFocusedRow(shown.row());
}

// If an edit field of the form has the focus and ignores a key, the delivery to the edit returns
// true and the later one to its parent false. With no focus widget, or one outside the form, a key
// on any widget of the form counts.
bool IsFormKey(const QWidget* form, const QObject* watched) {
    if (!watched->isWidgetType()) return false;
    const auto* w = static_cast<const QWidget*>(watched);
    if (w != form && !form->isAncestorOf(w)) return false;
    const QWidget* focus = QApplication::focusWidget();
    return !(focus && focus != w && (focus == form || form->isAncestorOf(focus)));
}

QString ChooseSoundFile() {
    return ExeDir() + u'/' + lookuptexts::soundFolder + u'/' + lookuptexts::soundFile;
}

bool PlayWaveAsync(const QString& file) {
    if (!QFileInfo(file).isFile()) return false;
    if (QMediaDevices::audioOutputs().isEmpty()) return false;
    // One effect for the program: it has to outlive the dialog that started it.
    static QPointer<QSoundEffect> effect;
    // The application owns the effect. The QPointer turns null when the effect is destroyed, so a
    // later call creates a new one and never uses a dangling pointer.
    if (!effect) effect = new QSoundEffect(QApplication::instance());
    // A sound still playing is cut off, so repeated calls restart it.
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    effect->play();
    return true;
}

// Connects no signals and sets no layout; the caller must do both. The pointers in the result are
// not owned by it, since the toolbar and grid are created with the dialog as parent.
LookupFrame BuildLookupFrame(QDialog* dialog, const QString& objectName) {
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(lookuptexts::defaultCaption);
    dialog->resize(751, 391);
    LookupFrame f{};
    f.toolBar = new QToolBar(dialog);
    f.toolBar->setObjectName(QStringLiteral("ToolBar1"));
    f.post = f.toolBar->addAction(lookuptexts::takeButton);
    f.post->setObjectName(QStringLiteral("btn_post"));
    f.canc = f.toolBar->addAction(lookuptexts::cancelButton);
    f.canc->setObjectName(QStringLiteral("btn_canc"));
    // Hiding the toolbar leaves its actions in existence, so callers can still connect and trigger
    // them.
    f.toolBar->hide();
    f.grid = new grid::Grid(dialog);
    f.grid->setObjectName(QStringLiteral("gr_main01"));
    f.view = f.grid->view();
    f.view->setObjectName(QStringLiteral("gr_main01view"));
    return f;
}

} // namespace dx
