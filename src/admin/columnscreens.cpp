/*
 * Maintains lookup-column layouts through a list screen filtered by one layout and a dialog for
 * one column row. The screen hands its request to the dialog in ShareMode and ShareKey, a key of
 * the form FC_ID^FC_CODE, and reads the saved key back from ShareKey to find the row in the
 * reloaded list. The value 99999999 in the first place of the key means that no layout is chosen.
 * In the dialog the editors are bound to fields of qr_main01, and the defaults, the checks and the
 * last corrections before posting work on that dataset.
 */
#include "admin/columnscreens.h"

#include "admin/adminsql.h"
#include "admin/admintexts.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace pattern;

namespace {

// Builds an editor that turns typed text into capitals. textEdited comes only from editing by the
// user, so the setText in the handler does not call it again, and text set by code keeps its case.
QLineEdit* capitals(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        // setText moves the cursor to the end; without the saved position a letter typed in the
        // middle would throw the user out of place.
        const int at = e->cursorPosition();
        e->setText(text.toUpper());
        e->setCursorPosition(at);
    });
    return e;
}

} // namespace

TPAP0030F::TPAP0030F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PAP0030F"));
    setWindowTitle(admin::texts::columnsCaption);
    options.publisherCriterion = false;
    options.ctrlEnterSearches = true;
    options.escapeKey = true;
    options.deleteKey = true;
    options.doubleClickEdits = true;
    cmb_fc_id = new QComboBox(pnl_view);
    cmb_fc_id->setObjectName(QStringLiteral("cmb_fc_id"));
    cmb_fc_id->setMinimumWidth(180);
    criteriaLayout()->addWidget(new QLabel(QStringLiteral("Help ID"), pnl_view));
    criteriaLayout()->addWidget(cmb_fc_id);
    criteriaLayout()->addStretch();
    // Insert goes on with the next column of the layout until the user cancels.
    QObject::disconnect(btn_ins, &QToolButton::clicked, nullptr, nullptr);
    // The disconnect above drops the earlier handlers of the click; without it whatever was
    // connected before would run as well as this loop.
    connect(btn_ins, &QToolButton::clicked, this, [this] { Guarded([&] { InsertColumns(); }); });
}

// Fills the layout choice anew. The whole-list entry goes in before the query runs, so index 0
// exists and keeps its meaning whatever rows come back.
void TPAP0030F::FormShowMember() {
    cmb_fc_id->clear();
    cmb_fc_id->addItem(admin::texts::wholeTree);
    Guarded([&] {
        std::unique_ptr<PatternDataset> ids = PatternServices().newDataset();
        ids->open(admin::LayoutIdsSql());
        for (int i = 0; i < ids->recordCount(); ++i) {
            ids->setCurrentRow(i);
            cmb_fc_id->addItem(ids->value(QStringLiteral("FC_ID")).toString());
        }
    });
    cmb_fc_id->setMaxVisibleItems(cmb_fc_id->count());
    cmb_fc_id->setCurrentIndex(0);
}

QWidget* TPAP0030F::FirstCriterion() const {
    return cmb_fc_id;
}

// Empty means no single layout: index 0, the whole-list entry, and -1, nothing selected, both give
// it. BuildSearch and InsertColumns rely on this.
QString TPAP0030F::ChosenLayout() const {
    return cmb_fc_id->currentIndex() > 0 ? cmb_fc_id->currentText() : QString();
}

void TPAP0030F::BuildSearch(mw::SqlRequest& sql) {
    sql = admin::ColumnListSql(ChosenLayout());
}

QList<ListColumn> TPAP0030F::Columns() const {
    auto col = [](const char* field, const QString& caption, int width, bool check = false) {
        ListColumn c{QString::fromLatin1(field), caption};
        c.width = width;
        c.checkBox = check;
        return c;
    };
    return {col("FC_ID", QStringLiteral("Help ID"), 120),       col("FC_CODE", QStringLiteral("순번"), 45),
            col("FC_FIELDNAME", QStringLiteral("조회필드"), 120), col("FC_DISPLAYNAME", QStringLiteral("필드내용"), 120),
            col("NACTIVE", QStringLiteral("조회여부"), 70),       col("FC_WIDTH", QStringLiteral("필드너비"), 60),
            col("ALIGN_NAME", QStringLiteral("정렬방법"), 70),    col("TYPE_NAME", QStringLiteral("필드타입"), 70),
            col("FC_EDITMASK", QStringLiteral("EDITMASK"), 100),  col("FC_FOOTER", QStringLiteral("소계"), 45, true),
            col("FOOTER_NAME", QStringLiteral("소계구분"), 70),   col("FC_PROGRAM", QStringLiteral("사용프로그램목록"), 200)};
}

// Column codes are numbered within a layout, so FC_CODE alone does not identify a row. The order
// of the two fields must match the key that SavedKey builds.
QStringList TPAP0030F::KeyFields() const {
    return {QStringLiteral("FC_ID"), QStringLiteral("FC_CODE")};
}

QStringList TPAP0030F::LocateFields() const {
    return KeyFields();
}

TEditDialog* TPAP0030F::CreateDialog() {
    return new TPAP0031F(this);
}

// With the whole list chosen, the first key is 99999999^99. If the user then saves a column as
// CUST^01, CUST is selected in the combo, the list is reloaded, and the next pass starts with
// CUST^99, so the new dialog has its Help ID filled in.
void TPAP0030F::InsertColumns() {
    for (;;) {
        ShareMode = QStringLiteral("I");
        ShareKey = (ChosenLayout().isEmpty() ? QStringLiteral("99999999") : ChosenLayout()) + QStringLiteral("^99");
        // A fresh dialog for each pass, destroyed at the end of it, so no editor contents carry
        // over to the next column.
        TPAP0031F dialog(this);
        if (PatternServices().setDefaultStyle) PatternServices().setDefaultStyle(&dialog);
        if (dialog.prg_run() != QDialog::Accepted) return;
        // From here ShareKey is taken as the key of the saved row, no longer as the request; the
        // next pass overwrites it.
        const QString saved = ShareKey;
        const QString fcId = GetToken(saved, 1);
        // A layout typed for the first time is not in the combo yet. It must be added before it
        // can be selected, or ChosenLayout would not return it on the next pass.
        int at = cmb_fc_id->findText(fcId);
        if (at < 0) {
            cmb_fc_id->addItem(fcId);
            at = cmb_fc_id->count() - 1;
        }
        cmb_fc_id->setCurrentIndex(at);
        // The reload has to come before LocateKey, because the old result does not hold the new
        // row.
        OpenList();
        LocateKey(KeyFields(), saved);
    }
}

DX_REGISTER_SCREEN(TPAP0030F)

// ---- dialog ----

TPAP0031F::TPAP0031F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("PAP0031F"));
    setWindowTitle(admin::texts::columnDialogCaption);
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    QWidget* b = body();
    auto* form = new QFormLayout(b);
    auto plain = [b](const char* name) {
        auto* e = new QLineEdit(b);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto combo = [b](const char* name) {
        auto* c = new QComboBox(b);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    edt_fc_id = capitals(b, "edt_fc_id", 15);
    edt_fc_fieldname = capitals(b, "edt_fc_fieldname", 20);
    edt_fc_displayname = plain("edt_fc_displayname");
    edt_fc_width = plain("edt_fc_width");
    // Stops typing of anything but whole numbers up to 9999. A value set by code is not held back
    // by it.
    edt_fc_width->setValidator(new QIntValidator(0, 9999, edt_fc_width));
    cmb_fc_active = combo("cmb_fc_active");
    cmb_fc_alignment = combo("cmb_fc_alignment");
    edt_fc_editmask = plain("edt_fc_editmask");
    edt_fc_program = plain("edt_fc_program");
    combo_Column_type = combo("combo_Column_type");
    combo_footer = combo("combo_footer");
    combo_footertype = combo("combo_footertype");
    // Without DMF the five combos are left with no entries.
    if (DMF) {
        FillLookupCombo(QStringLiteral("FC_ACTIVE"), cmb_fc_active);
        FillLookupCombo(QStringLiteral("FC_ALIGNMENT"), cmb_fc_alignment);
        FillLookupImageCombo(QStringLiteral("COLUMN_TYPE"), combo_Column_type);
        FillLookupImageCombo(QStringLiteral("YN"), combo_footer);
        FillLookupImageCombo(QStringLiteral("FC_FOOTER"), combo_footertype);
    }
    form->addRow(QStringLiteral("Help Id"), edt_fc_id);
    form->addRow(QStringLiteral("필드명"), edt_fc_fieldname);
    form->addRow(QStringLiteral("필드명설명"), edt_fc_displayname);
    form->addRow(QStringLiteral("길 이"), edt_fc_width);
    form->addRow(QStringLiteral("활성화"), cmb_fc_active);
    form->addRow(QStringLiteral("정렬방법"), cmb_fc_alignment);
    form->addRow(QStringLiteral("EditMask"), edt_fc_editmask);
    form->addRow(QStringLiteral("사용프로그램"), edt_fc_program);
    form->addRow(QStringLiteral("필드타입"), combo_Column_type);
    form->addRow(QStringLiteral("소  계"), combo_footer);
    form->addRow(QStringLiteral("소계구분"), combo_footertype);
    Bind(edt_fc_id, QStringLiteral("FC_ID"));
    Bind(edt_fc_fieldname, QStringLiteral("FC_FIELDNAME"));
    Bind(edt_fc_displayname, QStringLiteral("FC_DISPLAYNAME"));
    Bind(edt_fc_width, QStringLiteral("FC_WIDTH"));
    Bind(cmb_fc_active, QStringLiteral("FC_ACTIVE"));
    Bind(cmb_fc_alignment, QStringLiteral("FC_ALIGNMENT"));
    Bind(edt_fc_editmask, QStringLiteral("FC_EDITMASK"));
    Bind(edt_fc_program, QStringLiteral("FC_PROGRAM"));
    Bind(combo_Column_type, QStringLiteral("FC_COLUMNTYPE"));
    Bind(combo_footer, QStringLiteral("FC_FOOTER"));
    Bind(combo_footertype, QStringLiteral("FC_FOOTERTYPE"));
    // Runs for changes made by code as well as by the user. N in combo_footer leaves no subtotal
    // kind selected; BeforePost applies the same rule to the dataset.
    connect(combo_footer, &QComboBox::currentIndexChanged, this, [this] {
        if (combo_footer->currentData().toString() == u"N") combo_footertype->setCurrentIndex(-1);
    });
    resize(485, 428);
}

mw::SqlRequest TPAP0031F::LoadSql(const QString& shareKey) const {
    return admin::ColumnRowSql(GetToken(shareKey, 1), GetToken(shareKey, 2));
}
QString TPAP0031F::InsertCaption() const {
    return admin::texts::columnInsertCaption;
}
QString TPAP0031F::EditCaption() const {
    return admin::texts::columnEditCaption;
}
// FC_ID must come first: InsertColumns takes token 1 as the layout to select, and LocateKey pairs
// the parts with KeyFields.
QString TPAP0031F::SavedKey() const {
    return qr_main01().value(QStringLiteral("FC_ID")).toString() + u'^' +
           qr_main01().value(QStringLiteral("FC_CODE")).toString();
}

void TPAP0031F::InsertDefaults() {
    PatternDataset& d = qr_main01();
    d.setValue(QStringLiteral("FC_ACTIVE"), QStringLiteral("1"));
    d.setValue(QStringLiteral("FC_ALIGNMENT"), QStringLiteral("1"));
    d.setValue(QStringLiteral("FC_COLUMNTYPE"), QStringLiteral("1"));
    d.setValue(QStringLiteral("FC_FOOTER"), QStringLiteral("N"));
    d.setValue(QStringLiteral("FC_FOOTERTYPE"), QVariant());
    const QString fcId = GetToken(ShareKey, 1);
    // The placeholder must not get into the row. FC_ID then has no default, and Checks refuses the
    // save until the user has typed one.
    if (fcId != u"99999999") d.setValue(QStringLiteral("FC_ID"), fcId);
}

// FC_ID is part of the key, so it can be typed only for a new row. For a known layout the editor
// shows the same value that InsertDefaults puts in the dataset.
void TPAP0031F::PrepareEditors() {
    edt_fc_id->setEnabled(inserting());
    if (inserting() && GetToken(ShareKey, 1) != u"99999999") edt_fc_id->setText(GetToken(ShareKey, 1));
}

// On edit FC_ID is disabled and cannot take the focus, so the field name comes first.
QWidget* TPAP0031F::FirstEditor() const {
    return inserting() ? edt_fc_id : edt_fc_fieldname;
}

// The conditions read the dataset when a step is run, not when the list is built. They keep the
// field name as a bare pointer, which holds because the names are string literals. Text of blanks
// alone counts as empty.
QList<CheckStep> TPAP0031F::Checks() const {
    auto empty = [this](const char* field) {
        return [this, field] { return qr_main01().value(QString::fromLatin1(field)).toString().trimmed().isEmpty(); };
    };
    return {CheckStep::Refuse(empty("FC_ID"), admin::texts::checkHelpId, edt_fc_id),
            CheckStep::Refuse(empty("FC_FIELDNAME"), admin::texts::checkFieldName, edt_fc_fieldname),
            CheckStep::Refuse(empty("FC_DISPLAYNAME"), admin::texts::checkFieldCaption, edt_fc_displayname)};
}

// The column code is fetched only at this point, for the FC_ID now in the dataset, since the user
// may have typed another layout than the one offered. An edited row keeps its code.
void TPAP0031F::BeforePost() {
    PatternDataset& d = qr_main01();
    if (inserting())
        d.setValue(QStringLiteral("FC_CODE"), PatternServices().getSqlValue(admin::NextColumnCodeSql(
                                                  d.value(QStringLiteral("FC_ID")).toString().trimmed())));
    if (d.value(QStringLiteral("FC_FOOTER")).toString() == u"N") d.setValue(QStringLiteral("FC_FOOTERTYPE"), QVariant());
}

} // namespace dx
