#pragma once
// What the non-recyclable stock screen and the wrapped-book screen share on the document base:
// their lists and look-ups, the checks of a typed line, the amount of a line, the publisher
// users' fixed publisher and the confirmation captions of the list's pop-up menu.
#include "bases/docscreen/docscreen.h"

namespace dx::disposal {

class TPlannedDocScreen : public docbase::TDocScreen {
    Q_OBJECT
public:
    TPlannedDocScreen(docbase::DocFamily family, const QString& confirmCaption,
                      const QString& unconfirmCaption, QWidget* parent = nullptr);

protected:
    mw::SqlRequest ListSql(const docbase::Criteria& c) const override;
    mw::SqlRequest LinesSql(const docbase::DocKey& key) const override;
    QHash<QString, QString> Masks() const override;
    QStringList LineDisplayFields() const override;
    pattern::FindRequest BookLookup(const docbase::DocKey& key, const QString& text,
                                    bool barcode) const override;
    QString LineEntryRefusal(QLineEdit** focus) override;
    void BeforeLinePost() override;
    void FormShowMember() override;
    QString InitialWarehouse(bool* locked) const override;

    // The header columns both lists begin and end with.
    QList<grid::GridColumn> HeaderColumnsWith(const QList<grid::GridColumn>& middle) const;
};

} // namespace dx::disposal
