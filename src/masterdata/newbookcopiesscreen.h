#pragma once
// The base numbers of copies that partners receive of a new book of one new-book class: every
// active partner of the publisher that takes new books, edited in the grid; a bulk change.
#include "masterdata/gridedit.h"

class QComboBox;

namespace dx {

class TPAP0170F : public TGridEditScreen {
    Q_OBJECT
public:
    explicit TPAP0170F(QWidget* parent = nullptr);

    QComboBox* cmb_new_gub; // the new-book class (the subject)

    // The classes of the chosen publisher, the first one selected; none without a publisher.
    void FillNewBookClasses();

protected:
    QList<pattern::ListColumn> Columns() const override;
    QString EditedField() const override { return QStringLiteral("BASE"); }
    QString OldField() const override { return QStringLiteral("OLD_QTY"); }
    mw::SqlRequest RowWrite(const QVariant& value) const override;
    mw::SqlRequest SearchFor(const QString& pubCode, const QString& subject) const override;
    QString CurrentSubject() override;
    QString SubjectMissingText() const override;
    QWidget* SubjectField() const override;
    Bulk BulkTexts() const override;
    void FormShowMember() override;
};

} // namespace dx
