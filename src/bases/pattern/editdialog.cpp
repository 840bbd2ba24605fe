/*
 * Shows one dataset row in a modal dialog, lets the user change it and writes it back. Run loads
 * the row by key, puts the dataset into edit or insert state and copies its values into the bound
 * editors; btn_postClick copies changed values back, runs the checks and has SaveRecord write. The
 * bindings must therefore exist before Run. Failures reach the save in two ways, as an exception
 * caught by Guarded or as "Y" in SaveErrYn, and both keep the dialog open unless the member closes
 * whatever was saved.
 */
#include "bases/pattern/editdialog.h"

#include "bases/pattern/keypreview.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/patterntexts.h"
#include "core/caretlist.h"
#include "core/guard.h"
#include "core/session.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QLocale>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx::pattern {

namespace {

const QString creDate = QStringLiteral("CRE_DATE");
const QString creEmp = QStringLiteral("CRE_EMP");

// The bar must have its layout already, since the button is added to it here. The button takes no
// focus, so a click leaves the cursor in the editor being typed in.
QToolButton* makeButton(QWidget* bar, const char* name, const QString& caption, int tag) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("tag", tag);
    bar->layout()->addWidget(b);
    return b;
}

// The typed characters of a masked field, without the mask's literals.
QString WithoutMaskLiterals(const QLineEdit* line) {
    // What follows the semicolon in a Qt input mask names the blank character and is not part of
    // the pattern.
    const QString mask = line->inputMask().section(u';', 0, 0);
    if (mask.isEmpty()) return line->text();
    static const QString maskChars = QStringLiteral("AaNnXx9D0dHhBb#<>!");
    QString literals;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        // A backslash makes the next mask character a literal, even one that would otherwise stand
        // for a typed character.
        if (mask[i] == u'\\' && i + 1 < mask.size())
            literals += mask[++i];
        else if (!maskChars.contains(mask[i]))
            literals += mask[i];
    }
    QString out;
    // The filter goes by character, not by position: "123-4567" under "999-9999" becomes
    // "1234567", and blanks of a partly filled field drop out too.
    for (const QChar c : line->text())
        if (!literals.contains(c) && c != u' ') out += c;
    return out;
}

// Numbers as "12,000.5": the C locale's digits with its group separator allowed.
QLocale groupedLocale() {
    // QLocale::c() leaves group separators out by default; resetting the number options brings
    // them back, so 12000 is written "12,000".
    QLocale l = QLocale::c();
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    return l;
}

} // namespace

TEditDialog::TEditDialog(QWidget* owner) : QDialog(owner) {
    // With CustomizeWindowHint the title bar carries just the title, so the dialog is left by its
    // buttons, Enter or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_data = PatternServices().newDataset();
    // The hook calls the virtual when the row is posted, long after construction, so it reaches
    // the member's own BeforePost.
    m_data->setBeforePost([this] { BeforePost(); });

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    btn_post = makeButton(ToolBar1, "btn_post", texts::dlgPost, 0);
    btn_canc = makeButton(ToolBar1, "btn_canc", texts::dlgCancel, 4);
    bar->addStretch();
    connect(btn_post, &QToolButton::clicked, this, &TEditDialog::btn_postClick);
    connect(btn_canc, &QToolButton::clicked, this, &TEditDialog::btn_cancClick);

    m_body = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addWidget(m_body, 1);

    m_keys = new KeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
}

TEditDialog::~TEditDialog() = default;

int TEditDialog::prg_run() {
    const int result = Run(ShareMode, ShareKey);
    // A null saved key means nothing was saved; a cancelled dialog leaves the caller's ShareKey as
    // it was.
    if (!m_savedKey.isNull()) ShareKey = m_savedKey;
    return result;
}

// Resets the state of an earlier run first, so one dialog object can be run again. Nothing is
// shown when loading failed or the row is gone; the result is then Rejected, as for a cancel.
int TEditDialog::Run(const QString& mode, const QString& key) {
    m_inserting = mode == u"I";
    m_rowGone = false;
    m_key = key;
    m_savedKey = QString();
    const bool loaded = Guarded([&] {
        LoadRecord();
        if (!m_inserting && m_data->recordCount() == 0) {
            // Returning from the lambda counts as success for Guarded, so this flag is what stops
            // Run afterwards.
            m_rowGone = true;
            Inform(texts::rowGone);
            return;
        }
        setWindowTitle(InsertCaption());
        if (!m_inserting) {
            setWindowTitle(EditCaption());
            m_data->edit();
        } else {
            m_data->append();
            InsertDefaults();
        }
        for (const QString& f : DisplayOnlyFields())
            m_data->setFieldTag(f, 1);
    });
    if (!loaded || m_rowGone) return QDialog::Rejected;
    // The editors are filled after InsertDefaults, so a new row shows its defaults, and before
    // PrepareEditors. A value that PrepareEditors puts into an editor differs from the one noted
    // as loaded and is written back like a typed one.
    EditorsFromData();
    PrepareEditors();
    return exec();
}

void TEditDialog::LoadRecord() {
    // Runs for a new row too: the SELECT gives the dataset its fields before Run appends to it.
    m_data->close();
    m_data->open(LoadSql(m_key));
}

void TEditDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QWidget* first = FirstEditor()) first->setFocus(Qt::OtherFocusReason);
}

// The key preview calls this before the focused control gets the key, so Enter saves even from a
// multi-line memo unless MemberKeyDown takes it first. Ctrl and Alt combinations pass through;
// Shift is not looked at.
bool TEditDialog::FormKeyDown(QKeyEvent* event) {
    if (MemberKeyDown(event)) return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btn_post->click();
        return true;
    case Qt::Key_Escape:
        btn_canc->click();
        return true;
    default:
        return false;
    }
}

void TEditDialog::btn_cancClick() {
    reject();
}

// True lets the save go on: the step does not apply, or its question was answered with yes. The
// focus moves after the message has closed, so the user lands in the field concerned.
bool TEditDialog::RunStep(const CheckStep& step) {
    if (!step.applies()) return true;
    bool go = false;
    if (step.kind == CheckStep::Kind::Refuse)
        Inform(step.message);
    else
        go = Ask(step.message);
    if (!go && step.focus) step.focus->setFocus(Qt::OtherFocusReason);
    return go;
}

// Any early return or exception inside the guarded block leaves written false and the dialog open
// with what was typed. The order matters: lookups are resolved, then the editors go into the
// dataset, then the checks run, then the row is written.
void TEditDialog::btn_postClick() {
    bool written = false;
    Guarded([&] {
        // What is being typed, and a typed name not yet checked against its code, count.
        for (const Binding& b : m_bindings)
            if (auto* lookup = qobject_cast<LookupField*>(b.editor); lookup && !lookup->validated())
                lookup->recheck();
        // After a failed write the row is posted locally; it takes the user's corrections again.
        if (m_data->state() == PatternDataset::State::Browse) m_data->edit();
        // Has to come before Checks, whose conditions may read the dataset and would otherwise
        // judge the values as loaded.
        EditorsToData();
        for (const CheckStep& step : Checks())
            if (!RunStep(step)) return;
        if (m_inserting && !DuplicateCheck()) return;
        // A failure left over from an earlier write must not decide this one.
        SaveErrYn = QStringLiteral("N");
        SaveRecord();
        // Says that SaveRecord ended without an exception; a failure it merely reported is still
        // in SaveErrYn and is tested below.
        written = true;
    });
    if (!written) return;
    if (SaveErrYn == u"Y" && !ClosesWhateverSaved()) return;
    // Read after the write, because BeforePost may have given a new row its code.
    m_savedKey = SavedKey();
    accept();
}

void TEditDialog::WriteRecord() {
    // The dialog's mode decides: a row whose insert failed is inserted again, not updated.
    if (m_inserting) {
        PatternServices().insertRecordSql(*m_data, Table(), KeyNames());
    } else {
        // An update leaves the creation stamp alone.
        const int dateTag = m_data->fieldTag(creDate);
        const int empTag = m_data->fieldTag(creEmp);
        // Tag 1 keeps a field out of the generic write, as with the display-only fields in Run.
        m_data->setFieldTag(creDate, 1);
        m_data->setFieldTag(creEmp, 1);
        struct Restore {
            PatternDataset& d;
            int dateTag, empTag;
            // The destructor puts the tags back even when the update throws, so a retry or a later
            // reader finds the member's own tags: a CRE_DATE tagged 0 goes to 1 for the update and
            // back to 0.
            ~Restore() {
                d.setFieldTag(creDate, dateTag);
                d.setFieldTag(creEmp, empTag);
            }
        } restore{*m_data, dateTag, empTag};
        PatternServices().updateRecordSql(*m_data, Table(), KeyNames());
    }
}

// Does nothing for a closed dataset or one in Browse state; btn_postClick puts such a row back
// into edit first. Exceptions are passed on to the caller's Guarded after the rollback.
void TEditDialog::SaveRecord() {
    if (m_data->state() == PatternDataset::State::Browse || !m_data->isOpen()) return;
    const bool inTransaction = SaveInTransaction();
    // Opened before WriteRecord, so that what BeforePost reads or locks while the row is posted
    // belongs to the same transaction.
    if (inTransaction) PatternServices().startTransaction();
    try {
        WriteRecord();
        // A write that reported "Y" skips the member's extra writes; with a transaction it is
        // rolled back below.
        if (SaveErrYn != u"Y") AfterWrite();
    } catch (...) {
        if (inTransaction) PatternServices().rollBack();
        throw;
    }
    if (!inTransaction) return;
    if (SaveErrYn == u"Y") {
        PatternServices().rollBack();
        return;
    }
    try {
        PatternServices().commit();
    } catch (...) {
        PatternServices().rollBack();
        // The row was written but not kept, so readers of SaveErrYn must see a failure as well as
        // the exception.
        SaveErrYn = QStringLiteral("Y");
        throw;
    }
}

// ---- editors -----------------------------------------------------------------------------------

void TEditDialog::Bind(QWidget* editor, const QString& field) {
    // Decimals of -1 marks a binding that is not a grouped number; 0 is a real setting, a number
    // without decimals.
    m_bindings.append({editor, field, {}, -1, {}});
}

void TEditDialog::BindNumber(QLineEdit* editor, const QString& field, int decimals) {
    // The validator is owned by the editor. Standard notation refuses exponents such as "1e5".
    auto* v = new QDoubleValidator(-1e15, 1e15, decimals, editor);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(groupedLocale());
    editor->setValidator(v);
    m_bindings.append({editor, field, {}, decimals, {}});
}

void TEditDialog::BindLookup(LookupField* editor, const QString& codeField, const QString& nameField) {
    m_bindings.append({editor, nameField, codeField, -1, {}});
}

// Fills each editor by its type and notes what it then shows. The tests run in order and the first
// matching type decides.
void TEditDialog::EditorsFromData() {
    for (Binding& b : m_bindings) {
        const QVariant v = m_data->value(b.field);
        if (auto* lookup = qobject_cast<LookupField*>(b.editor)) {
            lookup->setCodeAndText(m_data->value(b.codeField).toString(), v.toString());
            // The stored pair counts as checked, so a save does not resolve it again unless the
            // user changes it.
            lookup->setValidated(true);
        } else if (auto* line = qobject_cast<QLineEdit*>(b.editor)) {
            if (b.decimals >= 0) {
                bool number = false;
                // With two decimals "12000.5" is shown as "12,000.50". Text that is no number, an
                // empty value included, is shown as it is instead of as 0.
                const double d = v.toString().toDouble(&number);
                line->setText(number ? groupedLocale().toString(d, 'f', b.decimals) : v.toString());
            } else {
                // Never shorter than the column: a cut value would be written back cut.
                const int size = m_data->fieldSize(b.field);
                if (size > 0 && line->inputMask().isEmpty()) line->setMaxLength(size);
                line->setText(v.toString());
            }
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(b.editor)) {
            memo->setPlainText(v.toString());
        } else if (auto* check = qobject_cast<QCheckBox*>(b.editor)) {
            // Anything but "Y", null included, shows as unticked, and it stays stored as it was
            // unless the tick is changed.
            check->setChecked(v.toString() == u"Y");
        } else if (auto* combo = qobject_cast<QComboBox*>(b.editor)) {
            const QString code = v.toString();
            int i = combo->findData(code);
            if (i < 0 && !combo->isEditable() && !Trim(code).isEmpty()) {
                // A retired code, or one the list never offers: shown as it is stored.
                combo->addItem(code, code);
                i = combo->count() - 1;
            }
            if (i >= 0)
                combo->setCurrentIndex(i);
            else if (!combo->isEditable())
                combo->setCurrentIndex(-1); // an empty value shows no item, not the first one
            else
                combo->setCurrentText(code);
        } else if (auto* real = qobject_cast<QDoubleSpinBox*>(b.editor)) {
            real->setValue(v.toDouble());
        } else if (auto* whole = qobject_cast<QSpinBox*>(b.editor)) {
            whole->setValue(v.toInt());
        }
        // Noted through EditorValue and not from the stored value, so that EditorsToData compares
        // like with like: 1234.567 bound with two decimals shows "1,234.57" and is noted as
        // "1234.57"; left alone, it stays 1234.567 in the row.
        b.shown = EditorValue(b);
    }
}

// The value in the form the dataset takes. A lookup gives code and text as a list, so a change of
// either is noticed; an editor of an unsupported type gives an invalid value, which EditorsToData
// skips.
QVariant TEditDialog::EditorValue(const Binding& b) const {
    if (auto* lookup = qobject_cast<LookupField*>(b.editor))
        return QStringList{lookup->code(), lookup->text()};
    if (auto* line = qobject_cast<QLineEdit*>(b.editor)) {
        // "12,000" goes back as "12000", without the separators that are there for reading.
        if (b.decimals >= 0) return line->text().remove(groupedLocale().groupSeparator());
        return WithoutMaskLiterals(line);
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(b.editor)) return memo->toPlainText();
    if (auto* check = qobject_cast<QCheckBox*>(b.editor))
        return check->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    if (auto* combo = qobject_cast<QComboBox*>(b.editor))
        return combo->currentData().isValid() ? combo->currentData() : QVariant(combo->currentText());
    if (auto* real = qobject_cast<QDoubleSpinBox*>(b.editor)) return real->value();
    if (auto* whole = qobject_cast<QSpinBox*>(b.editor)) return whole->value();
    return {};
}

void TEditDialog::EditorsToData() {
    for (Binding& b : m_bindings) {
        const QVariant v = EditorValue(b);
        // What the user left as loaded stays as stored, whatever the editor could show of it.
        if (!v.isValid() || v == b.shown) continue;
        // From now on the row holds this value: a later change back to the loaded one is a change too.
        b.shown = v;
        if (auto* lookup = qobject_cast<LookupField*>(b.editor)) {
            // Code and name are written together, so the row cannot hold the new code beside the
            // old name.
            m_data->setValue(b.codeField, lookup->code());
            m_data->setValue(b.field, lookup->text());
        } else {
            m_data->setValue(b.field, v);
        }
    }
}

} // namespace dx::pattern
